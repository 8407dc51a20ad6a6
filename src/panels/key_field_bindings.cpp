// The key fields' table on the main window: one row per KeyField, made by
// the row makers below for the kinds of control (a box, a box per index, a
// list, a list per port, a table of the shared state); the fields with a
// rule of their own are written out in their rows.
#include "panels/key_field_bindings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <array>
#include <span>
#include <type_traits>

#include "commands/sysparam_window.h"
#include "commands/text_to_code.h"
#include "common/aq_station_state.h"
#include "common/backcolor.h"
#include "common/control_array.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "controls/window_frames.h"

namespace qlnf {

namespace {

using F = KeyField;
using S = ParameterSnapshot;
using W = SysParamWindow;
using P = PortParameters;
using C = ParameterFileCalls;

const QColor kKeyGreen(0, 255, 0);

// ---- how a value goes onto a control

// The texts of the one value table that belong to no list's own entries.
bool isOtherCodeText(const QString& value) {
  static const QStringList others = {QStringLiteral("Mark验"), QStringLiteral("无滤波"), QStringLiteral("R200K"),
                                     QStringLiteral("空"), QString()};
  return others.contains(value);
}

// The position a list value selects: the box's own entry of that text, else
// the value table's position for its other texts; -1 for "0", which the
// writers put for an empty text and which leaves the box as it is.
int listPosition(const QList<QComboBox*>& boxes, const QString& value) {
  if (value == QStringLiteral("0")) return -1;
  for (QComboBox* box : boxes) {
    const int own = box->findText(value);
    if (own >= 0) return own;
  }
  if (!isOtherCodeText(value)) throw TrappedError::invalidPropertyValue();
  const int code = TextToCode(value);
  for (QComboBox* box : boxes)
    if (code >= box->count()) throw TrappedError::invalidPropertyValue();
  return code;
}

// Selects `position`; when it is shown already, `sameAgain` runs the
// list's change handling, which the list's own signal would not.
void choose(QComboBox* box, int position, const std::function<void()>& sameAgain = {}) {
  if (position < 0) return;
  if (box->currentIndex() == position) {
    if (sameAgain) sameAgain();
  } else {
    box->setCurrentIndex(position);
  }
}

void chooseText(QComboBox* box, const QString& value, const std::function<void()>& sameAgain = {}) {
  choose(box, listPosition({box}, value), sameAgain);
}

// A change handler of an indexed list, called with the list's index.
std::function<void()> handlerWith(const std::function<void(int16_t)>& handler, int index) {
  return [&handler, index] {
    if (handler) handler(static_cast<int16_t>(index));
  };
}

void paintEnable(QPushButton* button, bool on, const QString& caption = {}) {
  setBackColor(button, on ? kKeyGreen : buttonFaceColor());
  setBold(button, false);
  if (!caption.isNull()) button->setText(caption);
}

// ---- row makers

template <class Frame>
Frame& frameOf(const ParameterFileFrames& f) {
  if constexpr (std::is_same_v<Frame, BasicFrame>) return f.basic;
  else if constexpr (std::is_same_v<Frame, EthernetFrame>) return f.ethernet;
  else if constexpr (std::is_same_v<Frame, PortFrames>) return f.ports;
  else if constexpr (std::is_same_v<Frame, AiFrame>) return f.ai;
  else if constexpr (std::is_same_v<Frame, AqFrame>) return f.aq;
  else if constexpr (std::is_same_v<Frame, AqAdjustFrame>) return f.aqAdjust;
  else static_assert(sizeof(Frame) == 0, "a frame the parameter files are not handed");
}

// The write's texts of a control array, element by element.
template <class Control, std::size_t N>
void writeTexts(std::array<QString, N>& out, const QList<Control*>& controls) {
  for (std::size_t i = 0; i < N; ++i) out[i] = controlAt(controls, static_cast<qsizetype>(i))->text();
}

// A box (or label) that shows the field as it stands.
template <class Frame, class Control>
KeyBinding box(F field, Control* Frame::*control, QString S::*value, QString W::*written = nullptr) {
  KeyBinding row{field,
                 [control, value](const KeyFieldPlaces& at, const ParameterRead& r, int) {
                   (frameOf<Frame>(at.frames).*control)->setText(r.values.*value);
                 },
                 [control, value](const KeyFieldPlaces& at, S& s) {
                   s.*value = (frameOf<Frame>(at.frames).*control)->text();
                 },
                 {}};
  if (written)
    row.gatherWrite = [control, written](const ParameterFileFrames& f, W& w) {
      w.*written = (frameOf<Frame>(f).*control)->text();
    };
  return row;
}

// A box per index, from `offset` of the control array on.
template <class Frame, class Control, std::size_t N>
KeyBinding boxes(F field, QList<Control*> Frame::*controls, std::array<QString, N> S::*values,
                 std::type_identity_t<std::array<QString, N> W::*> written = nullptr, int offset = 0) {
  KeyBinding row{field,
                 [controls, values, offset](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
                   (frameOf<Frame>(at.frames).*controls)[offset + n]->setText((r.values.*values)[n]);
                 },
                 [controls, values, offset](const KeyFieldPlaces& at, S& s) {
                   const QList<Control*>& list = frameOf<Frame>(at.frames).*controls;
                   for (std::size_t i = 0; i < N; ++i) (s.*values)[i] = list[offset + static_cast<int>(i)]->text();
                 },
                 {}};
  if (written)
    row.gatherWrite = [controls, written](const ParameterFileFrames& f, W& w) {
      writeTexts(w.*written, frameOf<Frame>(f).*controls);
    };
  return row;
}

// A list that shows the field as one of its entries; the write sends the
// position. `changed` runs when the entry put is shown already.
template <class Frame>
KeyBinding list(F field, QComboBox* Frame::*control, QString S::*value, int W::*written,
                std::function<void()> C::*changed = nullptr) {
  return {field,
          [control, value, changed](const KeyFieldPlaces& at, const ParameterRead& r, int) {
            chooseText(frameOf<Frame>(at.frames).*control, r.values.*value,
                       changed ? at.calls.*changed : std::function<void()>());
          },
          [control, value](const KeyFieldPlaces& at, S& s) {
            s.*value = (frameOf<Frame>(at.frames).*control)->currentText();
          },
          [control, written](const ParameterFileFrames& f, W& w) {
            w.*written = (frameOf<Frame>(f).*control)->currentIndex();
          }};
}

// A list per index.
template <class Frame, std::size_t N>
KeyBinding lists(F field, QList<QComboBox*> Frame::*controls, std::array<QString, N> S::*values,
                 std::array<int, N> W::*written) {
  return {field,
          [controls, values](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
            chooseText((frameOf<Frame>(at.frames).*controls)[n], (r.values.*values)[n]);
          },
          [controls, values](const KeyFieldPlaces& at, S& s) {
            const QList<QComboBox*>& boxes = frameOf<Frame>(at.frames).*controls;
            for (std::size_t i = 0; i < N; ++i) (s.*values)[i] = boxes[static_cast<int>(i)]->currentText();
          },
          [controls, written](const ParameterFileFrames& f, W& w) {
            const QList<QComboBox*>& boxes = frameOf<Frame>(f).*controls;
            for (std::size_t i = 0; i < N; ++i) (w.*written)[i] = controlAt(boxes, static_cast<qsizetype>(i))->currentIndex();
          }};
}

// A serial port's list (the index is the port); `changed` as for list().
KeyBinding portList(F field, QList<QComboBox*> PortFrames::*controls, QString P::*value, int PortLists::*written,
                    std::function<void(int16_t)> C::*changed = nullptr) {
  return {field,
          [controls, value, changed](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
            chooseText((at.frames.ports.*controls)[n], r.values.ports[n].*value,
                       changed ? handlerWith(at.calls.*changed, n) : std::function<void()>());
          },
          [controls, value](const KeyFieldPlaces& at, S& s) {
            for (int p = 0; p < 3; ++p) s.ports[p].*value = (at.frames.ports.*controls)[p]->currentText();
          },
          [controls, written](const ParameterFileFrames& f, W& w) {
            for (int k = 0; k < 3; ++k) w.ports[k].*written = controlAt(f.ports.*controls, k)->currentIndex();
          }};
}

// A serial port's box.
KeyBinding portBox(F field, QList<QLineEdit*> PortFrames::*controls, QString P::*value,
                   std::array<QString, 3> W::*written) {
  return {field,
          [controls, value](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
            (at.frames.ports.*controls)[n]->setText(r.values.ports[n].*value);
          },
          [controls, value](const KeyFieldPlaces& at, S& s) {
            for (int p = 0; p < 3; ++p) s.ports[p].*value = (at.frames.ports.*controls)[p]->text();
          },
          [controls, written](const ParameterFileFrames& f, W& w) { writeTexts(w.*written, f.ports.*controls); }};
}

using AiTable = std::array<int32_t, 16>;

// One of the AI tables the shared state keeps for the mixed-kind record.
KeyBinding table(F field, AiTable AiTables::*kept, AiTable S::*value) {
  return {field,
          [kept, value](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
            (at.device.*kept)[n] = (r.values.*value)[n];
          },
          [kept, value](const KeyFieldPlaces& at, S& s) { s.*value = at.device.*kept; },
          {}};
}

// A channel's zero or full point taken for both kinds' tables; their own
// rows gather them.
KeyBinding bothKinds(F field, AiTable AiTables::*current, AiTable S::*currentValue, AiTable AiTables::*voltage,
                     AiTable S::*voltageValue) {
  return {field,
          [=](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
            (at.device.*current)[n] = (r.values.*currentValue)[n];
            (at.device.*voltage)[n] = (r.values.*voltageValue)[n];
          },
          {},
          {}};
}

// One of the order's values: it steers the production run.
KeyBinding orderKey(F field, QString OrderKeys::*value, QString ProductionState::*kept) {
  return {field,
          [value, kept](const KeyFieldPlaces& at, const ParameterRead& r, int) { at.production.*kept = r.order.*value; },
          {},
          {}};
}

// One of the station's verification results; the fields run in the order
// of ParameterSnapshot::aqVerify.
KeyBinding verifyResult(F field, AqVerifyTexts AqStationState::*kept) {
  const int point = static_cast<int>(field) - static_cast<int>(F::AqVerify0mA);
  return {field,
          [point, kept](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
            (at.aqStation.*kept)[n] = r.values.aqVerify[point][n];
          },
          [point, kept](const KeyFieldPlaces& at, S& s) { s.aqVerify[point] = at.aqStation.*kept; },
          {}};
}

// Index of the rows by field; built once.
std::vector<const KeyBinding*> indexByField(std::span<const KeyBinding> rows) {
  std::vector<const KeyBinding*> byField;
  for (const KeyBinding& row : rows) {
    const auto i = static_cast<std::size_t>(row.field);
    if (i >= byField.size()) byField.resize(i + 1, nullptr);
    byField[i] = &row;
  }
  return byField;
}

}  // namespace

std::span<const KeyBinding> keyFieldBindings() {
  static const KeyBinding rows[] = {
      // ---- identity
      {F::SerialNumber,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         const BasicFrame& f = at.frames.basic;
         // The number's decoder fills the series box: a series the text gave
         // that way is meant for the device, as one the operator typed.
         const bool seriesGiven = f.txtSeries->isModified();
         const QString series = f.txtSeries->text();
         f.lblNUM->setText(r.values.serialNumber);
         if (seriesGiven || f.txtSeries->text() != series) f.txtSeries->setModified(true);
         // The device number of the production run is the order's own.
         if (at.source == KeySource::CommandLine) at.production.DeviceNumber = r.values.serialNumber;
       },
       [](const KeyFieldPlaces& at, S& s) { s.serialNumber = at.frames.basic.lblNUM->text(); },
       {}},
      box(F::HardwareNumber, &BasicFrame::txthardwarenum, &S::hardwareNumber),
      {F::Series,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         // A series from a text is given, not the device's own: the write sends it.
         at.frames.basic.txtSeries->setText(r.values.series);
         at.frames.basic.txtSeries->setModified(true);
       },
       [](const KeyFieldPlaces& at, S& s) { s.series = at.frames.basic.txtSeries->text(); },
       [](const ParameterFileFrames& f, W& w) {
         w.txtSeries = f.basic.txtSeries->text();
         w.txtSeriesEdited = f.basic.txtSeries->isModified();
       }},
      box(F::Version, &BasicFrame::lblVersion, &S::version),
      box(F::ModuleAddress, &BasicFrame::txtModuleAddr, &S::moduleAddress, &W::txtModuleAddr),
      box(F::HardAddress, &BasicFrame::txt_HardAddr, &S::hardAddress),
      box(F::InnerVersion, &BasicFrame::txtInnerVersion, &S::innerVersion),
      box(F::DeviceId, &BasicFrame::txtDevID, &S::deviceId, &W::txtDevID),
      box(F::PdTag, &BasicFrame::txtPD_Tag, &S::pdTag, &W::txtPD_Tag),
      boxes(F::Ip, &EthernetFrame::txtIp, &S::ip, &W::txtIp),
      boxes(F::Mac, &EthernetFrame::txt_MAC, &S::mac, &W::txt_MAC),

      // ---- serial ports
      portList(F::PortParity, &PortFrames::Combo6, &P::parity, &PortLists::parity),
      portList(F::PortDataBits, &PortFrames::Combo7, &P::dataBits, &PortLists::dataBits),
      portList(F::PortStopBits, &PortFrames::Combo8, &P::stopBits, &PortLists::stopBits),
      portList(F::PortBaudRate, &PortFrames::Combo9, &P::baudRate, &PortLists::baud, &C::Combo9_Click),
      portList(F::PortProtocol, &PortFrames::Combo10, &P::protocol, &PortLists::protocol),
      portList(F::PortMasterSlave, &PortFrames::ComboMS, &P::masterSlave, &PortLists::masterSlave),
      portBox(F::PortErrorCount, &PortFrames::txtSubErr, &P::errorCount, &W::txtSubErr),
      portBox(F::PortCommInterval, &PortFrames::txtSubcommIntv, &P::commInterval, &W::txtSubcommIntv),
      portBox(F::PortWaitTime, &PortFrames::txtSubWaitTime, &P::waitTime, &W::txtSubWaitTime),
      portBox(F::PortPacketInterval, &PortFrames::txt_RSDataTime, &P::packetInterval, &W::txt_RSDataTime),

      // ---- general settings
      box(F::BatteryVoltage, &BasicFrame::txtCellPressure, &S::batteryVoltage),
      box(F::StbWidth, &BasicFrame::txtPallTime, &S::stbWidth),
      list(F::ColdJunction, &AiFrame::ComboCold, &S::coldJunction, &W::ComboCold),
      list(F::AdFilter, &AiFrame::ComboADFilter, &S::adFilter, &W::ComboADFilter, &C::ComboADFilter_Click),
      {F::ConversionRate,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         // The file carries whichever rate list was shown; a rate is the same
         // position in both.
         const AiFrame& f = at.frames.ai;
         const int position = listPosition({f.ComboADRate, f.ComboADRate1}, r.values.conversionRate.value_or(QString()));
         choose(f.ComboADRate, position);
         choose(f.ComboADRate1, position);
       },
       [](const KeyFieldPlaces& at, S& s) {
         // The rate list the filter setting shows (isHidden: the window's own
         // setting, whether or not the window is on screen).
         const AiFrame& f = at.frames.ai;
         if (!f.ComboADRate->isHidden())
           s.conversionRate = f.ComboADRate->currentText();
         else if (!f.ComboADRate1->isHidden())
           s.conversionRate = f.ComboADRate1->currentText();
       },
       [](const ParameterFileFrames& f, W& w) {
         w.ComboADRate = f.ai.ComboADRate->currentIndex();
         w.ComboADRate1 = f.ai.ComboADRate1->currentIndex();
       }},
      box(F::DiDebounce, &BasicFrame::txtDIPrevent, &S::diDebounce, &W::txtDIPrevent),
      {F::IoProtection,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         at.device.IoProtection = r.values.ioProtection;
         paintEnable(at.frames.ai.Cmd_Wtite_Temprature, r.values.ioProtection == 0);
       },
       [](const KeyFieldPlaces& at, S& s) { s.ioProtection = at.device.IoProtection; },
       {}},
      {F::ProductionDate,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         QDateEdit* picker = at.frames.production.datePicker;
         const QDate& date = r.values.productionDate;
         if (date < picker->minimumDate() || date > picker->maximumDate()) throw TrappedError::invalidPropertyValue();
         picker->setDate(date);
       },
       [](const KeyFieldPlaces& at, S& s) { s.productionDate = at.frames.production.datePicker->date(); },
       [](const ParameterFileFrames& f, W& w) {
         const QDate date = f.production.datePicker->date();
         w.production.year = date.year();
         w.production.month = date.month();
         w.production.day = date.day();
       }},
      {F::ProductionTime,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         at.frames.production.timePicker->setTime(r.values.productionTime);
       },
       [](const KeyFieldPlaces& at, S& s) { s.productionTime = at.frames.production.timePicker->time(); },
       [](const ParameterFileFrames& f, W& w) {
         const QTime time = f.production.timePicker->time();
         w.production.hour = time.hour();
         w.production.minute = time.minute();
         w.production.second = time.second();
       }},
      box(F::UdpPort, &BasicFrame::uPortTxt, &S::udpPort, &W::uPortTxt),
      box(F::ScanControl, &BasicFrame::ScanCtrl, &S::scanControl, &W::ScanCtrl),
      box(F::ScanInterval, &BasicFrame::ScanInterval, &S::scanInterval, &W::ScanInterval),

      // ---- AI channels (ChnlDis: live values 0-15, zero points 16-31, full scale 32-47)
      boxes(F::AiEngineering, &AiFrame::prjTxt, &S::aiEngineering, &W::prjTxt),
      boxes(F::AiInternal, &AiFrame::txt_LeiCkeck, &S::aiInternal),
      boxes(F::AiLive, &AiFrame::ChnlDis, &S::aiLive),
      boxes(F::AiZero, &AiFrame::ChnlDis, &S::aiZero, {}, 16),
      boxes(F::AiFull, &AiFrame::ChnlDis, &S::aiFull, {}, 32),
      bothKinds(F::AiZeroBothKinds, &AiTables::CurrentZero, &S::currentZero, &AiTables::VoltageZero, &S::voltageZero),
      bothKinds(F::AiFullBothKinds, &AiTables::CurrentFull, &S::currentFull, &AiTables::VoltageFull, &S::voltageFull),
      table(F::VoltageZero, &AiTables::VoltageZero, &S::voltageZero),
      table(F::VoltageFull, &AiTables::VoltageFull, &S::voltageFull),
      table(F::CurrentZero, &AiTables::CurrentZero, &S::currentZero),
      table(F::CurrentFull, &AiTables::CurrentFull, &S::currentFull),
      {F::AiZeroFullReference,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int) {
         at.device.SysInfo.AiZeroFullReference = r.values.aiZeroFullReference;
       },
       [](const KeyFieldPlaces& at, S& s) { s.aiZeroFullReference = at.device.SysInfo.AiZeroFullReference; },
       {}},
      {F::Sensor,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
         QComboBox* kind = at.frames.ai.ChnlSensor[n];
         const int position = listPosition({kind}, r.values.sensor[n].text);
         if (position < 0) return;
         const std::function<void()> sameAgain = handlerWith(at.calls.ChnlSensor_Click, n);
         // The last kinds are reached from the first entry, as the device tool
         // always did; their change handling then runs once more.
         if (position > 23) choose(kind, 0, sameAgain);
         choose(kind, position, sameAgain);
       },
       [](const KeyFieldPlaces& at, S& s) {
         for (int n = 0; n < 16; ++n) {
           const QComboBox* kind = at.frames.ai.ChnlSensor[n];
           s.sensor[n] = {kind->currentIndex(), kind->currentText()};
         }
       },
       {}},
      {F::AiEnabled,
       [](const KeyFieldPlaces& at, const ParameterRead& r, int n) {
         const bool on = r.values.aiEnabled[n] != QStringLiteral("Disabled");
         at.device.SysInfo.ChannelEnable[n] = on ? 1 : 0;
         paintEnable(at.frames.ai.cmdChnlEnable[n], on, r.values.aiEnabled[n]);
       },
       [](const KeyFieldPlaces& at, S& s) {
         for (int n = 0; n < 16; ++n) s.aiEnabled[n] = at.frames.ai.cmdChnlEnable[n]->text();
       },
       {}},
      boxes(F::AiUpperAlarm, &AiFrame::txt_AIUp, &S::aiUpperAlarm, &W::txt_AIUp),
      boxes(F::AiLowerAlarm, &AiFrame::txt_AIDown, &S::aiLowerAlarm, &W::txt_AIDown),

      // ---- AQ channels (txt_AQM and txt_AQV: zero points 0-7, full scale 8-15)
      lists(F::AqType, &AqFrame::ComboType2, &S::aqType, &W::ComboType2),
      boxes(F::AqCurrent, &AqFrame::txt_AQM, &S::aqCurrent),
      boxes(F::AqVoltage, &AqFrame::txt_AQV, &S::aqVoltage),
      boxes(F::AqEngineering, &AqAdjustFrame::txt_AQjust, &S::aqEngineering),
      verifyResult(F::AqVerify0mA, &AqStationState::AqVerify0mA),
      verifyResult(F::AqVerify10mA, &AqStationState::AqVerify10mA),
      verifyResult(F::AqVerify20mA, &AqStationState::AqVerify20mA),
      verifyResult(F::AqVerify0V, &AqStationState::AqVerify0V),
      verifyResult(F::AqVerify10V, &AqStationState::AqVerify10V),
      verifyResult(F::AqVerify20V, &AqStationState::AqVerify20V),
      verifyResult(F::AqVerifyDqLow, &AqStationState::AqVerifyDqLow),
      verifyResult(F::AqVerifyDqHigh, &AqStationState::AqVerifyDqHigh),

      // ---- the order, from the command line only; no snapshot holds it
      orderKey(F::StaffNumber, &OrderKeys::staffNumber, &ProductionState::StaffNumber),
      orderKey(F::DepartmentNumber, &OrderKeys::departmentNumber, &ProductionState::DepartmentNumber),
      orderKey(F::BinFileName, &OrderKeys::binFileName, &ProductionState::BinFileName),
      orderKey(F::BinVersion, &OrderKeys::binVersion, &ProductionState::OrderBinVersion),
      orderKey(F::BootVersion, &OrderKeys::bootVersion, &ProductionState::OrderBootVersion),
  };
  return rows;
}

void putKeyFields(const KeyFieldPlaces& at, const ParameterRead& read) {
  static const std::vector<const KeyBinding*> byField = indexByField(keyFieldBindings());
  for (const KeySlot& slot : read.filled) {
    const auto i = static_cast<std::size_t>(slot.field);
    if (i < byField.size() && byField[i]) byField[i]->put(at, read, slot.index);
  }
}

void gatherKeyFields(const KeyFieldPlaces& at, ParameterSnapshot& s) {
  for (const KeyBinding& row : keyFieldBindings())
    if (row.gather) row.gather(at, s);
}

SysParamWindow sysParamWindowOf(const ParameterFileFrames& frames) {
  SysParamWindow w;
  for (const KeyBinding& row : keyFieldBindings())
    if (row.gatherWrite) row.gatherWrite(frames, w);
  // The one value the write sends that no key carries.
  w.cpuTxt = frames.basic.cpuTxt->text();
  return w;
}

}  // namespace qlnf

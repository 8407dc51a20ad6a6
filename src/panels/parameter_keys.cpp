// The key application: one record of a parameter text read through its
// key's row into a snapshot, then the fields it filled put on the window
// with the change handling the operator's own click would run. A value that
// cannot be taken stops the record with the operator's message and a log
// line; what the record set before that stays.
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <functional>

#include "commands/text_to_code.h"
#include "common/ai_tables.h"
#include "common/aq_station_state.h"
#include "common/backcolor.h"
#include "common/codec.h"
#include "common/device_configuration.h"
#include "common/device_record.h"
#include "common/device_system_info.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "panels/panel_services.h"
#include "panels/parameter_files.h"
#include "platform/dialogs.h"
#include "records/mirror_line.h"
#include "records/parameter_key_table.h"

namespace qlnf {

namespace {

const QString kApplyProcedure = QStringLiteral("ApplyParameter(Form1)");
// Rejections of one text logged each; the rest are counted in one line.
constexpr size_t kLoggedRejections = 100;
const QColor kKeyGreen(0, 255, 0);

struct KeyContext {
  const ParameterFileFrames& f;
  DeviceAreas device;
  ProductionState& production;
  AqStationState& aqStation;
  const ParameterFileCalls& calls;
  KeySource source;
};

// ---- conversions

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

void paintEnable(QPushButton* button, bool on, const QString& caption = {}) {
  setBackColor(button, on ? kKeyGreen : buttonFaceColor());
  setBold(button, false);
  if (!caption.isNull()) button->setText(caption);
}

// The station's saved results, in the order of the key tails.
std::array<AqVerifyTexts*, 8> verifyArrays(AqStationState& a) {
  return {&a.AqVerify0mA, &a.AqVerify10mA, &a.AqVerify20mA, &a.AqVerify0V,
          &a.AqVerify10V, &a.AqVerify20V, &a.AqVerifyDqLow, &a.AqVerifyDqHigh};
}

// One field of a read on the window: its control, the shared state, and
// the change handling the operator's own click would run. Throws for a list
// value the list does not hold, or a date the picker does not take.
void putField(KeyContext& c, const ParameterSnapshot& v, const OrderKeys& order, KeySlot slot) {
  const ParameterFileFrames& f = c.f;
  const int n = slot.index;
  auto handlerWith = [](const std::function<void(int16_t)>& handler, int index) {
    return [&handler, index] {
      if (handler) handler(static_cast<int16_t>(index));
    };
  };
  switch (slot.field) {
    case KeyField::SerialNumber: {
      // The number's decoder fills the series box: a series the text gave
      // that way is meant for the device, as one the operator typed.
      const bool seriesGiven = f.basic.txtSeries->isModified();
      const QString series = f.basic.txtSeries->text();
      f.basic.lblNUM->setText(v.serialNumber);
      if (seriesGiven || f.basic.txtSeries->text() != series) f.basic.txtSeries->setModified(true);
      // The device number of the production run is the order's own.
      if (c.source == KeySource::CommandLine) c.production.DeviceNumber = v.serialNumber;
      return;
    }
    case KeyField::Series:
      // A series from a text is given, not the device's own: the write sends it.
      f.basic.txtSeries->setText(v.series);
      f.basic.txtSeries->setModified(true);
      return;
    case KeyField::HardwareNumber: f.basic.txthardwarenum->setText(v.hardwareNumber); return;
    case KeyField::Version: f.basic.lblVersion->setText(v.version); return;
    case KeyField::ModuleAddress: f.basic.txtModuleAddr->setText(v.moduleAddress); return;
    case KeyField::HardAddress: f.basic.txt_HardAddr->setText(v.hardAddress); return;
    case KeyField::InnerVersion: f.basic.txtInnerVersion->setText(v.innerVersion); return;
    case KeyField::DeviceId: f.basic.txtDevID->setText(v.deviceId); return;
    case KeyField::PdTag: f.basic.txtPD_Tag->setText(v.pdTag); return;
    case KeyField::Ip: f.ethernet.txtIp[n]->setText(v.ip[n]); return;
    case KeyField::Mac: f.ethernet.txt_MAC[n]->setText(v.mac[n]); return;

    case KeyField::PortParity: chooseText(f.ports.Combo6[n], v.ports[n].parity); return;
    case KeyField::PortDataBits: chooseText(f.ports.Combo7[n], v.ports[n].dataBits); return;
    case KeyField::PortStopBits: chooseText(f.ports.Combo8[n], v.ports[n].stopBits); return;
    case KeyField::PortBaudRate: chooseText(f.ports.Combo9[n], v.ports[n].baudRate, handlerWith(c.calls.Combo9_Click, n)); return;
    case KeyField::PortProtocol: chooseText(f.ports.Combo10[n], v.ports[n].protocol); return;
    case KeyField::PortMasterSlave: chooseText(f.ports.ComboMS[n], v.ports[n].masterSlave); return;
    case KeyField::PortErrorCount: f.ports.txtSubErr[n]->setText(v.ports[n].errorCount); return;
    case KeyField::PortCommInterval: f.ports.txtSubcommIntv[n]->setText(v.ports[n].commInterval); return;
    case KeyField::PortWaitTime: f.ports.txtSubWaitTime[n]->setText(v.ports[n].waitTime); return;
    case KeyField::PortPacketInterval: f.ports.txt_RSDataTime[n]->setText(v.ports[n].packetInterval); return;

    case KeyField::BatteryVoltage: f.basic.txtCellPressure->setText(v.batteryVoltage); return;
    case KeyField::StbWidth: f.basic.txtPallTime->setText(v.stbWidth); return;
    case KeyField::ColdJunction: chooseText(f.ai.ComboCold, v.coldJunction); return;
    case KeyField::AdFilter: chooseText(f.ai.ComboADFilter, v.adFilter, c.calls.ComboADFilter_Click); return;
    case KeyField::ConversionRate: {
      // The file carries whichever rate list was shown; a rate is the same
      // position in both.
      const int position = listPosition({f.ai.ComboADRate, f.ai.ComboADRate1}, v.conversionRate.value_or(QString()));
      choose(f.ai.ComboADRate, position);
      choose(f.ai.ComboADRate1, position);
      return;
    }
    case KeyField::DiDebounce: f.basic.txtDIPrevent->setText(v.diDebounce); return;
    case KeyField::IoProtection:
      c.device.deviceRecord.IoProtection = v.ioProtection;
      paintEnable(f.ai.Cmd_Wtite_Temprature, v.ioProtection == 0);
      return;
    case KeyField::ProductionDate:
      if (v.productionDate < f.production.datePicker->minimumDate() || v.productionDate > f.production.datePicker->maximumDate())
        throw TrappedError::invalidPropertyValue();
      f.production.datePicker->setDate(v.productionDate);
      return;
    case KeyField::ProductionTime: f.production.timePicker->setTime(v.productionTime); return;
    case KeyField::UdpPort: f.basic.uPortTxt->setText(v.udpPort); return;
    case KeyField::ScanControl: f.basic.ScanCtrl->setText(v.scanControl); return;
    case KeyField::ScanInterval: f.basic.ScanInterval->setText(v.scanInterval); return;

    case KeyField::AiEngineering: f.ai.prjTxt[n]->setText(v.aiEngineering[n]); return;
    case KeyField::AiInternal: f.ai.txt_LeiCkeck[n]->setText(v.aiInternal[n]); return;
    case KeyField::AiLive: f.ai.ChnlDis[n]->setText(v.aiLive[n]); return;
    case KeyField::AiZero: f.ai.ChnlDis[16 + n]->setText(v.aiZero[n]); return;
    case KeyField::AiFull: f.ai.ChnlDis[32 + n]->setText(v.aiFull[n]); return;
    case KeyField::AiZeroBothKinds:
      c.device.aiTables.CurrentZero[n] = v.currentZero[n];
      c.device.aiTables.VoltageZero[n] = v.voltageZero[n];
      return;
    case KeyField::AiFullBothKinds:
      c.device.aiTables.CurrentFull[n] = v.currentFull[n];
      c.device.aiTables.VoltageFull[n] = v.voltageFull[n];
      return;
    case KeyField::VoltageZero: c.device.aiTables.VoltageZero[n] = v.voltageZero[n]; return;
    case KeyField::VoltageFull: c.device.aiTables.VoltageFull[n] = v.voltageFull[n]; return;
    case KeyField::CurrentZero: c.device.aiTables.CurrentZero[n] = v.currentZero[n]; return;
    case KeyField::CurrentFull: c.device.aiTables.CurrentFull[n] = v.currentFull[n]; return;
    case KeyField::AiZeroFullReference: c.device.deviceInfo.AiZeroFullReference = v.aiZeroFullReference; return;
    case KeyField::Sensor: {
      QComboBox* box = f.ai.ChnlSensor[n];
      const int position = listPosition({box}, v.sensor[n].text);
      if (position < 0) return;
      const auto sameAgain = handlerWith(c.calls.ChnlSensor_Click, n);
      // The last kinds are reached from the first entry, as the device tool
      // always did; their change handling then runs once more.
      if (position > 23) choose(box, 0, sameAgain);
      choose(box, position, sameAgain);
      return;
    }
    case KeyField::AiEnabled: {
      const bool on = v.aiEnabled[n] != QStringLiteral("Disabled");
      c.device.deviceInfo.ChannelEnable[n] = on ? 1 : 0;
      paintEnable(f.ai.cmdChnlEnable[n], on, v.aiEnabled[n]);
      return;
    }
    case KeyField::AiUpperAlarm: f.ai.txt_AIUp[n]->setText(v.aiUpperAlarm[n]); return;
    case KeyField::AiLowerAlarm: f.ai.txt_AIDown[n]->setText(v.aiLowerAlarm[n]); return;

    case KeyField::AqType: chooseText(f.aq.ComboType2[n], v.aqType[n]); return;
    case KeyField::AqCurrent: f.aq.txt_AQM[n]->setText(v.aqCurrent[n]); return;
    case KeyField::AqVoltage: f.aq.txt_AQV[n]->setText(v.aqVoltage[n]); return;
    case KeyField::AqEngineering: f.aqAdjust.txt_AQjust[n]->setText(v.aqEngineering[n]); return;
    case KeyField::AqVerify0mA:
    case KeyField::AqVerify10mA:
    case KeyField::AqVerify20mA:
    case KeyField::AqVerify0V:
    case KeyField::AqVerify10V:
    case KeyField::AqVerify20V:
    case KeyField::AqVerifyDqLow:
    case KeyField::AqVerifyDqHigh: {
      const int point = static_cast<int>(slot.field) - static_cast<int>(KeyField::AqVerify0mA);
      (*verifyArrays(c.aqStation)[point])[n] = v.aqVerify[point][n];
      return;
    }

    case KeyField::StaffNumber: c.production.StaffNumber = order.staffNumber; return;
    case KeyField::DepartmentNumber: c.production.DepartmentNumber = order.departmentNumber; return;
    case KeyField::BinFileName: c.production.BinFileName = order.binFileName; return;
    case KeyField::BinVersion: c.production.OrderBinVersion = order.binVersion; return;
    case KeyField::BootVersion: c.production.OrderBootVersion = order.bootVersion; return;
  }
}

KeyDevice keyDevice(const DeviceAreas& device) {
  return {device.deviceInfo.SerialPortCount, device.deviceConfig.AiMaxIndex, device.deviceConfig.AqMaxIndex};
}

// A value longer than any box takes is not a parameter; a box or a log line
// quotes no more than this much of one.
constexpr qsizetype kMaxValueLength = 1000;
constexpr qsizetype kQuotedValueLength = 100;

QString quotedValue(const QString& value) {
  return value.size() <= kQuotedValueLength ? value : value.first(kQuotedValueLength) + QStringLiteral("…");
}

}  // namespace

ParameterFiles::RecordOutcome ParameterFiles::applyRecord(const QString& key, const QString& value,
                                                          KeySource source) {
  const KeyMatch match = matchParameterKey(key);
  if (!takesKey(match, source)) {
    // A production key from another source is still logged as ignored.
    if (match.row && match.row->commandLineOnly && source != KeySource::CommandLine)
      appendErrorLog(QStringLiteral("生产参数只取自命令行，已忽略: ") + key, kApplyProcedure);
    return RecordOutcome::Ignored;
  }
  if (value.size() > kMaxValueLength) throw TrappedError::invalidPropertyValue();
  const ParameterRead read = readParameterKey(match, value);
  // What the record read before a refusal still reaches the window.
  putOnControls(read, source);
  if (read.refusal) throw *read.refusal;
  return RecordOutcome::Applied;
}

void ParameterFiles::putOnControls(const ParameterRead& read, KeySource source) {
  KeyContext c{f_, s_.device, s_.production, aqStation_, calls_, source};
  for (const KeySlot& slot : read.filled) putField(c, read.values, read.order, slot);
}

bool ParameterFiles::takesKey(const KeyMatch& match, KeySource source) const {
  return keyTaken(match, keyDevice(s_.device)) && (source == KeySource::CommandLine || !match.row->commandLineOnly);
}

bool ParameterFiles::takesKey(const QString& key, KeySource source) const {
  return takesKey(matchParameterKey(key), source);
}

ParameterFiles::RecordOutcome ParameterFiles::applyOne(const QString& key, const QString& value, KeySource source) {
  RecordOutcome outcome = RecordOutcome::Rejected;
  runTrapped([&] { outcome = applyRecord(key, value, source); },
             [&](int, const QString& description) {
               const QString message =
                   QStringLiteral("传入参数有错误: ") + key + QStringLiteral(" 和 ") + quotedValue(value);
               if (!batch_.active) {
                 s_.dialogs.messageOk(applicationTitle(), message);
                 appendErrorLog(description, kApplyProcedure);
                 return;
               }
               // One box per text: a text of many bad records would
               // otherwise hold the operator at each of them. Its log lines
               // go out together at its end, the first ones only.
               if (batch_.boxShown) {
                 ++batch_.unshown;
               } else {
                 batch_.boxShown = true;
                 s_.dialogs.messageOk(applicationTitle(), message);
               }
               if (batch_.lines.size() < kLoggedRejections)
                 batch_.lines.push_back(description + QStringLiteral(" ") + message);
               else
                 ++batch_.unlogged;
             });
  return outcome;
}

bool ParameterFiles::ApplyParameter(const QString& key, const QString& value, KeySource source) {
  return applyOne(key, value, source) != RecordOutcome::Rejected;
}

void ParameterFiles::beginBatch() {
  batch_ = {};
  batch_.active = true;
}

void ParameterFiles::endBatch() {
  const Batch batch = std::move(batch_);
  batch_ = {};
  if (!batch.lines.empty()) {
    // One append for the whole text, however many records it rejected.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString lines;
    for (const QString& line : batch.lines) lines += errorLogLine(line, kApplyProcedure, stamp) + QStringLiteral("\r\n");
    if (batch.unlogged > 0)
      lines += errorLogLine(QStringLiteral("另有 %1 条参数有错误，未逐条记录").arg(batch.unlogged), kApplyProcedure,
                            stamp) +
               QStringLiteral("\r\n");
    appendBoundedLine(logFileName(LogFile::Error), toAnsi(lines));
  }
  if (batch.unshown > 0)
    s_.dialogs.messageOk(applicationTitle(),
                         QStringLiteral("另有 %1 条参数有错误，没有逐条提示，已记入错误日志。").arg(batch.unshown));
}

bool ParameterFiles::applyText(const QString& text, KeySource source) {
  bool applied = splitParameterText(text).end == SplitEnd::Complete;
  beginBatch();
  AnalysisParam(text, [&](const QString& key, const QString& value) {
    applied = ApplyParameter(key, value, source) && applied;
  });
  endBatch();
  return applied;
}

void ParameterFiles::applyProductionTexts() {
  if (!s_.production.FinalTuningText.isEmpty()) applyText(s_.production.FinalTuningText, KeySource::FinalTuning);
  applyText(s_.production.OrderText, KeySource::CommandLine);
}

}  // namespace qlnf

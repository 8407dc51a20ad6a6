// The key application: one record of a parameter text put where its key
// belongs. Fixed keys and numbered keys ("3路AI通道类型": number, then a tail)
// are looked up in two tables; each entry names the numbers it takes, the
// configuration it needs and what it sets. A value that cannot be taken
// stops the record with the operator's message and a log line; what the
// record set before that stays.
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <functional>
#include <optional>

#include "commands/text_to_code.h"
#include "common/aq_station_state.h"
#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "connection/main_window_controls.h"
#include "panels/panel_services.h"
#include "platform/dialogs.h"
#include "records/mirror_content.h"
#include "records/mirror_line.h"
#include "records/parameter_files.h"

namespace qlnf {

namespace {

// Names the procedure that every log line written while applying records carries.
const QString kApplyProcedure = QStringLiteral("ApplyParameter(Form1)");
const QColor kKeyGreen(0, 255, 0);

// Bundles what a record's target may change: the window's controls, the device, production and AQ
// station state, the window's click handlers, and where the record came from. It is built afresh
// for each record, so a target sees the state as earlier records left it.
struct KeyContext {
  MainWindowControls& f;
  DeviceState& device;
  ProductionState& production;
  AqStationState& aqStation;
  const ParameterFileCalls& calls;
  KeySource source;
};

using KeyTarget = std::function<void(KeyContext&, int n, const QString& value)>;

// What a key needs of the device: nothing; a serial port numbered n, which means the port count
// exceeds n; or any AI channel at all.
enum class KeyNeeds { Nothing, PortN, AiChannels };

// A fixed key has first and last both 0 and always receives n = 0. A numbered key is taken only
// for n within first..last.
struct KeyRule {
  int first = 0, last = 0;  // the numbers a numbered key takes
  KeyNeeds needs = KeyNeeds::Nothing;
  KeyTarget target;
};

// "12路AI实时值" -> {12, "路AI实时值"}: decimal digits without sign or
// leading zero, then a tail. Anything else is no numbered key.
struct NumberedKey {
  int n;
  QString tail;
};

// Counts the leading ASCII digits and refuses a key with none, a key that is all digits, a number
// of three digits or more, and a two-digit number starting with 0. For example, "12路AI实时值" gives
// {12, "路AI实时值"}, while "05路AI实时值", "123路AI实时值" and "7" all give nothing.
std::optional<NumberedKey> parseNumberedKey(const QString& key) {
  qsizetype digits = 0;
  while (digits < key.size() && key[digits] >= QLatin1Char('0') && key[digits] <= QLatin1Char('9')) ++digits;
  if (digits == 0 || digits == key.size() || digits > 2) return std::nullopt;
  if (digits > 1 && key[0] == QLatin1Char('0')) return std::nullopt;
  return NumberedKey{key.first(digits).toInt(), key.sliced(digits)};
}

// ---- conversions

// The texts of the one value table that belong to no list's own entries.
bool isOtherCodeText(const QString& value) {
  // A value in this list has no entry of its own in any box. Its position comes from TextToCode
  // instead.
  static const QStringList others = {QStringLiteral("Mark验"), QStringLiteral("无滤波"), QStringLiteral("R200K"),
                                     QStringLiteral("空"), QString()};
  return others.contains(value);
}

// The position a list value selects: the box's own entry of that text, else
// the value table's position for its other texts; -1 for "0", which the
// writers put for an empty text and which leaves the box as it is.
int listPosition(const QList<QComboBox*>& boxes, const QString& value) {
  // Looks for the box's own entry first. With several boxes, the first box that has the text
  // decides the position.
  if (value == QStringLiteral("0")) return -1;
  for (QComboBox* box : boxes) {
    const int own = box->findText(value);
    if (own >= 0) return own;
  }
  // A text that is neither a box entry nor one of the other texts is refused. So is a code that
  // falls outside any box's entries: a code of 5 against a box of 4 entries refuses the record.
  if (!isOtherCodeText(value)) throw TrappedError::invalidPropertyValue();
  const int code = TextToCode(value);
  for (QComboBox* box : boxes)
    if (code >= box->count()) throw TrappedError::invalidPropertyValue();
  return code;
}

// Selects `position`; when it is shown already, `sameAgain` runs the
// list's change handling, which the list's own signal would not.
void choose(QComboBox* box, int position, const std::function<void()>& sameAgain = {}) {
  // Setting the position already shown emits no index-change signal in Qt. That is why sameAgain
  // is run by hand in that case.
  if (position < 0) return;
  if (box->currentIndex() == position) {
    if (sameAgain) sameAgain();
  } else {
    box->setCurrentIndex(position);
  }
}

int32_t whole32(const QString& value) { return toInt32(strictNumber(value)); }

// Whole decimal parts joined by '-' ("2012-3-5", "9-5-30").
std::array<int, 3> dashedNumbers(const QString& value) {
  // Splitting must give exactly three parts, so "2012--3-5" (four parts) and "2012-3" are refused.
  // The sign checks below matter because toInt would accept "+3".
  const QStringList parts = value.split(QLatin1Char('-'));
  if (parts.size() != 3) throw TrappedError::typeMismatch();
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    out[i] = parts[i].toInt(&ok);
    if (!ok || parts[i].startsWith(QLatin1Char('+')) || parts[i].startsWith(QLatin1Char('-')))
      throw TrappedError::typeMismatch();
  }
  return out;
}

void splitInto(const QList<QLineEdit*>& boxes, const QString& value, QChar separator) {
  const QStringList parts = trimBlanks(value).toString().split(separator);
  // The boxes are filled before the count is checked. A short value such as "192.168.1" for four
  // IP boxes therefore sets three boxes and then refuses, and those three stay. Parts beyond the
  // box count are dropped.
  for (int i = 0; i < boxes.size() && i < parts.size(); ++i) boxes[i]->setText(parts[i]);
  if (parts.size() < boxes.size()) throw TrappedError::subscript();
}

void paintEnable(QPushButton* button, bool on, const QString& caption = {}) {
  // Green marks on, button face marks off. A null caption, the default, leaves the text alone,
  // whereas an explicitly empty caption would clear it.
  setBackColor(button, on ? kKeyGreen : buttonFaceColor());
  setBold(button, false);
  if (!caption.isNull()) button->setText(caption);
}

// ---- targets

// The order's keys steer the production run and the upload gate, so only
// the command line sets them (applyRecord refuses them from other texts).
void onlyFromCommandLine(KeyContext&, const QString&, QString& target, const QString& value) { target = value; }

// Targets that only put the value somewhere.
template <class Control>
KeyTarget textOf(Control* MainWindowControls::*control) {
  // The number is ignored, so this suits fixed keys holding one control.
  return [control](KeyContext& c, int, const QString& v) { (c.f.*control)->setText(v); };
}
KeyTarget textAt(QList<QLineEdit*> MainWindowControls::*boxes, int offset = 0) {
  // Writes box offset + n. For example, "3号AQ通道满度的电流值" uses offset 8 and lands in txt_AQM[11],
  // after the eight zero-current boxes.
  return [boxes, offset](KeyContext& c, int n, const QString& v) { (c.f.*boxes)[offset + n]->setText(v); };
}
KeyTarget listAt(QList<QComboBox*> MainWindowControls::*lists) {
  return [lists](KeyContext& c, int n, const QString& v) {
    QComboBox* box = (c.f.*lists)[n];
    choose(box, listPosition({box}, v));
  };
}
KeyTarget aiTable(std::array<int32_t, 16> AiTables::*table) {
  // Stores the value only in the device table, as a 32-bit whole number; no control shows it.
  return [table](KeyContext& c, int n, const QString& v) { (c.device.*table)[n] = whole32(v); };
}

const QHash<QString, KeyRule>& fixedKeys() {
  static const QHash<QString, KeyRule> table = {
      {QStringLiteral("员工编号"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          // Of the five production keys, only the department number is converted; the others are
          // stored as given.
          onlyFromCommandLine(c, QStringLiteral("员工编号"), c.production.StaffNumber, v);
        }}},
      {QStringLiteral("部门编号"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          // The department number must pass the strict 16-bit conversion. It is then stored as
          // that number's decimal text, not as the text given.
          onlyFromCommandLine(c, QStringLiteral("部门编号"), c.production.DepartmentNumber,
                              QString::number(toInt16(strictNumber(v))));
        }}},
      {QStringLiteral("Bin文件名称"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          onlyFromCommandLine(c, QStringLiteral("Bin文件名称"), c.production.BinFileName, v);
        }}},
      {QStringLiteral("Bin版本号"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          onlyFromCommandLine(c, QStringLiteral("Bin版本号"), c.production.OrderBinVersion, v);
        }}},
      {QStringLiteral("Boot版本号"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          onlyFromCommandLine(c, QStringLiteral("Boot版本号"), c.production.OrderBootVersion, v);
        }}},
      {QStringLiteral("设备序列号"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          // The number's decoder fills the series box: a series the text
          // gave that way is meant for the device, as one the operator typed.
          const bool seriesGiven = c.f.txtSeries->isModified();
          // The series is captured before lblNUM changes, so a series the decoder writes can be
          // told apart from the one already shown.
          const QString series = c.f.txtSeries->text();
          c.f.lblNUM->setText(v);
          // The series stays marked as given if it already was, or if setting the number changed
          // its text.
          if (seriesGiven || c.f.txtSeries->text() != series) c.f.txtSeries->setModified(true);
          // The device number of the production run is the order's own.
          if (c.source == KeySource::CommandLine) c.production.DeviceNumber = v;
        }}},
      {QStringLiteral("硬件版号"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txthardwarenum)}},
      {QStringLiteral("序列号"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          // A series from a text is given, not the device's own: the write
          // sends it.
          c.f.txtSeries->setText(v);
          // Marking it modified is what makes the write send it. Setting text alone does not count
          // as a user edit.
          c.f.txtSeries->setModified(true);
        }}},
      {QStringLiteral("版本号"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::lblVersion)}},
      {QStringLiteral("模块地址"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txtModuleAddr)}},
      {QStringLiteral("内部版本号"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txtInnerVersion)}},
      {QStringLiteral("硬地址"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txt_HardAddr)}},
      {QStringLiteral("DeviceID号"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txtDevID)}},
      {QStringLiteral("PD_Tag标识"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txtPD_Tag)}},
      {QStringLiteral("IP地址"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) { splitInto(c.f.txtIp, v, QLatin1Char('.')); }}},
      {QStringLiteral("MAC地址"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) { splitInto(c.f.txt_MAC, v, QLatin1Char('-')); }}},
      {QStringLiteral("IO保护值"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          // Only "1" switches protection on; any other text switches it off. The temperature-write
          // button is painted enabled exactly when protection is off.
          const bool on = v == QStringLiteral("1");
          c.device.IoProtection = on ? 1 : 0;
          paintEnable(c.f.Cmd_Wtite_Temprature, !on);
        }}},
      {QStringLiteral("电池电压"), {0, 0, KeyNeeds::AiChannels, textOf(&MainWindowControls::txtCellPressure)}},
      {QStringLiteral("STB宽度"), {0, 0, KeyNeeds::AiChannels, textOf(&MainWindowControls::txtPallTime)}},
      {QStringLiteral("温度补偿"),
       {0, 0, KeyNeeds::AiChannels,
        [](KeyContext& c, int, const QString& v) { choose(c.f.ComboCold, listPosition({c.f.ComboCold}, v)); }}},
      {QStringLiteral("滤波方式"),
       {0, 0, KeyNeeds::AiChannels,
        [](KeyContext& c, int, const QString& v) {
          // Passes the filter list's click handler so that reselecting the shown filter still runs
          // its handling.
          choose(c.f.ComboADFilter, listPosition({c.f.ComboADFilter}, v), c.calls.ComboADFilter_Click);
        }}},
      {QStringLiteral("转换速率"),
       {0, 0, KeyNeeds::AiChannels,
        [](KeyContext& c, int, const QString& v) {
          // The file carries whichever rate list was shown; a rate is the
          // same position in both.
          const int position = listPosition({c.f.ComboADRate, c.f.ComboADRate1}, v);
          // A rate found in either list is applied to both at that one position.
          choose(c.f.ComboADRate, position);
          choose(c.f.ComboADRate1, position);
        }}},
      {QStringLiteral("DI防抖时间"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::txtDIPrevent)}},
      {QStringLiteral("生产时间 年月日"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          // The parts are year, month and day. "2012-2-30" parses but is no valid date, so it is
          // refused, as is any date outside the picker's range.
          const auto [y, m, d] = dashedNumbers(v);
          const QDate date(y, m, d);
          if (!date.isValid() || date < c.f.datePicker->minimumDate() || date > c.f.datePicker->maximumDate())
            throw TrappedError::invalidPropertyValue();
          c.f.datePicker->setDate(date);
        }}},
      {QStringLiteral("生产时间 时分秒"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) {
          const auto [h, m, s] = dashedNumbers(v);
          // The parts are hour, minute and second: "9-5-30" becomes 09:05:30, while "24-0-0" is
          // invalid and refused.
          const QTime time(h, m, s);
          if (!time.isValid()) throw TrappedError::invalidPropertyValue();
          c.f.timePicker->setTime(time);
        }}},
      {QStringLiteral("UDP端口"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::uPortTxt)}},
      {QStringLiteral("从设备最大错误次数"), {0, 0, KeyNeeds::Nothing, textAt(&MainWindowControls::txtSubErr)}},
      {QStringLiteral("从设备通讯时间间隔"), {0, 0, KeyNeeds::Nothing, textAt(&MainWindowControls::txtSubcommIntv)}},
      {QStringLiteral("从设备最大等待时间"), {0, 0, KeyNeeds::Nothing, textAt(&MainWindowControls::txtSubWaitTime)}},
      {QStringLiteral("从设备自恢复扫描控制字"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::ScanCtrl)}},
      {QStringLiteral("从设备自恢复扫描时间间隔"), {0, 0, KeyNeeds::Nothing, textOf(&MainWindowControls::ScanInterval)}},
      {QStringLiteral("AI零点满度基准值"),
       {0, 0, KeyNeeds::Nothing,
        [](KeyContext& c, int, const QString& v) { c.device.SysInfo.AiZeroFullReference = whole32(v); }}},
  };
  // Built once, on first use, and shared by every later lookup.
  return table;
}

const QHash<QString, KeyRule>& numberedKeys() {
  // The numbers are zero-based. For example, "2段IP地址" fills txtIp[2].
  static const QHash<QString, KeyRule> table = {
      {QStringLiteral("段IP地址"), {0, 3, KeyNeeds::Nothing, textAt(&MainWindowControls::txtIp)}},
      {QStringLiteral("段MAC地址"), {0, 5, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_MAC)}},
      {QStringLiteral("号串口检验位"), {0, 2, KeyNeeds::PortN, listAt(&MainWindowControls::Combo6)}},
      {QStringLiteral("号串口数据位"), {0, 2, KeyNeeds::PortN, listAt(&MainWindowControls::Combo7)}},
      {QStringLiteral("号串口停止位"), {0, 2, KeyNeeds::PortN, listAt(&MainWindowControls::Combo8)}},
      {QStringLiteral("号串口波特率"),
       {0, 2, KeyNeeds::PortN,
        [](KeyContext& c, int n, const QString& v) {
          // The baud list's click handler gets the port number, but only when the rate shown is
          // chosen again.
          const auto& again = c.calls.Combo9_Click;
          choose(c.f.Combo9[n], listPosition({c.f.Combo9[n]}, v), [&again, n] {
            if (again) again(static_cast<int16_t>(n));
          });
        }}},
      {QStringLiteral("号串口通讯协议"), {0, 2, KeyNeeds::PortN, listAt(&MainWindowControls::Combo10)}},
      {QStringLiteral("号串口主从模式"), {0, 2, KeyNeeds::PortN, listAt(&MainWindowControls::ComboMS)}},
      {QStringLiteral("号串口错误数"), {0, 2, KeyNeeds::PortN, textAt(&MainWindowControls::txtSubErr)}},
      {QStringLiteral("号串口通讯间隔"), {0, 2, KeyNeeds::PortN, textAt(&MainWindowControls::txtSubcommIntv)}},
      {QStringLiteral("号串口等待时间"), {0, 2, KeyNeeds::PortN, textAt(&MainWindowControls::txtSubWaitTime)}},
      {QStringLiteral("号串口数据包间隔"), {0, 2, KeyNeeds::PortN, textAt(&MainWindowControls::txt_RSDataTime)}},
      {QStringLiteral("路AI工程校准值"), {0, 15, KeyNeeds::Nothing, textAt(&MainWindowControls::prjTxt)}},
      {QStringLiteral("路AI内部校准值"), {0, 12, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_LeiCkeck)}},
      {QStringLiteral("路AI实时值"), {0, 15, KeyNeeds::Nothing, textAt(&MainWindowControls::ChnlDis)}},
      {QStringLiteral("路AI通道零点"),
       {0, 15, KeyNeeds::Nothing,
        [](KeyContext& c, int n, const QString& v) {
          // ChnlDis holds three rows of sixteen: live values at 0–15, zeros at 16–31, and fulls at
          // 32–47.
          c.f.ChnlDis[16 + n]->setText(v);
          // One zero value serves both the current and the voltage table of channel n.
          c.device.CurrentZero[n] = c.device.VoltageZero[n] = whole32(v);
        }}},
      {QStringLiteral("路AI通道满度"),
       {0, 15, KeyNeeds::Nothing,
        [](KeyContext& c, int n, const QString& v) {
          c.f.ChnlDis[32 + n]->setText(v);
          c.device.CurrentFull[n] = c.device.VoltageFull[n] = whole32(v);
        }}},
      {QStringLiteral("路AI通道PT100型零点"), {0, 1, KeyNeeds::Nothing, aiTable(&AiTables::VoltageZero)}},
      {QStringLiteral("路AI通道0~5V型零点"), {0, 12, KeyNeeds::Nothing, aiTable(&AiTables::VoltageZero)}},
      {QStringLiteral("路AI通道PT100型满度"), {0, 1, KeyNeeds::Nothing, aiTable(&AiTables::VoltageFull)}},
      {QStringLiteral("路AI通道0~5V型满度"), {0, 12, KeyNeeds::Nothing, aiTable(&AiTables::VoltageFull)}},
      {QStringLiteral("路AI通道0~10V型零点"), {0, 12, KeyNeeds::Nothing, aiTable(&AiTables::VoltageZero)}},
      {QStringLiteral("路AI通道0~10V型满度"), {0, 12, KeyNeeds::Nothing, aiTable(&AiTables::VoltageFull)}},
      {QStringLiteral("路AI通道0~20mA型零点"), {0, 12, KeyNeeds::Nothing, aiTable(&AiTables::CurrentZero)}},
      {QStringLiteral("路AI通道0~20mA型满度"), {0, 12, KeyNeeds::Nothing, aiTable(&AiTables::CurrentFull)}},
      {QStringLiteral("路AI通道类型"),
       {0, 15, KeyNeeds::Nothing,
        [](KeyContext& c, int n, const QString& v) {
          QComboBox* box = c.f.ChnlSensor[n];
          const int position = listPosition({box}, v);
          // "0" leaves the sensor list as it is and calls no handler.
          if (position < 0) return;
          const auto& again = c.calls.ChnlSensor_Click;
          auto sameAgain = [&again, n] {
            if (again) again(static_cast<int16_t>(n));
          };
          // The last kinds are reached from the first entry, as the device
          // tool always did; their change handling then runs once more.
          if (position > 23) choose(box, 0, sameAgain);
          // For positions above 23, the preceding choose has just shown entry 0. This call
          // therefore always changes the index, and the signal runs the handling rather than
          // sameAgain.
          choose(box, position, sameAgain);
        }}},
      {QStringLiteral("路AI上限报警值"), {0, 12, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AIUp)}},
      {QStringLiteral("路AI下限报警值"), {0, 12, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AIDown)}},
      {QStringLiteral("号AQ通道类型"),
       {0, 7, KeyNeeds::Nothing,
        [](KeyContext& c, int n, const QString& v) {
          choose(c.f.ComboType2[n], listPosition({c.f.ComboType2[n]}, v));
        }}},
      {QStringLiteral("号AQ通道零点的电流值"), {0, 7, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AQM)}},
      {QStringLiteral("号AQ通道满度的电流值"), {0, 7, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AQM, 8)}},
      {QStringLiteral("号AQ通道零点的电压值"), {0, 7, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AQV)}},
      {QStringLiteral("号AQ通道满度的电压值"), {0, 7, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AQV, 8)}},
      {QStringLiteral("号AQ通道工程校准值"), {0, 7, KeyNeeds::Nothing, textAt(&MainWindowControls::txt_AQjust)}},
      {QStringLiteral("路AI通道是否有效"),
       {0, 15, KeyNeeds::Nothing,
        [](KeyContext& c, int n, const QString& v) {
          // Only the exact text "Disabled" turns a channel off; any other value, "0" included,
          // enables it.
          const bool on = v != QStringLiteral("Disabled");
          c.device.SysInfo.ChannelEnable[n] = on ? 1 : 0;
          paintEnable(c.f.cmdChnlEnable[n], on, on ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        }}},
  };
  return table;
}

// A number outside the rule's range makes the key not taken, not refused. For example, "3号串口波特率"
// is outside 0..2.
bool ruleApplies(const KeyRule& rule, const KeyContext& c, int n) {
  if (n < rule.first || n > rule.last) return false;
  switch (rule.needs) {
    case KeyNeeds::Nothing: return true;
    // With two serial ports, ports 0 and 1 are taken and port 2 is ignored.
    case KeyNeeds::PortN: return c.device.SysInfo.SerialPortCount > n;
    case KeyNeeds::AiChannels: return c.device.AiMaxIndex >= 0;
  }
  // Not reached for the three KeyNeeds values; it only satisfies the compiler.
  return false;
}

// The station's saved results, in the order of the key tails.
std::array<AqVerifyTexts*, 8> verifyArrays(AqStationState& a) {
  return {&a.AqVerify0mA, &a.AqVerify10mA, &a.AqVerify20mA, &a.AqVerify0V,
          &a.AqVerify10V, &a.AqVerify20V, &a.AqVerifyDqLow, &a.AqVerifyDqHigh};
}

// A verification key, also in its "AI" spelling, of a channel the device has.
bool applyVerification(KeyContext& c, const NumberedKey& key, const QString& value) {
  // With AqMaxIndex at -1, meaning no AQ channel, every verification key is passed over.
  if (key.n > c.device.AqMaxIndex) return false;
  const auto& tails = mirrorVerifyKeyTails();
  for (size_t point = 0; point < tails.size(); ++point) {
    QString aiSpelling = tails[point];
    // The "AI" spelling is accepted as the same point: each "AQ" in the tail becomes "AI".
    aiSpelling.replace(QStringLiteral("AQ"), QStringLiteral("AI"));
    if (key.tail == tails[point] || key.tail == aiSpelling) {
      (*verifyArrays(c.aqStation)[point])[key.n] = value;
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// What a key names: its rule and number, or a verification point.
struct KeyMatch {
  // At most one of rule and verification is set: rule for a table key, verification for a numbered
  // key of no table.
  const KeyRule* rule = nullptr;
  int n = 0;
  std::optional<NumberedKey> verification;
};

KeyMatch matchKey(const QString& key) {
  // Fixed keys win over numbered ones, so a fixed key is never split into number and tail.
  if (const auto fixed = fixedKeys().constFind(key); fixed != fixedKeys().constEnd()) return {&*fixed, 0, {}};
  std::optional<NumberedKey> numbered = parseNumberedKey(key);
  if (!numbered) return {};
  if (const auto rule = numberedKeys().constFind(numbered->tail); rule != numberedKeys().constEnd())
    return {&*rule, numbered->n, {}};
  // The tail is not checked here. Whether it is a verification point is settled by takesKey.
  return {nullptr, 0, std::move(numbered)};
}

bool isVerificationTail(const QString& tail) {
  // Uses the same spelling rule as applyVerification, so takesKey accepts exactly the tails that
  // applyRecord can store.
  for (const QString& own : mirrorVerifyKeyTails()) {
    QString aiSpelling = own;
    aiSpelling.replace(QStringLiteral("AQ"), QStringLiteral("AI"));
    if (tail == own || tail == aiSpelling) return true;
  }
  return false;
}

// The production keys that a source other than the command line may not set.
bool commandLineOnly(const QString& key) {
  // The five keys whose fixed-table targets all store through onlyFromCommandLine.
  static const QStringList keys = {QStringLiteral("员工编号"), QStringLiteral("部门编号"), QStringLiteral("Bin文件名称"),
                                   QStringLiteral("Bin版本号"), QStringLiteral("Boot版本号")};
  return keys.contains(key);
}

// A value longer than any box takes is not a parameter; a box or a log line
// quotes no more than this much of one.
constexpr qsizetype kMaxValueLength = 1000;
// A value of 250 characters is quoted as its first 100 followed by an ellipsis.
constexpr qsizetype kQuotedValueLength = 100;

QString quotedValue(const QString& value) {
  return value.size() <= kQuotedValueLength ? value : value.first(kQuotedValueLength) + QStringLiteral("…");
}

}  // namespace

ParameterFiles::RecordOutcome ParameterFiles::applyRecord(const QString& key, const QString& value,
                                                          KeySource source) {
  // A key of no table, a number out of range, or a device without the needed port or channel gives
  // Ignored, not a refusal.
  if (!takesKey(key, source)) {
    // A production key from another source is still logged as ignored.
    if (commandLineOnly(key) && source != KeySource::CommandLine)
      appendErrorLog(QStringLiteral("生产参数只取自命令行，已忽略: ") + key, kApplyProcedure);
    // Ignored records change nothing and show no box.
    return RecordOutcome::Ignored;
  }
  // The length check comes after the gate, so an ignored key with a long value is not refused.
  if (value.size() > kMaxValueLength) throw TrappedError::invalidPropertyValue();
  KeyContext c{f_, s_.device, s_.production, aqStation_, calls_, source};
  const KeyMatch match = matchKey(key);
  // takesKey returned true, so either a rule or a verification candidate with a known tail is
  // present here.
  if (match.rule) match.rule->target(c, match.n, value);
  else applyVerification(c, *match.verification, value);
  return RecordOutcome::Applied;
}

bool ParameterFiles::takesKey(const QString& key, KeySource source) const {
  KeyContext c{f_, s_.device, s_.production, aqStation_, calls_, source};
  const KeyMatch match = matchKey(key);
  // Both the device's configuration and the source must allow the key.
  if (match.rule) return ruleApplies(*match.rule, c, match.n) && (source == KeySource::CommandLine || !commandLineOnly(key));
  return match.verification && match.verification->n <= s_.device.AqMaxIndex &&
         isVerificationTail(match.verification->tail);
}

ParameterFiles::RecordOutcome ParameterFiles::applyOne(const QString& key, const QString& value, KeySource source) {
  // Stays Rejected unless applyRecord returns without throwing. Controls set before the throw keep
  // their values.
  RecordOutcome outcome = RecordOutcome::Rejected;
  runTrapped([&] { outcome = applyRecord(key, value, source); },
             [&](int, const QString& description) {
               const QString message =
                   QStringLiteral("传入参数有错误: ") + key + QStringLiteral(" 和 ") + quotedValue(value);
               // One box per text: a text of many bad records would
               // otherwise hold the operator at each of them.
               if (batch_.active && batch_.boxShown) {
                 // Later faults in a batch are counted and logged together with the quoted key and
                 // value, so endBatch can report how many were not shown.
                 ++batch_.unshown;
                 appendErrorLog(description + QStringLiteral(" ") + message, kApplyProcedure);
                 return;
               }
               // Outside a batch boxShown stays false, so every fault shows its own box. Inside
               // one, only the first fault does.
               batch_.boxShown = batch_.active;
               s_.dialogs.messageOk(applicationTitle(), message);
               appendErrorLog(description, kApplyProcedure);
             });
  return outcome;
}

bool ParameterFiles::ApplyParameter(const QString& key, const QString& value, KeySource source) {
  // An ignored record counts as success; only a refusal makes this false.
  return applyOne(key, value, source) != RecordOutcome::Rejected;
}

// Starts a batch with no box shown and nothing counted.
void ParameterFiles::beginBatch() { batch_ = {true, false, 0}; }

void ParameterFiles::endBatch() {
  // The count is read before the reset, because endBatch leaves the batch closed even when it
  // shows the summary.
  const int unshown = batch_.unshown;
  batch_ = {};
  if (unshown > 0)
    s_.dialogs.messageOk(applicationTitle(),
                         QStringLiteral("另有 %1 条参数有错误，没有逐条提示，已记入错误日志。").arg(unshown));
}

bool ParameterFiles::applyText(const QString& text, KeySource source) {
  // A text that did not end completely counts as not applied, even if every record in it was
  // taken.
  bool applied = splitParameterText(text).end == SplitEnd::Complete;
  beginBatch();
  AnalysisParam(text, [&](const QString& key, const QString& value) {
    // The call comes before the && so that records after a refusal are still applied; with the
    // operands reversed, a false would skip them.
    applied = ApplyParameter(key, value, source) && applied;
  });
  endBatch();
  return applied;
}

void ParameterFiles::applyProductionTexts() {
  // The final tuning text is applied first, so the order text, applied last, overwrites any key
  // both texts set. The results of both texts are dropped.
  if (!s_.production.FinalTuningText.isEmpty()) applyText(s_.production.FinalTuningText, KeySource::FinalTuning);
  applyText(s_.production.OrderText, KeySource::CommandLine);
}

}  // namespace qlnf

/*
 * Holds one row per parameter key. Each row has a reader that stores a value into a ParameterRead
 * and, for keys the mirror file writes, a writer that reproduces the value from a
 * ParameterSnapshot. The rows are built once into a static table, indexed by fixed key and by
 * numbered tail. matchParameterKey finds the row and channel for an incoming key, keyTaken checks
 * the channel range against what the device has, and readParameterKey runs the reader, catching a
 * thrown TrappedError as the read's refusal.
 */
#include "records/parameter_key_table.h"

#include <QHash>

#include "common/numbers.h"
#include "records/mirror_content.h"
#include "records/mirror_line.h"

namespace qlnf {

namespace {

using F = KeyField;
using Read = std::function<void(ParameterRead&, int n, const QString& value)>;
using Write = std::function<QString(const ParameterSnapshot&, int n)>;

int32_t whole32(const QString& value) { return toInt32(strictNumber(value)); }

// Whole decimal parts joined by '-' ("2012-3-5", "9-5-30").
std::array<int, 3> dashedNumbers(const QString& value) {
  // Exactly three parts are required, so "2012-3" and "2012-3-5-1" are both type mismatches.
  const QStringList parts = value.split(QLatin1Char('-'));
  if (parts.size() != 3) throw TrappedError::typeMismatch();
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    out[i] = parts[i].toInt(&ok);
    // toInt accepts a sign, so a part starting with "+" or "-" is refused separately. Leading
    // zeros such as "03" are still taken.
    if (!ok || parts[i].startsWith(QLatin1Char('+')) || parts[i].startsWith(QLatin1Char('-')))
      throw TrappedError::typeMismatch();
  }
  return out;
}

// The writer's form of the same: no leading zeros.
QString dashed(int a, int b, int c) { return QStringLiteral("%1-%2-%3").arg(a).arg(b).arg(c); }

// A whole address in one value: the parts it has are taken, then a short
// one is refused.
template <std::size_t N>
void splitInto(ParameterRead& r, std::array<QString, N>& out, KeyField field, const QString& value, QChar separator) {
  // Blanks are trimmed from the whole value only; each part keeps its own blanks.
  const QStringList parts = trimBlanks(value).toString().split(separator);
  // Parts beyond N are ignored, and each part taken is marked filled before a short address is
  // refused. So "192.168.1" fills and marks three IP parts and then raises a subscript error.
  for (int i = 0; i < static_cast<int>(N) && i < parts.size(); ++i) {
    out[i] = parts[i];
    r.fill(field, i);
  }
  if (parts.size() < static_cast<int>(N)) throw TrappedError::subscript();
}

// ---- row makers

KeyRow fixed(const char* key, KeyNeeds needs, Read read, Write write = {}) {
  // Unnumbered rows span only channel 0, the number matchParameterKey gives every fixed key.
  return {QString::fromUtf8(key), false, 0, 0, needs, false, std::move(read), std::move(write)};
}

KeyRow numbered(const char* tail, int last, KeyNeeds needs, Read read, Write write = {}) {
  // Numbered rows take channels 0..last, and keyTaken refuses any number outside that range.
  return {QString::fromUtf8(tail), true, 0, last, needs, false, std::move(read), std::move(write)};
}

KeyRow orderKey(const char* key, Read read) {
  KeyRow row = fixed(key, KeyNeeds::Nothing, std::move(read));
  // Order keys are given no writer, so the mirror file never writes them.
  row.commandLineOnly = true;
  return row;
}

// A value kept as it stands.
KeyRow fixedText(const char* key, KeyNeeds needs, QString ParameterSnapshot::*member, KeyField field) {
  return fixed(
      key, needs,
      [member, field](ParameterRead& r, int, const QString& v) {
        r.values.*member = v;
        r.fill(field);
      },
      [member](const ParameterSnapshot& s, int) { return s.*member; });
}

template <std::size_t N>
KeyRow numberedText(const char* tail, int last, std::array<QString, N> ParameterSnapshot::*member, KeyField field,
                    int offset = 0) {
  return numbered(
      tail, last, KeyNeeds::Nothing,
      [member, field, offset](ParameterRead& r, int n, const QString& v) {
        (r.values.*member)[offset + n] = v;
        // The offset shifts the slot: the full-point AQ rows pass 8, so "3号AQ通道满度的电流值" fills
        // aqCurrent[11] while the zero-point key fills aqCurrent[3].
        r.fill(field, offset + n);
      },
      [member, offset](const ParameterSnapshot& s, int n) { return (s.*member)[offset + n]; });
}

KeyRow portText(const char* tail, QString PortParameters::*member, KeyField field) {
  // Ports 0..2 are accepted, and through PortN only those ports the device has.
  return numbered(
      tail, 2, KeyNeeds::PortN,
      [member, field](ParameterRead& r, int n, const QString& v) {
        r.values.ports[n].*member = v;
        r.fill(field, n);
      },
      [member](const ParameterSnapshot& s, int n) { return s.ports[n].*member; });
}

// A port value under a key without a number: the first port's, whether or
// not the device has ports. The file writes the numbered keys.
KeyRow firstPortText(const char* key, QString PortParameters::*member, KeyField field) {
  // There is no writer, so these keys are read but never written. They fill the same port-0 field
  // as the numbered keys, and whichever comes later in a text wins.
  return fixed(key, KeyNeeds::Nothing, [member, field](ParameterRead& r, int, const QString& v) {
    r.values.ports[0].*member = v;
    r.fill(field, 0);
  });
}

KeyRow aiTable(const char* tail, int last, std::array<int32_t, 16> ParameterSnapshot::*member, KeyField field) {
  return numbered(
      tail, last, KeyNeeds::Nothing,
      [member, field](ParameterRead& r, int n, const QString& v) {
        (r.values.*member)[n] = whole32(v);
        r.fill(field, n);
      },
      [member](const ParameterSnapshot& s, int n) { return QString::number((s.*member)[n]); });
}

// The channel's zero or full point: shown as given, and taken for both
// kinds' tables when it is a number.
KeyRow aiPoint(const char* tail, std::array<QString, 16> ParameterSnapshot::*text,
               std::array<int32_t, 16> ParameterSnapshot::*voltage, std::array<int32_t, 16> ParameterSnapshot::*current,
               KeyField textField, KeyField tablesField) {
  return numbered(
      tail, 15, KeyNeeds::Nothing,
      [=](ParameterRead& r, int n, const QString& v) {
        (r.values.*text)[n] = v;
        r.fill(textField, n);
        (r.values.*current)[n] = (r.values.*voltage)[n] = whole32(v);
        r.fill(tablesField, n);
      },
      [text](const ParameterSnapshot& s, int n) { return (s.*text)[n]; });
}

std::vector<KeyRow> buildRows() {
  using S = ParameterSnapshot;
  using P = PortParameters;
  std::vector<KeyRow> rows = {
      // ---- the order, from the command line only
      orderKey("员工编号", [](ParameterRead& r, int, const QString& v) { r.order.staffNumber = v; r.fill(F::StaffNumber); }),
      orderKey("部门编号",
               [](ParameterRead& r, int, const QString& v) {
                 // Keeps the text of the parsed 16-bit number, not the value as given.
                 r.order.departmentNumber = QString::number(toInt16(strictNumber(v)));
                 r.fill(F::DepartmentNumber);
               }),
      orderKey("Bin文件名称", [](ParameterRead& r, int, const QString& v) { r.order.binFileName = v; r.fill(F::BinFileName); }),
      orderKey("Bin版本号", [](ParameterRead& r, int, const QString& v) { r.order.binVersion = v; r.fill(F::BinVersion); }),
      orderKey("Boot版本号", [](ParameterRead& r, int, const QString& v) { r.order.bootVersion = v; r.fill(F::BootVersion); }),

      // ---- identity
      fixedText("设备序列号", KeyNeeds::Nothing, &S::serialNumber, F::SerialNumber),
      fixedText("硬件版号", KeyNeeds::Nothing, &S::hardwareNumber, F::HardwareNumber),
      fixedText("序列号", KeyNeeds::Nothing, &S::series, F::Series),
      fixedText("版本号", KeyNeeds::Nothing, &S::version, F::Version),
      fixedText("模块地址", KeyNeeds::Nothing, &S::moduleAddress, F::ModuleAddress),
      fixedText("内部版本号", KeyNeeds::Nothing, &S::innerVersion, F::InnerVersion),
      fixedText("硬地址", KeyNeeds::Nothing, &S::hardAddress, F::HardAddress),
      fixedText("DeviceID号", KeyNeeds::Nothing, &S::deviceId, F::DeviceId),
      fixedText("PD_Tag标识", KeyNeeds::Nothing, &S::pdTag, F::PdTag),
      fixed("IP地址", KeyNeeds::Nothing,
            [](ParameterRead& r, int, const QString& v) { splitInto(r, r.values.ip, F::Ip, v, QLatin1Char('.')); }),
      fixed("MAC地址", KeyNeeds::Nothing,
            [](ParameterRead& r, int, const QString& v) { splitInto(r, r.values.mac, F::Mac, v, QLatin1Char('-')); }),
      numberedText("段IP地址", 3, &S::ip, F::Ip),
      numberedText("段MAC地址", 5, &S::mac, F::Mac),

      // ---- serial ports
      portText("号串口检验位", &P::parity, F::PortParity),
      portText("号串口数据位", &P::dataBits, F::PortDataBits),
      portText("号串口停止位", &P::stopBits, F::PortStopBits),
      portText("号串口波特率", &P::baudRate, F::PortBaudRate),
      portText("号串口通讯协议", &P::protocol, F::PortProtocol),
      portText("号串口主从模式", &P::masterSlave, F::PortMasterSlave),
      portText("号串口错误数", &P::errorCount, F::PortErrorCount),
      portText("号串口通讯间隔", &P::commInterval, F::PortCommInterval),
      portText("号串口等待时间", &P::waitTime, F::PortWaitTime),
      portText("号串口数据包间隔", &P::packetInterval, F::PortPacketInterval),
      firstPortText("从设备最大错误次数", &P::errorCount, F::PortErrorCount),
      firstPortText("从设备通讯时间间隔", &P::commInterval, F::PortCommInterval),
      firstPortText("从设备最大等待时间", &P::waitTime, F::PortWaitTime),

      // ---- general settings
      fixedText("电池电压", KeyNeeds::AiChannels, &S::batteryVoltage, F::BatteryVoltage),
      fixedText("STB宽度", KeyNeeds::AiChannels, &S::stbWidth, F::StbWidth),
      fixedText("温度补偿", KeyNeeds::AiChannels, &S::coldJunction, F::ColdJunction),
      fixed(
          "IO保护值", KeyNeeds::Nothing,
          [](ParameterRead& r, int, const QString& v) {
            // Only the exact text "1" gives 1; "01" or "2" gives 0.
            r.values.ioProtection = v == QStringLiteral("1") ? 1 : 0;
            r.fill(F::IoProtection);
          },
          [](const S& s, int) { return QString::number(s.ioProtection); }),
      fixedText("滤波方式", KeyNeeds::AiChannels, &S::adFilter, F::AdFilter),
      fixed(
          "转换速率", KeyNeeds::AiChannels,
          [](ParameterRead& r, int, const QString& v) {
            // Assigning sets the optional even for an empty value, and a set rate is what makes
            // mirrorFileLines write this line.
            r.values.conversionRate = v;
            r.fill(F::ConversionRate);
          },
          [](const S& s, int) { return s.conversionRate.value_or(QString()); }),
      fixedText("DI防抖时间", KeyNeeds::Nothing, &S::diDebounce, F::DiDebounce),
      fixed(
          "生产时间 年月日", KeyNeeds::Nothing,
          [](ParameterRead& r, int, const QString& v) {
            // "2012-3-5" gives 2012, 3 and 5. QDate rejects an impossible date such as
            // "2012-2-30", which is refused as an invalid property value rather than the type
            // mismatch of a malformed text.
            const auto [y, m, d] = dashedNumbers(v);
            const QDate date(y, m, d);
            if (!date.isValid()) throw TrappedError::invalidPropertyValue();
            r.values.productionDate = date;
            r.fill(F::ProductionDate);
          },
          [](const S& s, int) {
            const QDate& d = s.productionDate;
            // Written without leading zeros, so 2012-03-05 becomes "2012-3-5", which dashedNumbers
            // reads back.
            return dashed(d.year(), d.month(), d.day());
          }),
      fixed(
          "生产时间 时分秒", KeyNeeds::Nothing,
          [](ParameterRead& r, int, const QString& v) {
            const auto [h, m, sec] = dashedNumbers(v);
            // QTime accepts hours 0..23 only, so "24-0-0" is refused as an invalid property value.
            const QTime time(h, m, sec);
            if (!time.isValid()) throw TrappedError::invalidPropertyValue();
            r.values.productionTime = time;
            r.fill(F::ProductionTime);
          },
          [](const S& s, int) {
            const QTime& t = s.productionTime;
            return dashed(t.hour(), t.minute(), t.second());
          }),
      fixedText("UDP端口", KeyNeeds::Nothing, &S::udpPort, F::UdpPort),
      fixedText("从设备自恢复扫描控制字", KeyNeeds::Nothing, &S::scanControl, F::ScanControl),
      fixedText("从设备自恢复扫描时间间隔", KeyNeeds::Nothing, &S::scanInterval, F::ScanInterval),

      // ---- AI channels
      numberedText("路AI工程校准值", 15, &S::aiEngineering, F::AiEngineering),
      numberedText("路AI内部校准值", 12, &S::aiInternal, F::AiInternal),
      numbered(
          "路AI实时值", 15, KeyNeeds::Nothing,
          [](ParameterRead& r, int n, const QString& v) {
            r.values.aiLive[n] = v;
            r.fill(F::AiLive, n);
          },
          [](const S& s, int n) { return trimBlanks(s.aiLive[n]).toString(); }),
      aiPoint("路AI通道零点", &S::aiZero, &S::voltageZero, &S::currentZero, F::AiZero, F::AiZeroBothKinds),
      aiPoint("路AI通道满度", &S::aiFull, &S::voltageFull, &S::currentFull, F::AiFull, F::AiFullBothKinds),
      aiTable("路AI通道PT100型零点", 1, &S::voltageZero, F::VoltageZero),
      aiTable("路AI通道0~5V型零点", 12, &S::voltageZero, F::VoltageZero),
      aiTable("路AI通道PT100型满度", 1, &S::voltageFull, F::VoltageFull),
      aiTable("路AI通道0~5V型满度", 12, &S::voltageFull, F::VoltageFull),
      aiTable("路AI通道0~10V型零点", 12, &S::voltageZero, F::VoltageZero),
      aiTable("路AI通道0~10V型满度", 12, &S::voltageFull, F::VoltageFull),
      aiTable("路AI通道0~20mA型零点", 12, &S::currentZero, F::CurrentZero),
      aiTable("路AI通道0~20mA型满度", 12, &S::currentFull, F::CurrentFull),
      fixed(
          "AI零点满度基准值", KeyNeeds::Nothing,
          [](ParameterRead& r, int, const QString& v) {
            r.values.aiZeroFullReference = whole32(v);
            r.fill(F::AiZeroFullReference);
          },
          [](const S& s, int) { return QString::number(s.aiZeroFullReference); }),
      numbered(
          "路AI通道类型", 15, KeyNeeds::Nothing,
          [](ParameterRead& r, int n, const QString& v) {
            // A sensor read from text gets index -1, which matches none of the kinds
            // mixedKindsPresent tests; only its text is taken.
            r.values.sensor[n] = {-1, v};
            r.fill(F::Sensor, n);
          },
          [](const S& s, int n) { return s.sensor[n].text; }),
      numbered(
          "路AI通道是否有效", 15, KeyNeeds::Nothing,
          [](ParameterRead& r, int n, const QString& v) {
            // Anything other than the exact text "Disabled", even an empty value, reads as
            // "Enabled".
            r.values.aiEnabled[n] = v != QStringLiteral("Disabled") ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
            r.fill(F::AiEnabled, n);
          },
          [](const S& s, int n) { return s.aiEnabled[n]; }),
      numberedText("路AI上限报警值", 12, &S::aiUpperAlarm, F::AiUpperAlarm),
      numberedText("路AI下限报警值", 12, &S::aiLowerAlarm, F::AiLowerAlarm),

      // ---- AQ channels
      numberedText("号AQ通道类型", 7, &S::aqType, F::AqType),
      numberedText("号AQ通道零点的电流值", 7, &S::aqCurrent, F::AqCurrent),
      numberedText("号AQ通道满度的电流值", 7, &S::aqCurrent, F::AqCurrent, 8),
      numberedText("号AQ通道零点的电压值", 7, &S::aqVoltage, F::AqVoltage),
      numberedText("号AQ通道满度的电压值", 7, &S::aqVoltage, F::AqVoltage, 8),
      numberedText("号AQ通道工程校准值", 7, &S::aqEngineering, F::AqEngineering),
  };

  // The station's results, of a channel the device has; the file's own
  // spelling and an older one with "AI".
  const auto& tails = mirrorVerifyKeyTails();
  for (int point = 0; point < static_cast<int>(tails.size()); ++point) {
    // Requires the eight verification fields to follow AqVerify0mA in KeyField, in the same order
    // as the tails.
    const auto field = static_cast<KeyField>(static_cast<int>(F::AqVerify0mA) + point);
    Read read = [point, field](ParameterRead& r, int n, const QString& v) {
      r.values.aqVerify[point][n] = v;
      r.fill(field, n);
    };
    // Verification rows need the channel to exist on the device, so "5号AQ通道自动验证DQ低值" is refused on
    // a device whose aqMaxIndex is 4.
    KeyRow own{tails[point], true, 0, 7, KeyNeeds::AqChannelN, false, read,
               [point](const S& s, int n) { return s.aqVerify[point][n]; }};
    QString aiSpelling = tails[point];
    aiSpelling.replace(QStringLiteral("AQ"), QStringLiteral("AI"));
    rows.push_back(std::move(own));
    // The older "AI" spelling shares the reader but has no writer, so it is read and never written
    // back.
    rows.push_back({aiSpelling, true, 0, 7, KeyNeeds::AqChannelN, false, read, {}});
  }
  return rows;
}

struct KeyTable {
  // rows is declared before the hashes and does not change after construction, so the row pointers
  // the hashes hold stay valid.
  std::vector<KeyRow> rows = buildRows();
  QHash<QString, const KeyRow*> fixedKeys, numberedTails;

  KeyTable() {
    // A duplicate key would replace the earlier row in its hash, so the later row is the one
    // found.
    for (const KeyRow& row : rows) (row.numbered ? numberedTails : fixedKeys).insert(row.key, &row);
  }
};

const KeyTable& table() {
  // Built once, on first use, and shared by every lookup.
  static const KeyTable t;
  return t;
}

// "12路AI实时值" -> {12, "路AI实时值"}: decimal digits without sign or
// leading zero, then a tail. Anything else is no numbered key.
struct NumberedKey {
  int n;
  QString tail;
};

std::optional<NumberedKey> parseNumberedKey(const QString& key) {
  qsizetype digits = 0;
  while (digits < key.size() && key[digits] >= QLatin1Char('0') && key[digits] <= QLatin1Char('9')) ++digits;
  // Keys with no digits, with nothing but digits, or with three or more digits are not numbered
  // keys, so channel numbers stop at 99.
  if (digits == 0 || digits == key.size() || digits > 2) return std::nullopt;
  // "05路AI实时值" is refused for its leading zero, while "0路AI实时值" is channel 0.
  if (digits > 1 && key[0] == QLatin1Char('0')) return std::nullopt;
  return NumberedKey{key.first(digits).toInt(), key.sliced(digits)};
}

}  // namespace

KeyMatch matchParameterKey(const QString& key) {
  const KeyTable& t = table();
  // A fixed key is tried first, so a key that could also read as a number plus a tail goes to its
  // fixed row with channel 0.
  if (const auto row = t.fixedKeys.constFind(key); row != t.fixedKeys.constEnd()) return {*row, 0};
  const std::optional<NumberedKey> numberedKey = parseNumberedKey(key);
  // An empty KeyMatch has no row, and keyTaken refuses it.
  if (!numberedKey) return {};
  if (const auto row = t.numberedTails.constFind(numberedKey->tail); row != t.numberedTails.constEnd())
    return {*row, numberedKey->n};
  return {};
}

const KeyRow& parameterKeyRow(const QString& keyOrTail) {
  const KeyTable& t = table();
  if (const auto row = t.fixedKeys.constFind(keyOrTail); row != t.fixedKeys.constEnd()) return **row;
  // Callers must pass a key or tail the table holds, as mirrorFileLines does.
  return *t.numberedTails.value(keyOrTail);
}

bool keyTaken(const KeyMatch& match, const KeyDevice& device) {
  // Out-of-range numbers are refused before the device is consulted; "13路AI内部校准值" is past that
  // row's last channel of 12.
  if (!match.row || match.n < match.row->first || match.n > match.row->last) return false;
  switch (match.row->needs) {
    case KeyNeeds::Nothing: return true;
    // With serialPortCount 2, only ports 0 and 1 are taken.
    case KeyNeeds::PortN: return device.serialPortCount > match.n;
    // AiChannels rows need the device to have some AI channel, whatever the number.
    case KeyNeeds::AiChannels: return device.aiMaxIndex >= 0;
    case KeyNeeds::AqChannelN: return match.n <= device.aqMaxIndex;
  }
  // Reached only with a needs value outside the four cases.
  return false;
}

ParameterRead readParameterKey(const KeyMatch& match, const QString& value) {
  ParameterRead read;
  try {
    // match must hold a row, which a true result from keyTaken guarantees.
    match.row->read(read, match.n, value);
  } catch (const TrappedError& refused) {
    // Values the reader stored and marked before throwing stay in the returned read next to the
    // refusal, as with a short IP address.
    read.refusal = refused;
  }
  return read;
}

}  // namespace qlnf

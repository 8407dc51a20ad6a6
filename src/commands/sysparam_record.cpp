/*
 * Builds the system-parameter write records: the 60-byte serial record, the 84-byte network block,
 * and the long record used as a 232-byte network block or a 213-byte serial payload. Each public
 * builder wraps SysInfo and the configuration in a Device, then calls build with a size and a fill
 * step. build zero-fills the buffer and runs the fill under trapErrors, which labels any failure
 * with the builder's name. Fill steps write fields at fixed offsets through Writer, taking most
 * values from DeviceSystemInfo and the port counters, MAC, calibration, alarm and ID fields from
 * window texts. Bad operator input ends a build either with a thrown Refused, which becomes a
 * message for the operator, or with a trapped error.
 */
#include "commands/sysparam_record.h"

#include <algorithm>
#include <cmath>

#include "commands/ai_channels.h"
#include "commands/identity_records.h"
#include "common/bytes.h"
#include "common/device_configuration.h"
#include "common/device_system_info.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"

namespace qlnf {

namespace {

// Ends a build with a message to the operator (no error-log line).
struct Refused {
  // focusMacBox stays -1 unless a MAC box is at fault, in which case it holds that box's index.
  OperatorMessage message;
  int focusMacBox = -1;
};

// The port counters of ports 2 and 3 come from their boxes: error count
// 0..255, interval and wait time unsigned 16-bit, as the device reports them.
uint8_t boxByte(const QString& text) { return toByte(strictNumber(text)); }
uint16_t boxWord(const QString& text) { return toUInt16(strictNumber(text)); }

// Writes the record's fields at their offsets.
struct Writer {
  QByteArray& b;
  void byte(int p, uint8_t v) { put8(b, p, v); }
  void word(int p, uint16_t v) { put16(b, p, v); }
  // The cast keeps the bit pattern, so a negative serial number goes out as its two's-complement
  // 32 bits.
  void int32(int p, int32_t v) { put32(b, p, static_cast<uint32_t>(v)); }
  void bytes(int p, const QByteArray& v) { putBytes(b, p, v); }
};

void writeProductionTime(Writer& w, int at, const DeviceSystemInfo& info) {
  // Occupies at..at+6; at 19 this ends at 25, just before the master/slave bytes at 26.
  w.word(at, info.ProductionTime.Year);
  w.byte(at + 2, info.ProductionTime.Month);
  w.byte(at + 3, info.ProductionTime.Day);
  w.byte(at + 4, info.ProductionTime.Hour);
  w.byte(at + 5, info.ProductionTime.Minute);
  w.byte(at + 6, info.ProductionTime.Second);
}

void writeIp(Writer& w, const DeviceSystemInfo& info) {
  for (int k = 0; k < 4; ++k) w.byte(4 + k, info.IpAddress[k]);
}

// Enable bits of channels first..first+7; with `channelSetOnly` a channel
// counts only when it takes part in the channel set.
// Inputs of a build besides the window.
struct Device {
  // Held by reference, so both must outlive the build. ioProtection keeps 0 for the network
  // builders, which never write it.
  const DeviceSystemInfo& info;
  const DeviceConfiguration& config;
  int16_t ioProtection = 0;
};

// Example: with first = 8 and only channels 9 and 11 enabled (and in the set when that is
// required), bits 1 and 3 are set, giving 0x0A.
uint8_t enableBits(const Device& d, int first, bool channelSetOnly) {
  uint8_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    const int ch = first + i;
    if (d.info.ChannelEnable[ch] != 0 && (!channelSetOnly || d.config.inChannelSet(ch)))
      bits |= static_cast<uint8_t>(1 << i);
  }
  return bits;
}

void fillSerialRecord(Writer& w, const SysParamWindow& win, const Device& d) {
  const DeviceSystemInfo& info = d.info;
  w.int32(0, info.SerialNumber);
  writeIp(w, info);
  w.byte(8, info.ModuleAddress);
  w.word(9, info.PortConfig[0]);
  w.word(11, info.PortConfig[1]);
  w.byte(13, info.AdFilterRate);
  w.word(14, info.DiDebounce);
  // The signed value is written as its raw 16 bits.
  w.word(16, static_cast<uint16_t>(d.ioProtection));
  w.byte(18, info.ColdJunction);
  writeProductionTime(w, 19, info);
  w.byte(26, info.MasterSlave[0]);
  w.byte(27, info.MasterSlave[1]);
  // The serial record ignores the channel set and takes the enable flags of all 16 channels, in
  // adjacent bytes 28 and 29. Byte 30 keeps its zero fill.
  w.byte(28, enableBits(d, 0, false));
  w.byte(29, enableBits(d, 8, false));
  w.word(31, info.UdpPort);
  w.word(33, info.CpuType);
  w.byte(35, info.Port1ErrorCount);
  w.word(36, info.Port1Interval);
  w.word(38, info.Port1WaitTime);
  w.word(40, info.ScanControl);
  w.word(42, info.ScanInterval);
  w.byte(44, info.PacketInterval[0]);
  w.byte(45, info.PacketInterval[1]);
  // Port 2's counters come from the window boxes, not from SysInfo.
  w.byte(46, boxByte(win.txtSubErr[1]));
  w.word(47, boxWord(win.txtSubcommIntv[1]));
  w.word(49, boxWord(win.txtSubWaitTime[1]));
  // With fewer than three ports, bytes 51..59 keep their zero fill.
  if (info.SerialPortCount == 3) {
    w.word(51, info.PortConfig[2]);
    w.byte(53, info.MasterSlave[2]);
    w.byte(54, info.PacketInterval[2]);
    w.byte(55, boxByte(win.txtSubErr[2]));
    w.word(56, boxWord(win.txtSubcommIntv[2]));
    w.word(58, boxWord(win.txtSubWaitTime[2]));
  }
}

// Bytes 0..51, shared by the short and the long network record.
void fillNetworkHead(Writer& w, const SysParamWindow& win, const Device& d) {
  const DeviceSystemInfo& info = d.info;
  // A negative AiMaxIndex means the device has no AI. ParamWord and both enable bytes then go out
  // as 0.
  const bool hasAi = d.config.AiMaxIndex >= 0;
  w.int32(0, info.SerialNumber);
  writeIp(w, info);
  w.byte(8, info.ModuleAddress);
  w.word(9, info.PortConfig[0]);
  w.word(11, info.PortConfig[1]);
  w.byte(13, info.AdFilterRate);
  w.word(14, info.DiDebounce);
  w.word(16, hasAi ? info.ParamWord : 0);
  w.byte(18, info.ColdJunction);
  writeProductionTime(w, 19, info);
  w.byte(26, info.MasterSlave[0]);
  w.byte(27, info.MasterSlave[1]);
  // The network head puts the low enable byte at 28 but the high one at 44, unlike the adjacent
  // pair in the serial record.
  w.byte(28, hasAi ? enableBits(d, 0, true) : 0);
  w.word(29, info.UdpPort);
  w.word(31, info.CpuType);
  w.byte(33, info.Port1ErrorCount);
  w.word(34, info.Port1Interval);
  w.word(36, info.Port1WaitTime);
  w.word(38, info.ScanControl);
  w.word(40, info.ScanInterval);
  w.byte(42, info.PacketInterval[0]);
  w.byte(43, info.PacketInterval[1]);
  w.byte(44, hasAi ? enableBits(d, 8, true) : 0);
  // These two fixed bytes are written on every build, and the long tail repeats the same pair at
  // 52..53.
  w.byte(45, 0x55);
  w.byte(46, 0xAA);
  w.byte(47, boxByte(win.txtSubErr[1]));
  w.word(48, boxWord(win.txtSubcommIntv[1]));
  w.word(50, boxWord(win.txtSubWaitTime[1]));
}

// Any non-hex character refuses box k before the empty check runs. Digits then accumulate in base
// 16, and the value is checked after each one: "01F" gives 31, while "100" passes 0xFF on its last
// digit and overflows.
uint8_t macByte(const QString& text, int k) {
  for (const QChar c : text) {
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (!hex) throw Refused{{applicationTitle(), QString::number(k) + QStringLiteral("号地址书写错误"), MsgIcon::None}, k};
  }
  if (text.isEmpty()) throw TrappedError::typeMismatch();
  uint32_t v = 0;
  for (const QChar c : text) {
    v = v * 16 + static_cast<uint32_t>(QString(c).toUInt(nullptr, 16));
    if (v > 0xFF) throw TrappedError::overflow();
  }
  return static_cast<uint8_t>(v);
}

// A non-numeric text is refused first. The value is then rounded half-to-even before the range
// test, so "32767.5" becomes 32768 and is refused as out of range.
int16_t calibrationValue(const QString& text) {
  const OperatorMessage wrong{QStringLiteral("提示"), QStringLiteral("工程校准值错误!"), MsgIcon::Warning};
  const OperatorMessage outOfRange{QStringLiteral("提示"), QStringLiteral("工程校准值超出范围!"), MsgIcon::Warning};
  if (!isNumeric(text)) throw Refused{wrong};
  const double v = roundHalfEven(strictNumber(text));
  if (!(v >= -32768 && v <= 32767)) throw Refused{outOfRange};
  return static_cast<int16_t>(v);
}

// Alarm limits take the leading number of their box; a value that does not
// fit the signed 16-bit field is refused, never wrapped.
int16_t alarmLimit(const QString& text, const QString& field) {
  double v = 0;
  try {
    // The rounding is half-to-even, so 12.5 gives 12 and 13.5 gives 14.
    v = roundHalfEven(leadingNumber(text));
  } catch (const TrappedError&) {
    // A failed conversion becomes infinity, which fails the range test, so the box is refused
    // rather than written as 0.
    v = INFINITY;
  }
  if (!(v >= -32768 && v <= 32767)) throw Refused{fieldRefusal(field, QStringLiteral("-32768～32767"))};
  return static_cast<int16_t>(v);
}

// The upper limits of channels 0..7 fill 117..132 and the lower limits fill 133..148, ending just
// before the device ID at 149. Later channels are validated, and may be refused, but are not
// written.
void writeAlarmLimits(Writer& w, const SysParamWindow& win, int i) {
  const int16_t up = alarmLimit(win.txt_AIUp[i], QStringLiteral("%1路AI报警上限").arg(i));
  if (i <= 7) w.word(117 + 2 * i, static_cast<uint16_t>(up));
  const int16_t down = alarmLimit(win.txt_AIDown[i], QStringLiteral("%1路AI报警下限").arg(i));
  if (i <= 7) w.word(133 + 2 * i, static_cast<uint16_t>(down));
}

// The long record from byte 52 on; `serialForm` takes the alarm limits in a
// pass of its own over channels 0..AiMaxIndex and rewrites the device ID box.
void fillLongTail(Writer& w, const SysParamWindow& win, const Device& d, bool serialForm, RecordBuild& r) {
  const DeviceSystemInfo& info = d.info;
  const DeviceConfiguration& config = d.config;
  w.byte(52, 0x55);
  w.byte(53, 0xAA);
  // MAC box k fills byte 54+k. Boxes are checked in order, so a refusal at box k leaves boxes
  // 0..k-1 already written.
  for (int k = 0; k < 6; ++k) w.byte(54 + k, macByte(win.txt_MAC[k], k));

  if (config.AiMaxIndex >= 0) {
    // The record has room for sensor types and calibration values of
    // channels 0..10 and alarm limits of channels 0..7; later channels are
    // checked like the others but not written over the following fields.
    for (const int i : channelsInSet(config, 0, kAiChannels - 1)) {
      if (i <= 10) w.byte(60 + i, info.SensorTypes[i]);
      const int16_t cal = calibrationValue(win.prjTxt[i]);
      if (i <= 10) w.word(71 + 2 * i, static_cast<uint16_t>(cal));
      // The network form checks each channel's alarm limits in the same pass as its calibration.
      if (!serialForm && longRecordSendsAlarmLimits(config, i)) writeAlarmLimits(w, win, i);
    }
    // The serial form takes channels 0..min(AiMaxIndex,12) whether or not they are in the set, and
    // only after every calibration has passed.
    if (serialForm)
      for (int i = 0; i <= std::min<int>(config.AiMaxIndex, 12); ++i) writeAlarmLimits(w, win, i);
  }

  if (config.AqMaxIndex >= 0) {
    // AQ channel ch writes its type at 93+ch and its SysInfo calibration at 101+2ch, so channel 7
    // ends at 116, before the alarm limits at 117.
    for (int ch = 0; ch <= std::min<int>(config.AqMaxIndex, 7); ++ch) {
      const int type = win.ComboType2[ch];
      if (type < 0 || type > 255) throw TrappedError::overflow();  // a type list without selection
      w.byte(93 + ch, static_cast<uint8_t>(type));
      w.word(101 + 2 * ch, static_cast<uint16_t>(info.AqCalibration[ch]));
    }
  }

  w.bytes(149, DeviceIdField(win.txtDevID, false));
  // The new text is sixteen '0' characters followed by characters 16..31 of the current box.
  if (serialForm) r.newDevIdText = QString(16, u'0') + win.txtDevID.mid(16, 16);

  // The PD tag may not pass its 32 bytes; the record fills it with 0x1F.
  w.bytes(181, PdTagField(win.txtPD_Tag, '\x1F'));
}

template <typename Fill>
RecordBuild build(int size, const char* procedure, Fill fill) {
  RecordBuild r;
  // The buffer is zero-filled, so every offset the fill step skips (gaps, an absent port 3,
  // sections of a device without AI or AQ) goes out as 0.
  r.bytes = QByteArray(size, '\0');
  try {
    r.complete = trapErrors(QString::fromLatin1(procedure) + QStringLiteral("(Form1)"), [&] { fill(r); });
  } catch (const Refused& refused) {
    r.message = refused.message;
    r.focusMacBox = refused.focusMacBox;
  }
  return r;
}

}  // namespace

RecordBuild SetSysInfoCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                           const DeviceConfiguration& config, int16_t ioProtection) {
  const Device d{info, config, ioProtection};
  return build(kSerialRecordSize, "SetSysInfo", [&](RecordBuild& r) {
    Writer w{r.bytes};
    fillSerialRecord(w, window, d);
  });
}

RecordBuild StoreSysInfoCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                             const DeviceConfiguration& config) {
  const Device d{info, config};
  // fillNetworkHead writes only bytes 0..51, so bytes 52..83 of the block stay zero.
  return build(84, "StoreSysInfo", [&](RecordBuild& r) {
    Writer w{r.bytes};
    fillNetworkHead(w, window, d);
  });
}

RecordBuild StoreSysInfoFixCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                                const DeviceConfiguration& config) {
  const Device d{info, config};
  // The tail ends with the 32-byte PD tag at 181..212, so bytes 213..231 of the 232-byte block
  // stay zero.
  return build(232, "StoreSysInfoFix", [&](RecordBuild& r) {
    Writer w{r.bytes};
    fillNetworkHead(w, window, d);
    fillLongTail(w, window, d, false, r);
  });
}

RecordBuild SetSysInfoFixCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                              const DeviceConfiguration& config) {
  const Device d{info, config};
  // This uses the same head and tail as the network long form. Only serialForm differs: it changes
  // the alarm-limit pass and sets the rewritten device ID text.
  return build(kSerialLongRecordSize, "SetSysInfoFix", [&](RecordBuild& r) {
    Writer w{r.bytes};
    fillNetworkHead(w, window, d);
    fillLongTail(w, window, d, true, r);
  });
}

bool longRecordSendsAlarmLimits(const DeviceConfiguration& config, int channel) {
  // Channels 13 and above are excluded even when they are in the set.
  return channel <= 12 && config.inChannelSet(channel);
}

bool UsesLongSystemParameterRecord(const DeviceSystemInfo& info) {
  const uint16_t fw = info.FirmwareVersion;
  // Example: firmware 0x1200 selects the long record, while 0x2000 through 0x2553 selects the
  // short one unless the device type is 0x1D or 0x21.
  return info.DeviceTypeCode == 0x1D || info.DeviceTypeCode == 0x21 || fw > 0x2553 || (fw > 0x1106 && fw < 0x2000);
}

}  // namespace qlnf

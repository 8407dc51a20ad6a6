/*
 * Decodes the cyclic poll's replies: AI measurements, the I/O state, and the choice of what to
 * read next. Serial measurement replies store all 16 channels in the shared tables, but show only
 * the channels of the set. Network replies store and show only the set, and length-check up to the
 * highest channel of the set. The I/O decoders update the DI, DQ, DO and AQ tables and the
 * record's hardware address. They also build the button list, with outputs numbered first and
 * inputs after them. CircularRead alternates a measurement read with the I/O read through a toggle
 * that the caller keeps.
 */
#include "commands/ai_measurement.h"

#include <algorithm>

#include "commands/ai_channels.h"
#include "common/ai_tables.h"
#include "common/bytes.h"
#include "common/device_record.h"
#include "common/io_tables.h"
#include "common/numbers.h"
#include "common/vberror.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

// The record reaches the battery byte at p + 61.
constexpr qsizetype kIoRecordSize = 62;
constexpr uint8_t kSkipsSecondDiByte = 0x2F;  // device type whose second DI byte carries no inputs

// Element i of a state table; an index beyond it raises subscript().
template <class T, size_t N>
T& entry(std::array<T, N>& table, int i) {
  if (i < 0 || static_cast<size_t>(i) >= N) throw TrappedError::subscript();
  return table[static_cast<size_t>(i)];
}

bool bitOf(const QByteArray& bytes, qsizetype byteOffset, int bit) { return (u8(bytes, byteOffset) >> bit) & 1; }

// The mean of 3000 - T over the channels shown, or "Error" when one lies
// outside 2000..4000.
QString temperatureSummary(const AiTables& tables, const std::vector<int>& channels) {
  int32_t sum = 0;
  bool outside = false;
  for (const int i : channels) {
    const int16_t t = tables.Temperatures[static_cast<size_t>(i)];
    // An out-of-range channel still adds to the sum, but the result becomes "Error" once any
    // channel is outside 2000..4000.
    if (t > 4000 || t < 2000) outside = true;
    sum += 3000 - t;
  }
  if (outside) return QStringLiteral("Error");
  // With T values 2950 and 3010 the sum is 50 + (-10) = 40 and the mean is 20; an empty set gives
  // "0".
  const double mean = channels.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(channels.size());
  return QString::number(static_cast<int64_t>(roundHalfEven(mean)));
}

// The live boxes of the channels of the set, from a table.
template <class T, class Text>
AiLiveValues liveTexts(const std::array<T, 16>& table, const std::vector<int>& channels, Text text) {
  AiLiveValues shown;
  // Channels outside the set keep an empty entry, so their boxes are left untouched.
  for (const int i : channels) shown.ChnlDis[static_cast<size_t>(i)] = text(table[static_cast<size_t>(i)]);
  return shown;
}

QString decimal(int64_t v) { return QString::number(v); }
QString voltageText(float v) { return numTextSingle(v); }

// Network replies: the channels of the set, `width` bytes each from byte 12.
template <class T, class Read>
std::vector<int> takeNetChannels(const QByteArray& datagram, const DeviceConfiguration& config,
                                 std::array<T, 16>& table, int width, Read read) {
  const std::vector<int> channels = channelsInSet(config, 0, kAiChannels - 1);
  if (channels.empty()) return channels;
  // Each channel's field ends at width·(i + 1); for 4-byte values with channel 10 as the highest,
  // the datagram must reach byte 12 + 44.
  requireBytes(datagram, kNetworkDataAt + width * (channels.back() + 1));
  for (const int i : channels) table[static_cast<size_t>(i)] = read(datagram, kNetworkDataAt + width * i);
  return channels;
}

bool reportsBattery(const DeviceSystemInfo& s) {
  // The version is compared as signed 16 bits, so a value with the top bit set is negative and
  // fails the >= test.
  const auto version = static_cast<int16_t>(s.FirmwareVersion);
  return s.DeviceTypeCode == 0x1D || s.DeviceTypeCode == 0x21 || version >= 0x3238 || version == 0x2604;
}

}  // namespace

AiLiveValues takeSerialAdCodes(const QByteArray& frame, AiTables& tables, const DeviceConfiguration& config) {
  requireBytes(frame, kSerialPayloadAt + 64);
  // All 16 channels are stored, whatever the set holds; only the display below is limited to the
  // set.
  for (int i = 0; i < kAiChannels; ++i) tables.AdCodes[static_cast<size_t>(i)] = i32(frame, kSerialPayloadAt + 4 * i);
  return liveTexts(tables.AdCodes, channelsInSet(config, 0, kAiChannels - 1), decimal);
}

AiLiveValues takeSerialTemperatures(const QByteArray& frame, AiTables& tables, const DeviceConfiguration& config) {
  requireBytes(frame, kSerialPayloadAt + 32);
  for (int i = 0; i < kAiChannels; ++i)
    tables.Temperatures[static_cast<size_t>(i)] = i16(frame, kSerialPayloadAt + 2 * i);
  const std::vector<int> channels = channelsInSet(config, 0, kAiChannels - 1);
  AiLiveValues shown = liveTexts(tables.Temperatures, channels, decimal);
  shown.Text_Average = temperatureSummary(tables, channels);
  return shown;
}

AiLiveValues takeSerialVoltages(const QByteArray& frame, AiTables& tables, const DeviceConfiguration& config) {
  requireBytes(frame, kSerialPayloadAt + 64);
  for (int i = 0; i < kAiChannels; ++i) tables.Voltages[static_cast<size_t>(i)] = f32(frame, kSerialPayloadAt + 4 * i);
  return liveTexts(tables.Voltages, channelsInSet(config, 0, kAiChannels - 1), voltageText);
}

AiLiveValues takeNetAdCodes(const QByteArray& datagram, AiTables& tables, const DeviceConfiguration& config) {
  const auto channels = takeNetChannels(datagram, config, tables.AdCodes, 4, i32);
  return liveTexts(tables.AdCodes, channels, decimal);
}

AiLiveValues takeNetTemperatures(const QByteArray& datagram, AiTables& tables, const DeviceConfiguration& config) {
  const auto channels = takeNetChannels(datagram, config, tables.Temperatures, 2, i16);
  return liveTexts(tables.Temperatures, channels, decimal);
}

AiLiveValues takeNetVoltages(const QByteArray& datagram, AiTables& tables, const DeviceConfiguration& config) {
  const auto channels = takeNetChannels(datagram, config, tables.Voltages, 4, f32);
  return liveTexts(tables.Voltages, channels, voltageText);
}

QString aqValueText(int16_t thousandths) { return numText(thousandths / 1000.0); }
QString batteryText(uint8_t tenths) { return numText(tenths / 10.0); }

void takeSerialIoState(const QByteArray& frame, IoTables& io, DeviceRecord& d, IoStateDisplay& shown,
                       bool outputWriteQueued) {
  requireBytes(frame, kSerialPayloadAt + kIoRecordSize);
  const qsizetype p = kSerialPayloadAt;
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 8; ++j) {
      const uint8_t on = bitOf(frame, p + 6 + k, j);
      io.DqStates[static_cast<size_t>(8 * k + j)] = on;
      // While a write is queued, DoStates keeps the operator's clicks; DqStates and the button
      // colours still follow the device.
      if (!outputWriteQueued) io.DoStates[static_cast<size_t>(8 * k + j)] = on;
      // The network write table is refreshed from the device even while a write is queued.
      io.NetDoWriteStates[static_cast<size_t>(8 * k + j)] = on;
    }
  for (int k = 0; k <= d.DqMaxIndex; ++k) shown.ComdIO.push_back({k, entry(io.DqStates, k) != 0});

  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 8; ++j) io.DiStates[static_cast<size_t>(8 * k + j)] = bitOf(frame, p + k, j);
  // Input buttons follow the outputs: with DqMaxIndex 7, input 0 is button 8; with no outputs,
  // inputs start at button 0.
  const int firstDiButton = d.DqMaxIndex < 0 ? 0 : d.DqMaxIndex + 1;
  if (d.SysInfo.DeviceTypeCode == kSkipsSecondDiByte) {
    for (int i = 0; i <= 7; ++i) shown.ComdIO.push_back({firstDiButton + i, entry(io.DiStates, i) != 0});
    // Input 8 reads DiStates[16], which is bit 0 of byte p + 2, so the record's byte p + 1 is
    // skipped for this device type.
    for (int i = 8; i <= d.DiMaxIndex; ++i) shown.ComdIO.push_back({firstDiButton + i, entry(io.DiStates, i + 8) != 0});
  } else {
    for (int i = 0; i <= d.DiMaxIndex; ++i) shown.ComdIO.push_back({firstDiButton + i, entry(io.DiStates, i) != 0});
  }

  if (d.AqMaxIndex >= 0) {
    // All 16 AQ values (p+12..p+43) are stored, but only channels 0..AqMaxIndex get a box; entry()
    // raises if AqMaxIndex goes past the table.
    for (int i = 0; i < 16; ++i) io.AqValues[static_cast<size_t>(i)] = i16(frame, p + 12 + 2 * i);
    for (int i = 0; i <= d.AqMaxIndex; ++i) shown.txtAQ.push_back(aqValueText(entry(io.AqValues, i)));
    shown.enableSetAO = true;
  }
  d.SysInfo.HardwareAddress = u8(frame, p + 60);
  shown.txt_HardAddr = QString::number(d.SysInfo.HardwareAddress);
  shown.txtCellPressure = batteryText(u8(frame, p + 61));
}

IoStateDisplay takeNetIoState(const QByteArray& datagram, IoTables& io, DeviceRecord& d, bool outputWriteQueued) {
  const bool battery = reportsBattery(d.SysInfo);
  const int lastAq = std::min<int>(d.AqMaxIndex, 7);
  // Outputs here are capped at 8, so the AQ part ends at p + 18 at most, which is always below the
  // 19 or 20 bytes the address and battery need.
  requireBytes(datagram, kNetworkDataAt + std::max(battery ? 20 : 19, 2 + 2 * (lastAq + 1)));
  const qsizetype p = kNetworkDataAt;
  IoStateDisplay shown;
  const int firstDiButton = d.DqMaxIndex < 0 ? 0 : d.DqMaxIndex + 1;
  // Inputs are painted before outputs here, the reverse of the serial order, and inputs from 8 on
  // keep their stored state.
  for (int i = 0; i <= std::min<int>(d.DiMaxIndex, 7); ++i) {
    io.DiStates[static_cast<size_t>(i)] = bitOf(datagram, p, i);
    shown.ComdIO.push_back({firstDiButton + i, io.DiStates[static_cast<size_t>(i)] != 0});
  }
  for (int k = 0; k <= std::min<int>(d.DqMaxIndex, 7); ++k) {
    const uint8_t on = bitOf(datagram, p + 1, k);
    io.DqStates[static_cast<size_t>(k)] = on;
    if (!outputWriteQueued) io.DoStates[static_cast<size_t>(k)] = on;
    // Output buttons from this reply are also enabled; input buttons are left as they are.
    shown.ComdIO.push_back({k, on != 0, true});
  }
  if (d.AqMaxIndex >= 0) {
    for (int i = 0; i <= lastAq; ++i) shown.txtAQ.push_back(aqValueText(i16(datagram, p + 2 + 2 * i)));
    shown.enableSetAO = true;
  }
  d.SysInfo.HardwareAddress = u8(datagram, p + 18);
  shown.txt_HardAddr = QString::number(d.SysInfo.HardwareAddress);
  // On devices that do not report the battery, the box is set to an empty text rather than left
  // unchanged.
  shown.txtCellPressure = battery ? batteryText(u8(datagram, p + 19)) : QString();
  return shown;
}

std::optional<int32_t> CircularRead(int16_t& toggle, const DeviceConfiguration& config, uint8_t measurementKind) {
  // Without AI channels there is no measurement to alternate with; the I/O
  // state alone keeps the device polled.
  if (config.AiMaxIndex < 0) return 13;
  // The toggle flips before the switch, so an unknown measurement kind returns no read now, and
  // the next call still returns the I/O read 13.
  if (toggle == 0) {
    toggle = 1;
    switch (measurementKind) {
      case 0: return 9;
      case 1: return 8;
      case 2: return 12;
      default: return std::nullopt;
    }
  }
  toggle = 0;
  return 13;
}

}  // namespace qlnf

/*
 * Packs and unpacks the AI channels' zero and full points, their sensor-type codes and the
 * mixed-type zero/full record. Point decoders read one 32-bit value per channel of the set, at 4 ×
 * channel from a base offset, after one length check. Point writers parse each box and pass the
 * value through filePoint before putting it in the payload. storePoints also goes through
 * filePoint for decoded replies, so reads and writes update ZeroPoints/FullPoints and the voltage
 * or current tables the same way.
 */
#include "commands/ai_points.h"

#include "commands/ai_channels.h"
#include "common/ai_tables.h"
#include "common/bytes.h"
#include "common/device_record.h"
#include "common/numbers.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {


AiPointValues decodePoints(const QByteArray& bytes, qsizetype base, PointKind kind,
                           const DeviceConfiguration& config) {
  AiPointValues points;
  points.kind = kind;
  const std::vector<int> channels = channelsInSet(config, 0, kAiChannels - 1);
  if (channels.empty()) return points;
  // The check uses the last channel the set lists, e.g. channel 10 needs base + 44 bytes, and runs
  // before any read, so a short record raises with nothing taken.
  requireBytes(bytes, base + 4 * channels.back() + 4);
  for (const int i : channels) points.values[static_cast<size_t>(i)] = i32(bytes, base + 4 * i);
  return points;
}

// Converts and stores the boxes of the set up to `lastChannel` into `payload`.
void fillPoints(QByteArray& payload, PointKind kind, const AiPointBoxes& boxes, AiTables& tables,
                const DeviceRecord& record, int lastChannel) {
  // Each value is filed before it is put. A box that fails to parse raises mid-loop, so the
  // channels before it are already filed in the tables.
  const auto& texts = kind == PointKind::Zero ? boxes.zero : boxes.full;
  // Channels of the set above lastChannel are skipped, e.g. 11..15 when lastChannel is 10.
  for (const int i : channelsInSet(record, 0, lastChannel)) {
    const int32_t value = toInt32(strictDecimal(texts[static_cast<size_t>(i)]));
    filePoint(tables, record, kind, i, value);
    put32(payload, 4 * i, static_cast<uint32_t>(value));
  }
}

}  // namespace

// ZeroPoints/FullPoints and SensorTypes are reached with at(), which throws for a channel outside
// their range. The group tables are indexed only after that.
void filePoint(AiTables& tables, const DeviceRecord& record, PointKind kind, int channel, int32_t value) {
  const auto i = static_cast<size_t>(channel);
  const bool zero = kind == PointKind::Zero;
  (zero ? tables.ZeroPoints : tables.FullPoints).at(i) = value;
  switch (sensorGroup(record.SysInfo.SensorTypes.at(i))) {
    case SensorGroup::Voltage:
      (zero ? tables.VoltageZero : tables.VoltageFull)[i] = value;
      break;
    case SensorGroup::Current:
      (zero ? tables.CurrentZero : tables.CurrentFull)[i] = value;
      break;
    // A channel whose sensor type has no group updates only ZeroPoints or FullPoints.
    case SensorGroup::None:
      break;
  }
}

void storePoints(AiTables& tables, const DeviceRecord& record, const AiPointValues& points) {
  // Empty entries, the channels outside the set when decoded, are left untouched.
  for (int i = 0; i < kAiChannels; ++i)
    if (const auto& v = points.values[static_cast<size_t>(i)]) filePoint(tables, record, points.kind, i, *v);
}

AiPointValues decodeSerialPoints(const QByteArray& frame, PointKind kind, const DeviceConfiguration& config) {
  return decodePoints(frame, kSerialPayloadAt, kind, config);
}

AiPointValues decodeNetPoints(const QByteArray& datagram, PointKind kind, const DeviceConfiguration& config) {
  return decodePoints(datagram, kNetworkDataAt, kind, config);
}

SerialRequest pointWriteRequest(PointKind kind, const AiPointBoxes& boxes, AiTables& tables,
                                const DeviceRecord& record) {
  // 16 channels × 4 bytes. Channels outside the set stay zero.
  QByteArray payload(64, '\0');
  fillPoints(payload, kind, boxes, tables, record, kAiChannels - 1);
  // Code 6 for zero points, 7 for full, with a reply length of 71.
  return {static_cast<uint8_t>(kind == PointKind::Zero ? 6 : 7), payload, 71};
}

QByteArray pointWriteBlock(PointKind kind, const AiPointBoxes& boxes, AiTables& tables, const DeviceRecord& record) {
  // 4 × (10 + 1) = 44 bytes.
  QByteArray block(4 * (kLastNetPointChannel + 1), '\0');
  fillPoints(block, kind, boxes, tables, record, kLastNetPointChannel);
  return block;
}

QString pointWriteReplyText(PointKind kind, const DeviceConfiguration& config) {
  const QString text = kind == PointKind::Zero ? QStringLiteral("写零点数据成功") : QStringLiteral("写满度数据成功");
  // Names the channels of the set from 11 to 15, which the block leaves out.
  return withChannelsLeftOut(text, channelsLeftOut(config, kLastNetPointChannel, kAiChannels - 1));
}

SerialRequest sensorTypeRequest(const DeviceSystemInfo& sysInfo) { return {5, sensorTypeBlock(sysInfo), 23}; }

QByteArray sensorTypeBlock(const DeviceSystemInfo& sysInfo) {
  QByteArray block(kAiChannels, '\0');
  for (int i = 0; i < kAiChannels; ++i) put8(block, i, sysInfo.SensorTypes[static_cast<size_t>(i)]);
  return block;
}

void takeSensorTypeReply(const QByteArray& frame, DeviceRecord& device) {
  const std::vector<int> channels = channelsInSet(device, 0, kAiChannels - 1);
  if (channels.empty()) return;
  // One byte per channel, so the frame must reach the last listed channel's byte.
  requireBytes(frame, kSerialPayloadAt + channels.back() + 1);
  for (const int i : channels) device.SysInfo.SensorTypes[static_cast<size_t>(i)] = u8(frame, kSerialPayloadAt + i);
}

SerialRequest mixedZeroFullRequest(const AiTables& d, const DeviceRecord& record) {
  // Four 64-byte tables, then a 4-byte reference: 4 × 64 + 4 = 260. For channel 3 the values sit
  // at 12, 76, 140 and 204.
  QByteArray b(260, '\0');
  for (const int i : channelsInSet(record, 0, kAiChannels - 1)) {
    const auto k = static_cast<size_t>(i);
    put32(b, 4 * i, static_cast<uint32_t>(d.VoltageZero[k]));
    put32(b, 64 + 4 * i, static_cast<uint32_t>(d.VoltageFull[k]));
    put32(b, 128 + 4 * i, static_cast<uint32_t>(d.CurrentZero[k]));
    put32(b, 192 + 4 * i, static_cast<uint32_t>(d.CurrentFull[k]));
  }
  put32(b, 256, static_cast<uint32_t>(record.SysInfo.AiZeroFullReference));
  return {90, b, 267};
}

void takeMixedZeroFull(const QByteArray& frame, AiTables& d, DeviceRecord& record) {
  // Unlike the point reads, this reads all 16 channels whatever the set is.
  requireBytes(frame, kSerialPayloadAt + 260);
  for (int i = 0; i < kAiChannels; ++i) {
    const auto k = static_cast<size_t>(i);
    d.VoltageZero[k] = i32(frame, kSerialPayloadAt + 4 * i);
    d.VoltageFull[k] = i32(frame, kSerialPayloadAt + 64 + 4 * i);
    d.CurrentZero[k] = i32(frame, kSerialPayloadAt + 128 + 4 * i);
    d.CurrentFull[k] = i32(frame, kSerialPayloadAt + 192 + 4 * i);
  }
  record.SysInfo.AiZeroFullReference = i32(frame, kSerialPayloadAt + 256);
}

}  // namespace qlnf

#pragma once
// Zero and full-scale points of the AI channels, their sensor types and the
// mixed-type zero/full record: requests as values, replies decoded into the
// channel tables and into what the window shows. A point taken for a
// channel, read or written, is also filed under the voltage or current
// table of the channel's sensor group, so the mixed-type record stays in
// step with the points.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qlnf {

struct AiTables;
struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceSystemInfo;
struct SerialRequest;

enum class PointKind { Zero, Full };

// The zero boxes ChnlDis(16 + i) and the full-scale boxes ChnlDis(32 + i).
struct AiPointBoxes {
  std::array<QString, 16> zero;
  std::array<QString, 16> full;
};

// Points read for the channels of the set (the others empty), shown in the
// zero or full-scale boxes.
struct AiPointValues {
  PointKind kind = PointKind::Zero;
  std::array<std::optional<int32_t>, 16> values{};
};

// ZeroPoints or FullPoints of `channel` := `value`, filed by the channel's
// sensor group (the record's sensor types).
void filePoint(AiTables& tables, const DeviceRecord& record, PointKind kind, int channel, int32_t value);
void storePoints(AiTables& tables, const DeviceRecord& record, const AiPointValues& points);

// Replies of codes 2 and 3 (frame in) and the network reads of items 2 and 3
// (datagram in, data from byte 12): the channels of the set. A record too
// short for them raises before anything is taken.
AiPointValues decodeSerialPoints(const QByteArray& frame, PointKind kind, const DeviceConfiguration& config);
AiPointValues decodeNetPoints(const QByteArray& datagram, PointKind kind, const DeviceConfiguration& config);

// The write of the points the boxes hold (codes 6 and 7: the channels of the
// set; network items 6 and 7: those of channels 0..10, the block's room).
// Each box's decimal number, rounded to a whole, is stored and filed as it
// goes; a box that holds none, or one beyond 32 bits, raises there, the
// channels before it kept.
SerialRequest pointWriteRequest(PointKind kind, const AiPointBoxes& boxes, AiTables& tables,
                                const DeviceRecord& record);
QByteArray pointWriteBlock(PointKind kind, const AiPointBoxes& boxes, AiTables& tables, const DeviceRecord& record);
// Channels the network block carries: 0..10.
constexpr int kLastNetPointChannel = 10;
// The success text of a network point write, naming the channels of the set
// that the block had no room for.
QString pointWriteReplyText(PointKind kind, const DeviceConfiguration& config);

// The sensor-type codes of all 16 channels: serial code 5 and the 16-byte
// network block of item 5.
SerialRequest sensorTypeRequest(const DeviceSystemInfo& sysInfo);
QByteArray sensorTypeBlock(const DeviceSystemInfo& sysInfo);
// The reply of code 5: the codes the device now holds, for the channels of
// the set.
void takeSensorTypeReply(const QByteArray& frame, DeviceRecord& device);

// The mixed-type record: code 90 sends the four tables for the channels of
// the set and the reference; the reply of code 89 replaces all 16 channels
// of the four tables and the reference.
SerialRequest mixedZeroFullRequest(const AiTables& tables, const DeviceRecord& record);
void takeMixedZeroFull(const QByteArray& frame, AiTables& tables, DeviceRecord& record);

}  // namespace qlnf

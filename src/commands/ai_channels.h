#pragma once
// What the AI-channel requests and replies share: the sensor groups that the
// mixed-type tables follow, the decimal texts of the AI boxes, the channels
// of the set that a block carries or leaves out, and the length check every
// decoder makes before it reads.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "common/numbers.h"

namespace qlnf {

struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceSystemInfo;

constexpr int kAiChannels = 16;

// The group whose zero and full points a channel's sensor code follows:
// voltage kinds (codes 1, 24, 26), current kinds (2, 25), or none.
enum class SensorGroup { None, Voltage, Current };
SensorGroup sensorGroup(uint8_t code);

// The AI boxes take decimal notation only (isDecimalNumber, strictDecimal,
// leadingDecimal of common/numbers.h).

// Channels of the set from `first` to `last`, ascending.
std::vector<int> channelsInSet(const DeviceConfiguration& config, int first, int last);

// The channels of the set from `lastCarried` + 1 to `lastConsidered` that a
// network block has no room for.
std::vector<int> channelsLeftOut(const DeviceConfiguration& config, int lastCarried, int lastConsidered);

// A write's success text followed by the channels that did not go out:
// "写零点数据成功，通道11未写入", "…，通道8、9未写入"; the text alone when none.
QString withChannelsLeftOut(const QString& successText, const std::vector<int>& leftOut);

// Raises subscript() unless `bytes` holds `size` bytes: a decoder calls it
// with the end of the last field it will read, so a short record changes
// nothing.
void requireBytes(const QByteArray& bytes, qsizetype size);

}  // namespace qlnf

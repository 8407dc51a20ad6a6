/*
 * Holds the channel helpers that the AI request builders and decoders share. It maps sensor codes
 * to the voltage or current group, lists the configured channels in a range, and reports channels
 * a block leaves out. It also guards every decoder's read with one length check.
 */
#include "commands/ai_channels.h"

#include <QStringList>

#include "common/device_record.h"
#include "common/numbers.h"
#include "common/vberror.h"

namespace qlnf {

SensorGroup sensorGroup(uint8_t code) {
  switch (code) {
    case 1:
    case 24:
    case 26:
      return SensorGroup::Voltage;
    case 2:
    case 25:
      return SensorGroup::Current;
    default:
      return SensorGroup::None;
  }
}

std::vector<int> channelsInSet(const DeviceConfiguration& config, int first, int last) {
  std::vector<int> channels;
  // The range is clamped to 0..15, so a negative first or a last past 15 is harmless. For example,
  // with first 11, last 15 and the set {3, 11, 14}, the result is {11, 14}.
  for (int i = first; i <= last && i < kAiChannels; ++i)
    if (i >= 0 && config.inChannelSet(i)) channels.push_back(i);
  return channels;
}

std::vector<int> channelsLeftOut(const DeviceConfiguration& config, int lastCarried, int lastConsidered) {
  return channelsInSet(config, lastCarried + 1, lastConsidered);
}

QString withChannelsLeftOut(const QString& successText, const std::vector<int>& leftOut) {
  if (leftOut.empty()) return successText;
  QStringList numbers;
  for (const int i : leftOut) numbers << QString::number(i);
  // The numbers are joined with the Chinese enumeration comma, in the ascending order they come
  // in.
  return successText + QStringLiteral("，通道") + numbers.join(QStringLiteral("、")) + QStringLiteral("未写入");
}

void requireBytes(const QByteArray& bytes, qsizetype size) {
  // A negative size also raises, so an end computed from channel -1 cannot pass as zero.
  if (size < 0 || bytes.size() < size) throw TrappedError::subscript();
}

}  // namespace qlnf

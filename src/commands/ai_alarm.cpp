/*
 * Builds the alarm-limit write and decodes the serial and network alarm replies for AI channels up
 * to 12. One helper clamps the channel range for all of them, so the write and both decoders visit
 * the same channels. The write puts each channel into a 4-byte slot of a zero-filled 64-byte
 * block. Each decoder checks the reply length once, against the last field it will read, before it
 * takes any row.
 */
#include "commands/ai_alarm.h"

#include <algorithm>

#include "commands/ai_channels.h"
#include "common/bytes.h"
#include "common/device_record.h"
#include "common/numbers.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

constexpr int kLastAlarmChannel = 12;

// Returns -1 for a device with no AI channels, which leaves every loop below empty; AiMaxIndex 15
// gives 12.
int lastAlarmChannel(const DeviceConfiguration& config) {
  return std::min<int>(config.AiMaxIndex, kLastAlarmChannel);
}

}  // namespace

QByteArray alarmLimitBlock(const AlarmLimitBoxes& boxes, const DeviceConfiguration& config) {
  QByteArray block(64, '\0');
  // The limit boxes stop at channel 12, and so do the limits a device keeps.
  for (int i = 0; i <= lastAlarmChannel(config); ++i) {
    const auto k = static_cast<size_t>(i);
    // Channel 12's slot takes bytes 48..51, so bytes 52..63 of the block stay zero for every
    // configuration.
    put16(block, 4 * i, static_cast<uint16_t>(toInt16(leadingDecimal(boxes.txt_AIUp.at(k)))));
    put16(block, 4 * i + 2, static_cast<uint16_t>(toInt16(leadingDecimal(boxes.txt_AIDown.at(k)))));
  }
  return block;
}

SerialRequest alarmLimitRequest(const AlarmLimitBoxes& boxes, const DeviceConfiguration& config) {
  return {51, alarmLimitBlock(boxes, config), 71};
}

AlarmDisplay decodeSerialAlarm(const QByteArray& frame, const DeviceConfiguration& config) {
  constexpr qsizetype p = kSerialPayloadAt;
  AlarmDisplay shown;
  const int last = lastAlarmChannel(config);
  if (last < 0) return shown;
  // The last lower limit is 2 bytes at p + 4 + 4·last, so the record ends at p + 6 + 4·last: p +
  // 54 for channel 12.
  requireBytes(frame, p + 6 + 4 * last);
  for (int i = 0; i <= last; ++i) {
    // Channel 10 reads byte p + 1, bit 2; channel 3 reads byte p, bit 3.
    const bool alarm = (u8(frame, p + (i <= 7 ? 0 : 1)) >> (i % 8)) & 1;
    shown.rows.push_back({i, alarm, i16(frame, p + 2 + 4 * i), i16(frame, p + 4 + 4 * i)});
  }
  return shown;
}

AlarmDisplay decodeNetAlarm(const QByteArray& datagram, const DeviceConfiguration& config) {
  constexpr qsizetype p = kNetworkDataAt;
  AlarmDisplay shown;
  const int last = lastAlarmChannel(config);
  if (last < 0) return shown;
  requireBytes(datagram, p + 5 + 4 * last);
  for (int i = 0; i <= last; ++i) {
    std::optional<bool> alarm;
    if (i <= 7) alarm = (u8(datagram, p) >> i) & 1;
    shown.rows.push_back({i, alarm, i16(datagram, p + 1 + 4 * i), i16(datagram, p + 3 + 4 * i)});
  }
  return shown;
}

}  // namespace qlnf

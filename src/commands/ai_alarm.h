#pragma once
// Alarm limits and alarm state of the AI channels 0..12 (the rows the panel
// has, as far as the device's channels go): the limit write from the boxes
// and the decode of the state and limits into the lamps and boxes.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qlnf {

struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceSystemInfo;
struct SerialRequest;

// The limit boxes txt_AIUp(0..12) and txt_AIDown(0..12).
struct AlarmLimitBoxes {
  std::array<QString, 13> txt_AIUp;
  std::array<QString, 13> txt_AIDown;
};

// The 64-byte limit record of channels 0..AiMaxIndex and at most 12 (upper
// at 4i, lower at 4i + 2; 0 for the others): serial code 51 and the block of
// network item 26. A box's value is the decimal number it begins with (0 when none),
// rounded half to even; one outside -32768..32767 raises overflow.
QByteArray alarmLimitBlock(const AlarmLimitBoxes& boxes, const DeviceConfiguration& config);
SerialRequest alarmLimitRequest(const AlarmLimitBoxes& boxes, const DeviceConfiguration& config);

// Lamps sapAI(i) (red in alarm, white otherwise; no value: keeps its colour)
// and the limit boxes of the channels visited.
struct AlarmRowShown {
  int channel = 0;
  std::optional<bool> alarm;
  int16_t upper = 0;
  int16_t lower = 0;
  bool operator==(const AlarmRowShown&) const = default;
};
struct AlarmDisplay {
  std::vector<AlarmRowShown> rows;
};

// The reply of code 50: alarm bits of channels 0..7 at p0 and 8..15 at p1,
// limits at p2 + 4i and p4 + 4i.
AlarmDisplay decodeSerialAlarm(const QByteArray& frame, const DeviceConfiguration& config);
// The network read reply of item 20: one byte of alarm bits (channels 0..7)
// at p0, limits at p1 + 4i and p3 + 4i. The record carries no bits of
// channels 8..12: their lamps keep their colour. Raises before anything is
// taken when the datagram is too short.
AlarmDisplay decodeNetAlarm(const QByteArray& datagram, const DeviceConfiguration& config);

}  // namespace qlnf

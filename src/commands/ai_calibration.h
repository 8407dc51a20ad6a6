#pragma once
// Engineering, internal and self calibration of the AI channels: the writes
// from the boxes prjTxt and txt_LeiCkeck with their checks, the self
// calibration request, and the reads decoded into what the window shows.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/operator_message.h"

namespace qlnf {

struct DeviceConfiguration;
struct DeviceRecord;
struct SerialRequest;

// The engineering boxes prjTxt(0..15).
struct EngineeringBoxes {
  std::array<QString, 16> prjTxt;
};
// The internal-calibration boxes txt_LeiCkeck(0..12) as the operator left them.
struct InternalCalibrationBoxes {
  std::array<QString, 13> txt_LeiCkeck;
};

// A write refused because of one box: the message for the operator, and the
// box that takes the focus (the window's part).
enum class CalibrationBox { Engineering, Internal };
struct CalibrationRefusal {
  CalibrationBox box = CalibrationBox::Engineering;
  int channel = 0;
  OperatorMessage message;
};

// A write's payload, or the refusal of the first box at fault (ascending
// channel order) and no payload.
struct CalibrationWrite {
  QByteArray payload;
  std::optional<CalibrationRefusal> refusal;
};

// Engineering values of the channels of the set from 0 to `lastChannel` at
// p2i: serial code 17 (44 bytes, channels 0..15) and the network block of
// item 8 (22 bytes, channels 0..10: the channels beyond are not sent). A
// box that holds no decimal number is refused ("3号工程校准值错误!"), one
// whose rounded value lies outside -32768..32767 too ("3号工程校准值超出范围!");
// a number beyond 32 bits raises.
CalibrationWrite engineeringPayload(const EngineeringBoxes& boxes, const DeviceConfiguration& config, int size,
                                    int lastChannel);
constexpr int kSerialEngineeringSize = 44;
constexpr int kLastSerialEngineeringChannel = 15;
constexpr int kNetEngineeringSize = 22;
constexpr int kLastNetEngineeringChannel = 10;
// The success text of the network engineering write, naming the channels
// of the set that the block had no room for.
QString engineeringWriteReplyText(const DeviceConfiguration& config);

// Internal values of the channels of the set from 0 to `lastChannel` at p2i:
// serial code 61 (32 bytes, channels 0..12) and the block of network item
// 27 (16 bytes, channels 0..7: the channels beyond are not sent). A box
// without a decimal number, or outside -32768..32767 (a number of any size),
// is refused ("3号内部校准值错误!", "3号内部校准值超出范围!"): nothing wraps.
CalibrationWrite internalPayload(const InternalCalibrationBoxes& boxes, const DeviceConfiguration& config, int size,
                                 int lastChannel);
constexpr int kSerialInternalSize = 32;
constexpr int kLastSerialInternalChannel = 12;
constexpr int kNetInternalSize = 16;
constexpr int kLastNetInternalChannel = 7;
// The success text of the network internal write, naming the channels of
// the set (up to 12) that the block had no room for.
QString internalWriteReplyText(const DeviceConfiguration& config);

// Self calibration: serial code 11 with the mode byte (0 gain, 1 offset),
// and the one-byte network block of item 11.
SerialRequest selfCalibrationRequest(uint8_t mode);

// What an engineering read shows: the sensor code a channel's list selects
// (codes up to 25; a larger one leaves the list alone) and the value of
// prjTxt, for the channels of the set.
struct EngineeringValues {
  std::array<std::optional<uint8_t>, 16> sensorType{};
  std::array<std::optional<int16_t>, 16> prjTxt{};
};
// The reply of code 18: sensor codes at p0..p15, values at p16 + 2i.
EngineeringValues decodeSerialEngineering(const QByteArray& frame, const DeviceConfiguration& config);
// The network read reply of item 4: values at p2i. Raises before anything is
// taken when the datagram is too short.
EngineeringValues decodeNetEngineering(const QByteArray& datagram, const DeviceConfiguration& config);
// A channel from 0 to AiMaxIndex has a voltage or current sensor code (1, 2,
// 24, 25, 26): its mixed-type zero/full points are to be read.
bool hasMixedTypeChannel(const DeviceRecord& device);

// What an internal read shows in txt_LeiCkeck, channels of the set up to 12:
// serial code 62 (p2i of the frame) and network item 21 (p2i from byte 12,
// checked for length first).
struct InternalValues {
  std::array<std::optional<int16_t>, 13> txt_LeiCkeck{};
};
InternalValues decodeSerialInternal(const QByteArray& frame, const DeviceConfiguration& config);
InternalValues decodeNetInternal(const QByteArray& datagram, const DeviceConfiguration& config);

}  // namespace qlnf

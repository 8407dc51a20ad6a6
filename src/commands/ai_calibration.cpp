/*
 * Turns the engineering and internal calibration boxes into write payloads and decodes the
 * engineering and internal reads. Both writers walk the configured channels in ascending order and
 * stop at the first bad box. In that case they empty the payload and return a refusal that names
 * the channel, so a partly filled block is never sent. Caller-chosen size and last channel let the
 * same code serve the larger serial block and the shorter network block. The reply texts then list
 * the channels that the network block could not carry.
 */
#include "commands/ai_calibration.h"

#include "commands/ai_channels.h"
#include "common/bytes.h"
#include "common/device_record.h"
#include "common/numbers.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {


// The message text is the channel number followed by the given suffix, so channel 3 reads "3" plus
// the text; the title is fixed and the icon is a warning.
CalibrationRefusal refusal(CalibrationBox box, int channel, const char16_t* what) {
  return {box, channel, {QStringLiteral("提示"), QString::number(channel) + QString::fromUtf16(what), MsgIcon::Warning}};
}

bool fitsInt16(double v) { return v >= -32768.0 && v <= 32767.0; }

InternalValues decodeInternal(const QByteArray& bytes, qsizetype base, const DeviceConfiguration& config) {
  InternalValues shown;
  const std::vector<int> channels = channelsInSet(config, 0, kLastSerialInternalChannel);
  if (channels.empty()) return shown;
  // The length check uses the highest channel of the set: for channel 12 the record must reach
  // base + 26, even if lower channels are left out.
  requireBytes(bytes, base + 2 * channels.back() + 2);
  for (const int i : channels) shown.txt_LeiCkeck[static_cast<size_t>(i)] = i16(bytes, base + 2 * i);
  return shown;
}

}  // namespace

CalibrationWrite engineeringPayload(const EngineeringBoxes& boxes, const DeviceConfiguration& config, int size,
                                    int lastChannel) {
  // The buffer starts zero-filled at the caller's size, so channels outside the set, and any bytes
  // past the last channel, go out as 0.
  CalibrationWrite write{QByteArray(size, '\0'), std::nullopt};
  for (const int i : channelsInSet(config, 0, lastChannel)) {
    const QString& text = boxes.prjTxt[static_cast<size_t>(i)];
    if (!isDecimalNumber(text)) {
      write.refusal = refusal(CalibrationBox::Engineering, i, u"号工程校准值错误!");
      break;
    }
    // The value is taken whole as 32 bits and is only then range-checked: "40000" passes
    // conversion but fails the check below, so it is refused and does not wrap.
    const int32_t value = toInt32(strictDecimal(text));
    if (!fitsInt16(value)) {
      write.refusal = refusal(CalibrationBox::Engineering, i, u"号工程校准值超出范围!");
      break;
    }
    put16(write.payload, 2 * i, static_cast<uint16_t>(value));
  }
  // Clearing the payload here means a refused write never leaves the values of earlier channels in
  // the block.
  if (write.refusal) write.payload.clear();
  return write;
}

CalibrationWrite internalPayload(const InternalCalibrationBoxes& boxes, const DeviceConfiguration& config, int size,
                                 int lastChannel) {
  CalibrationWrite write{QByteArray(size, '\0'), std::nullopt};
  for (const int i : channelsInSet(config, 0, lastChannel)) {
    const QString& text = boxes.txt_LeiCkeck.at(static_cast<size_t>(i));
    if (!isDecimalNumber(text)) {
      write.refusal = refusal(CalibrationBox::Internal, i, u"号内部校准值错误!");
      break;
    }
    // Rounding happens before the range check: "2.5" becomes 2, "32767.5" rounds to 32768 and is
    // refused, and "-32768.5" rounds to -32768 and passes.
    const double value = roundHalfEven(strictDecimal(text));
    if (!fitsInt16(value)) {
      write.refusal = refusal(CalibrationBox::Internal, i, u"号内部校准值超出范围!");
      break;
    }
    put16(write.payload, 2 * i, static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  if (write.refusal) write.payload.clear();
  return write;
}

QString engineeringWriteReplyText(const DeviceConfiguration& config) {
  // Channels 11..15 of the set are named as not written, because the network block stops at
  // channel 10.
  return withChannelsLeftOut(QStringLiteral("写工程校准值成功"),
                             channelsLeftOut(config, kLastNetEngineeringChannel, kLastSerialEngineeringChannel));
}

QString internalWriteReplyText(const DeviceConfiguration& config) {
  // Channels 8..12 of the set are named here, because the network block stops at channel 7.
  return withChannelsLeftOut(QStringLiteral("写内部AI校准值成功"),
                             channelsLeftOut(config, kLastNetInternalChannel, kLastSerialInternalChannel));
}

SerialRequest selfCalibrationRequest(uint8_t mode) { return {11, QByteArray(1, static_cast<char>(mode)), 14}; }

EngineeringValues decodeSerialEngineering(const QByteArray& frame, const DeviceConfiguration& config) {
  EngineeringValues shown;
  const std::vector<int> channels = channelsInSet(config, 0, kAiChannels - 1);
  if (channels.empty()) return shown;
  // The sensor codes fill p..p+15 and the values follow from p+16, so the highest channel of the
  // set fixes the needed length.
  requireBytes(frame, kSerialPayloadAt + 16 + 2 * channels.back() + 2);
  for (const int i : channels) {
    const auto k = static_cast<size_t>(i);
    const uint8_t code = u8(frame, kSerialPayloadAt + i);
    // A code above 25 leaves the channel's entry empty, so the window keeps its current list
    // choice.
    if (code <= 25) shown.sensorType[k] = code;
    shown.prjTxt[k] = i16(frame, kSerialPayloadAt + 16 + 2 * i);
  }
  return shown;
}

EngineeringValues decodeNetEngineering(const QByteArray& datagram, const DeviceConfiguration& config) {
  EngineeringValues shown;
  const std::vector<int> channels = channelsInSet(config, 0, kAiChannels - 1);
  if (channels.empty()) return shown;
  requireBytes(datagram, kNetworkDataAt + 2 * channels.back() + 2);
  for (const int i : channels) shown.prjTxt[static_cast<size_t>(i)] = i16(datagram, kNetworkDataAt + 2 * i);
  return shown;
}

bool hasMixedTypeChannel(const DeviceRecord& device) {
  // This scans channels 0 through AiMaxIndex, capped at 15, whether or not they are in the set,
  // and it stops at the first voltage or current code.
  for (int j = 0; j <= device.AiMaxIndex && j < kAiChannels; ++j)
    if (sensorGroup(device.SysInfo.SensorTypes[static_cast<size_t>(j)]) != SensorGroup::None) return true;
  return false;
}

// The serial and network internal reads differ only in where the values begin.
InternalValues decodeSerialInternal(const QByteArray& frame, const DeviceConfiguration& config) {
  return decodeInternal(frame, kSerialPayloadAt, config);
}

InternalValues decodeNetInternal(const QByteArray& datagram, const DeviceConfiguration& config) {
  return decodeInternal(datagram, kNetworkDataAt, config);
}

}  // namespace qlnf

/*
 * Builds the byte blocks that the AQ output and zero/full commands send, and decodes the zero/full
 * table the device returns. Each builder is then wrapped in a link function that reads the device
 * state and the window's AQ panel and traps errors under its procedure name. A zero/full pair
 * spans two calls of nextAqZeroFullBlock that share the link's AqFullScalePass. The zero step must
 * run first: it builds and stores the full-scale block. The later full-scale step only sends that
 * stored block. aqReplyData strips the transport header before any decode.
 */
#include "commands/aq_outputs.h"

#include "common/bytes.h"
#include "common/device_state.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/aq_full_scale_pass.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"
#include "link/serial_frame.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

// Device type whose voltage outputs run from -10 V: the device counts them
// from 0, so the values travel shifted by 10 V.
constexpr uint8_t kBipolarVoltageDevice = 0x71;
constexpr double kBipolarOffset = 10.0;

// One mode byte plus 32 two-byte slots. With at most 8 channels, only bytes 1..16 are ever
// written, so the remaining bytes keep the fill value.
constexpr int kZeroFullBlockSize = 65;

void checkChannels(int aqMax) {
  // aqMax -1 (no channels) passes, and every loop then visits nothing; 8 or more would index past
  // the 8-entry channel arrays used here.
  if (aqMax >= kAqChannelLimit) throw TrappedError::subscript();
}

// Index of the full-scale box of channel j.
constexpr int kFullScaleBoxes = 8;

}  // namespace

QByteArray aqReplyData(const QByteArray& reply, Transport transport) {
  const qsizetype start = transport == Transport::Serial ? kSerialPayloadAt : kNetworkDataAt;
  // The length is taken from the chosen start, so the result is everything after the transport's
  // header.
  return bytesAt(reply, start, reply.size() - start);
}

QByteArray aqOutputBlock(const std::array<double, 16>& setPoints, int aqMax, int slots,
                         std::array<int16_t, 16>& aqValues) {
  checkChannels(aqMax);
  // Zero-filled, so slots above aqMax go out as 0: slots 8..15 on serial, and slots aqMax+1..7 on
  // network.
  QByteArray block(2 * slots, '\0');
  for (int i = 0; i <= aqMax; ++i) {
    // Example: set point 2.5 becomes 2500. Channels before one that raises overflow keep their new
    // aqValues entries.
    const int16_t v = toInt16(setPoints[static_cast<size_t>(i)] * 1000);
    aqValues[static_cast<size_t>(i)] = v;
    put16(block, 2 * i, static_cast<uint16_t>(v));
  }
  return block;
}

std::optional<QByteArray> nextAqZeroFullBlock(OperationContext& link, int16_t& AqZeroFullWritePending,
                                              const AqPanelValues& panel, int aqMax, uint8_t deviceTypeCode) {
  AqFullScalePass& pass = link.aqFullScalePass();
  // Second step of a fixed pair: Fixed is cleared first, so the stored block is sent once. The
  // index the zero step chose is restored, and an empty Block (a build that raised) sends nothing.
  if (pass.Fixed && link.requestIndex() == kAqPairFullScale) {
    pass.Fixed = false;
    link.setRequestIndex(pass.Index);
    if (pass.Block.isEmpty()) return std::nullopt;
    return pass.Block;
  }

  const bool flagged = AqZeroFullWritePending != 0;
  // The pending flag forces index 2, so mode 2 (write zero) whatever index was queued.
  if (flagged) link.setRequestIndex(2);
  const int32_t index = link.requestIndex();
  if (index < 0 || index > 255) throw TrappedError::overflow();
  auto mode = static_cast<uint8_t>(index);
  bool firstOfPair = flagged;
  int32_t fullScaleIndex = 3;
  // Index 8 sends mode 2 and leaves RequestIndex 9. Its full-scale step will later restore index
  // 0.
  if (index == kAqPairZero) {
    link.setRequestIndex(kAqPairFullScale);
    mode = 2;
    firstOfPair = true;
    fullScaleIndex = 0;
  } else if (index == kAqPairFullScale) {
    link.setRequestIndex(0);
    mode = 3;
  }
  // Any other index is sent as the mode byte as it is, in one block, with the pass state
  // untouched.
  if (!firstOfPair) return aqZeroFullBlock(mode, panel, aqMax, deviceTypeCode);

  // The flag belongs to this pair: once its zero step runs, nothing else
  // may turn into a write by it.
  AqZeroFullWritePending = 0;
  // Refused until both blocks are built: zero without full scale (or the
  // reverse) would leave the device half calibrated.
  pass.Fixed = true;
  pass.Index = fullScaleIndex;
  // Clearing Block before either build means that if one raises, Fixed stays set with an empty
  // Block, and the second step sends nothing. The full-scale block is built now, so later reads or
  // edits of the boxes never reach it.
  pass.Block.clear();
  QByteArray zero = aqZeroFullBlock(mode, panel, aqMax, deviceTypeCode);
  pass.Block = aqZeroFullBlock(3, panel, aqMax, deviceTypeCode);
  return zero;
}

QByteArray aqZeroFullBlock(uint8_t mode, const AqPanelValues& panel, int aqMax, uint8_t deviceTypeCode) {
  checkChannels(aqMax);
  QByteArray block(kZeroFullBlockSize, '\xFF');
  put8(block, 0, mode);
  // Only mode 3 reads the full-scale boxes j + 8; modes 0, 1 and 2 read boxes 0..7.
  const int box = mode == 3 ? kFullScaleBoxes : 0;
  std::array<double, 8> values{};
  for (int j = 0; j <= aqMax; ++j) {
    const auto k = static_cast<size_t>(box + j);
    switch (panel.ComboType2[static_cast<size_t>(j)]) {
      case kAqVoltage:
        // Example: a voltage box of -2.5 on device 0x71 becomes 7.5 and is sent as 7500.
        values[static_cast<size_t>(j)] = strictNumber(panel.txt_AQV[k]) +
                                         (deviceTypeCode == kBipolarVoltageDevice ? kBipolarOffset : 0.0);
        break;
      case kAqCurrent:
        values[static_cast<size_t>(j)] = strictNumber(panel.txt_AQM[k]);
        break;
      default:
        break;
    }
  }
  for (int j = 0; j <= aqMax; ++j)
    put16(block, 1 + 2 * j, static_cast<uint16_t>(toInt16(values[static_cast<size_t>(j)] * 1000)));
  return block;
}

AqZeroFullTexts decodeAqZeroFull(const QByteArray& table, const std::array<int, 8>& types, int aqMax,
                                 uint8_t deviceTypeCode) {
  checkChannels(aqMax);
  // Every value the visited channels read must be there before any is shown.
  for (int i = 0; i <= aqMax; ++i) {
    const int t = types[static_cast<size_t>(i)];
    // The zero values at 2i and 64 + 2i lie below these full-scale offsets, so checking the
    // full-scale ones covers both tables.
    if (t == kAqVoltage) checkRange(table, 32 + 2 * i, 2);
    if (t == kAqCurrent) checkRange(table, 96 + 2 * i, 2);
  }
  const double shift = deviceTypeCode == kBipolarVoltageDevice ? kBipolarOffset : 0.0;
  AqZeroFullTexts texts;
  for (int i = 0; i <= aqMax; ++i) {
    const auto zero = static_cast<size_t>(i);
    const auto full = static_cast<size_t>(i + kFullScaleBoxes);
    switch (types[zero]) {
      case kAqVoltage:
        // Example: a raw 7500 on device 0x71 shows 7.5 - 10 = -2.5, undoing the shift that
        // aqZeroFullBlock adds.
        texts.txt_AQV[zero] = numText(i16(table, 2 * i) / 1000.0 - shift);
        texts.txt_AQV[full] = numText(i16(table, 32 + 2 * i) / 1000.0 - shift);
        break;
      case kAqCurrent:
        texts.txt_AQM[zero] = numText(i16(table, 64 + 2 * i) / 1000.0);
        texts.txt_AQM[full] = numText(i16(table, 96 + 2 * i) / 1000.0);
        break;
      default:
        break;
    }
  }
  return texts;
}

namespace {

std::optional<QByteArray> outputBlock(OperationContext& link, const QString& procedure, int slots) {
  // Stays nullopt when the build raises inside trapErrors; the caller then sends nothing.
  std::optional<QByteArray> block;
  trapErrors(procedure, [&] {
    block = aqOutputBlock(link.device().AqSetPoints, link.device().AqMaxIndex, slots, link.device().AqValues);
  });
  return block;
}

}  // namespace

std::optional<QByteArray> WriteAO(OperationContext& link) { return outputBlock(link, QStringLiteral("WriteAO(Form1)"), 16); }

std::optional<QByteArray> StoreAO(OperationContext& link) { return outputBlock(link, QStringLiteral("StoreAO(Form1)"), 8); }

std::optional<QByteArray> WriteOutAQ(OperationContext& link) {
  std::optional<QByteArray> block;
  trapErrors(QStringLiteral("WriteOutAQ(Form1)"), [&] {
    // The panel is fetched on every call, but the second step of a fixed pair ignores it and
    // returns the stored block.
    block = nextAqZeroFullBlock(link, link.device().AqZeroFullWritePending, link.window().get<AqPanelValues>(),
                                link.device().AqMaxIndex, link.device().SysInfo.DeviceTypeCode);
  });
  return block;
}

void DistributeAQZeroFull(OperationContext& link, const QByteArray& reply, Transport transport) {
  const DeviceState& d = link.device();
  if (d.AqMaxIndex < 0) return;
  trapErrors(QStringLiteral("DistributeAQZeroFull(Form1)"), [&] {
    // The types come from the panel's lists as they show now, not from the device state, so those
    // lists decide which boxes are decoded.
    const AqPanelValues panel = link.window().get<AqPanelValues>();
    link.window().show(
        decodeAqZeroFull(aqReplyData(reply, transport), panel.ComboType2, d.AqMaxIndex, d.SysInfo.DeviceTypeCode));
  });
}

}  // namespace qlnf

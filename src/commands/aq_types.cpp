/*
 * Encodes the AQ type, AQ-as-DQ state and calibration blocks the write commands send. It decodes
 * the type and state replies, and derives the panel layout and button colours from channel types
 * and states. The link functions read device state and the window's AQ panel, trap errors under a
 * procedure name, and show the results. SetAQDQChange ties these together. After a type read, or a
 * type write not suppressed, it lays out the panel and queues the state read. When some channel
 * has zero/full boxes, it also queues the zero/full read, whose reply goes to
 * DistributeAQZeroFull.
 */
#include "commands/aq_types.h"

#include "commands/aq_outputs.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

// Command numbers these queue functions push, serial then network.
constexpr int16_t kReadAqZeroFull = 35, kReadAqZeroFullNet = 15;
constexpr int16_t kReadAqDqStates = 42, kReadAqDqStatesNet = 30;

void checkChannels(int aqMax) {
  if (aqMax >= kAqChannelLimit) throw TrappedError::subscript();
}

// Offset of the calibration values in the serial type reply.
constexpr int kCalibrationAt = 16;

}  // namespace

QByteArray aqTypeBlock(const std::array<uint8_t, 16>& types) {
  // A straight copy of all 16 type bytes; entries above AqMaxIndex go out as stored.
  return QByteArray(reinterpret_cast<const char*>(types.data()), static_cast<qsizetype>(types.size()));
}

QByteArray aqDqStateBits(const std::array<uint8_t, 16>& states) {
  QByteArray bits(2, '\0');
  for (int b = 0; b < 2; ++b) {
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
      // Example: states 1,0,1,0,0,0,0,0 give 1 + 4 = 5. An entry of 2 at i = 7 adds 256 and raises
      // on that step.
      sum += states[static_cast<size_t>(8 * b + i)] * (1 << i);
      if (sum > 255) throw TrappedError::overflow();
    }
    put8(bits, b, static_cast<uint8_t>(sum));
  }
  return bits;
}

QByteArray aqCalibrationBlock(const std::array<int16_t, 16>& calibration, int values) {
  // The first `values` entries go out in order; the rest of the array is not sent.
  if (values < 0 || values > 16) throw TrappedError::subscript();
  QByteArray block(2 * values, '\0');
  for (int i = 0; i < values; ++i) put16(block, 2 * i, static_cast<uint16_t>(calibration[static_cast<size_t>(i)]));
  return block;
}

AqTypeReply decodeAqTypes(const QByteArray& data, int aqMax, bool withCalibration) {
  checkChannels(aqMax);
  if (aqMax >= 0) {
    // Both ranges are checked before the loop, so a short reply raises before the caller can show
    // anything. For aqMax -1 the checks are skipped, since the loop visits nothing.
    checkRange(data, 0, aqMax + 1);
    if (withCalibration) checkRange(data, kCalibrationAt, 2 * (aqMax + 1));
  }
  AqTypeReply r;
  for (int i = 0; i <= aqMax; ++i) {
    const uint8_t t = u8(data, i);
    // A type byte above 2, for example 7, maps to voltage, so each visited list gets position 0, 1
    // or 2.
    r.ComboType2[static_cast<size_t>(i)] = t <= kAqSwitching ? int{t} : int{kAqVoltage};
    // Signed 16-bit and unscaled: a raw -150 shows as "-150".
    if (withCalibration) r.txt_AQjust[static_cast<size_t>(i)] = QString::number(i16(data, kCalibrationAt + 2 * i));
  }
  return r;
}

AqDqColours decodeAqDqStates(uint8_t bits, const std::array<bool, 8>& enabled, int aqMax,
                             std::array<uint8_t, 16>& states) {
  checkChannels(aqMax);
  AqDqColours colours;
  for (int i = 0; i <= aqMax; ++i) {
    // A set bit on a channel whose button is disabled counts as off and is stored as 0. A later
    // state write therefore sends it as off.
    const bool on = (bits >> i & 1) != 0 && enabled[static_cast<size_t>(i)];
    states[static_cast<size_t>(i)] = on ? 1 : 0;
    colours.on[static_cast<size_t>(i)] = on;
  }
  return colours;
}

AqDqColours aqDqColoursOf(const std::array<uint8_t, 16>& states, int aqMax) {
  checkChannels(aqMax);
  AqDqColours colours;
  for (int i = 0; i <= aqMax; ++i) {
    const uint8_t s = states[static_cast<size_t>(i)];
    // Values other than 0 and 1 leave on[i] absent, so that button keeps its colour.
    if (s == 1) colours.on[static_cast<size_t>(i)] = true;
    if (s == 0) colours.on[static_cast<size_t>(i)] = false;
  }
  return colours;
}

AqDqLayout aqDqLayoutOf(const std::array<int, 8>& types, int aqMax) {
  checkChannels(aqMax);
  AqDqLayout layout;
  for (int i = 0; i <= aqMax; ++i) {
    AqChannelLayout c;
    switch (types[static_cast<size_t>(i)]) {
      case kAqSwitching:
        c.dqEnabled = true;
        break;
      case kAqVoltage:
        c.unit = QStringLiteral("V");
        c.voltageShown = true;
        // Every non-switching channel, including one with no type chosen, makes the zero/full read
        // worth queuing.
        layout.zeroFullReadable = true;
        break;
      default:  // current, or no type chosen yet
        c.unit = QStringLiteral("mA");
        c.voltageShown = false;
        layout.zeroFullReadable = true;
        break;
    }
    layout.channels.push_back(c);
  }
  return layout;
}

// ---------------------------------------------------------------- on the link

namespace {

template <class Build>
std::optional<QByteArray> trapped(const QString& procedure, Build build) {
  std::optional<QByteArray> block;
  // nullopt when build raises; the error stays inside trapErrors.
  trapErrors(procedure, [&] { block = build(); });
  return block;
}

}  // namespace

std::optional<QByteArray> WriteAQType(OperationContext& link) {
  return trapped(QStringLiteral("WriteAQType(Form1)"), [&] { return aqTypeBlock(link.device().AqTypes); });
}

std::optional<QByteArray> WriteAQDQState(OperationContext& link) {
  return trapped(QStringLiteral("WriteAQDQState(Form1)"), [&] { return aqDqStateBits(link.device().AqDqStates); });
}

std::optional<QByteArray> SetAQPrjval(OperationContext& link) {
  return trapped(QStringLiteral("SetAQPrjval(Form1)"),
                 [&] { return aqCalibrationBlock(link.device().SysInfo.AqCalibration, 16); });
}

std::optional<QByteArray> StorAQPrj(OperationContext& link) {
  return trapped(QStringLiteral("StorAQPrj(Form1)"),
                 [&] { return aqCalibrationBlock(link.device().SysInfo.AqCalibration, 8); });
}

void DistributeAQType(OperationContext& link, const QByteArray& reply, Transport transport) {
  const int aqMax = link.device().AqMaxIndex;
  if (aqMax < 0) return;
  trapErrors(QStringLiteral("DistributeAQType(Form1)"), [&] {
    // Over the network the calibration values come with the system
    // parameters; this reply carries the types only.
    link.window().show(decodeAqTypes(aqReplyData(reply, transport), aqMax, transport == Transport::Serial));
    // Runs only after the decoded lists are shown and inside the same trap, so a short reply skips
    // the layout and the queued reads.
    SetAQDQChange(link);
  });
}

void DistributeAQDQState(OperationContext& link, const QByteArray& reply, Transport transport) {
  const int16_t aqMax = link.device().AqMaxIndex;
  if (aqMax < 0) return;
  trapErrors(QStringLiteral("DistributeAQDQState(Form1)"), [&] {
    const uint8_t bits = u8(aqReplyData(reply, transport), 0);
    const AqPanelValues panel = link.window().get<AqPanelValues>();
    AqDqColours colours = decodeAqDqStates(bits, panel.cmdDQ3Enabled, aqMax, link.device().AqDqStates);
    // Set only on a state read, never in AqDqStatesWritten, so only the device's own states let
    // the buttons write back.
    colours.statesRead = true;
    link.window().show(colours);
  });
}

void AqTypesWritten(OperationContext& link) {
  DeviceState& device = link.device();
  if (device.AqMaxIndex < 0) return;
  // A one-shot: the first acknowledged type write after it is set skips the layout and clears it.
  if (device.SuppressAqDqChange != 0) {
    device.SuppressAqDqChange = 0;
    return;
  }
  SetAQDQChange(link);
}

void AqDqStatesWritten(OperationContext& link) {
  const int16_t aqMax = link.device().AqMaxIndex;
  if (aqMax < 0) return;
  link.window().show(aqDqColoursOf(link.device().AqDqStates, aqMax));
}

void SetAQDQChange(OperationContext& link) {
  // Laid out from the lists as they show now, not from the device's AqTypes.
  const AqDqLayout layout = aqDqLayoutOf(link.window().get<AqPanelValues>().ComboType2, link.device().AqMaxIndex);
  link.window().show(layout);
  queueAqDqStateRead(link);
  // Pushed last, the zero/full read runs before the state read.
  if (layout.zeroFullReadable) queueAqZeroFullRead(link);
}

void queueAqDqStateRead(OperationContext& link) {
  const QString procedure = QStringLiteral("bt_FreshDQ_Click(Form1)");
  // Serial is chosen when both transports are set; with neither, nothing is queued.
  if (link.transport().serial)
    link.pushCommand(kReadAqDqStates, procedure);
  else if (link.transport().network)
    link.pushCommand(kReadAqDqStatesNet, procedure);
}

void queueAqZeroFullRead(OperationContext& link) {
  const QString procedure = QStringLiteral("bt_ReadAQZeroFull_Click(Form1)");
  // The 0 is the RequestIndex the zero/full read carries.
  if (link.transport().serial)
    link.pushCommand(kReadAqZeroFull, 0, procedure);
  else if (link.transport().network)
    link.pushCommand(kReadAqZeroFullNet, 0, procedure);
}

}  // namespace qlnf

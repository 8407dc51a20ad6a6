// Catalogue rows of the cyclic poll: the measurement read that alternates
// with the I/O state on a device with AI channels, the I/O read itself, and
// the replies both bring: live values and the I/O state; then the network
// poll and its replies.
#include "commands/ai_measurement.h"
#include "commands/ai_operations.h"
#include "commands/read_requests.h"
#include "common/device_state.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

// Codes 9 and 12 show nothing on a device without AI channels; code 8 fills
// the A/D table whatever the device has.
template <AiLiveValues (*Take)(const QByteArray&, AiTables&, const DeviceConfiguration&)>
void showLiveValues(OperationContext& link, const QByteArray& frame, const char16_t* text, bool needsAi) {
  if (needsAi && link.device().AiMaxIndex < 0) return;
  link.setStatus(QString::fromUtf16(text));
  link.window().show(Take(frame, link.device(), link.device()));
}

// Code 13: what was gathered before an index beyond a table is shown all
// the same; the error then ends the handling and the reply time-out the step.
void ioStateReply(OperationContext& link, const QByteArray& frame) {
  link.setStatus(QStringLiteral("读入IO数值成功"));
  IoStateDisplay shown;
  try {
    takeSerialIoState(frame, link.device(), link.device(), shown, link.commandQueued(kDigitalOutputWrite));
  } catch (...) {
    link.window().show(shown);
    throw;
  }
  link.window().show(shown);
  link.completeSerialReply();
  link.setStatus(QStringLiteral("读DI/DQ状态成功"));
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = kMeasurementPoll,
     .guard = ChannelGuard::Ai,
     .waitMs = 3000,
     .status = u"读AD转换码",
     .build = [](OperationContext& link) { return ReadData(link, link.device().MeasurementKind); },
     .pollWithoutChannels = kSerialPoll,
     .replyCode = 8,
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           showLiveValues<takeSerialAdCodes>(l, f, u"读A/D测量值成功", false);
         }},
    {.number = kSerialPoll,
     .waitMs = 5000,
     .status = u"读IO状态",
     .build = [](OperationContext& link) { return ReadDIDO(link, link.device()); },
     .replyCode = 13,
     .reply = ioStateReply},
    {.replyCode = 9,
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           showLiveValues<takeSerialTemperatures>(l, f, u"读温度测量值成功", true);
         }},
    {.replyCode = 12,
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           showLiveValues<takeSerialVoltages>(l, f, u"读电压测量值成功", true);
         }},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;

// The poll's read of this tick: the measurement and the I/O state in turn,
// the I/O state alone on a device without AI channels.
bool circularRead(OperationContext& link) {
  const std::optional<int32_t> item =
      CircularRead(link.circularReadToggle(), link.device(), link.device().MeasurementKind);
  if (!item) return false;
  link.selectRead(10003, *item, 0);
  return true;
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // The poll in slot 0 never waits; it keeps the sequencer at the poll's
    // pace, whatever a download set before.
    {.transport = Network,
     .number = kNetworkPoll,
     .before = [](OperationContext& link) { link.setPollInterval(link.pollInterval()); },
     .net = Read,
     .select = circularRead},
    {.transport = Network,
     .number = 13,
     .successText = u"读AO/DI/DO值成功",
     .reply = DistributeDIDO,
     .net = Read,
     .service = 10003,
     .item = 13},
    // The measurement the poll reads.
    {.transport = Network,
     .guard = ChannelGuard::Ai,
     .successText = u"读A/D值成功",
     .reply = DistributeADMeas,
     .net = Read,
     .service = 10003,
     .item = 8},
    {.transport = Network,
     .guard = ChannelGuard::Ai,
     .successText = u"读温度值成功",
     .reply = DistributeTemMeas,
     .net = Read,
     .service = 10003,
     .item = 9},
    {.transport = Network,
     .guard = ChannelGuard::Ai,
     .successText = u"读电压值成功",
     .reply = DistributeVoltMeas,
     .net = Read,
     .service = 10003,
     .item = 12},
});

}  // namespace

}  // namespace qlnf

// Catalogue rows of the cyclic poll: the measurement read that alternates
// with the I/O state on a device with AI channels, and the I/O read itself;
// then the network poll and its replies.
#include "commands/read_requests.h"
#include "common/device_state.h"
#include "link/device_link.h"

namespace qlnf {

namespace {

[[maybe_unused]] const bool registered = registerOperations({
    {.number = kMeasurementPoll,
     .guard = ChannelGuard::Ai,
     .waitMs = 3000,
     .status = u"读AD转换码",
     .build = [](DeviceLink& link) { return ReadData(link.state(), link.device().MeasurementKind); },
     .pollWithoutChannels = kSerialPoll,
     .replyCode = 8},
    {.number = kSerialPoll,
     .waitMs = 5000,
     .status = u"读IO状态",
     .build = [](DeviceLink& link) { return ReadDIDO(link.state(), link.device()); },
     .replyCode = 13},
    // Temperatures and voltages come back to the measurement poll.
    {.replyCode = 9},
    {.replyCode = 12},
});

// ---------------------------------------------------------------- network
// Rows with a comment naming a form send nothing or show nothing of their
// record until that form is wired in.

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // The poll in slot 0 never waits; it keeps the sequencer at the poll's
    // pace, whatever a download set before. select: CircularRead
    {.transport = Network,
     .number = kNetworkPoll,
     .before = [](DeviceLink& link) { link.Timer1->setInterval(link.state().PollInterval); },
     .net = Read},
    // reply: DistributeDIDO
    {.transport = Network, .number = 13, .successText = u"读AO/DI/DO值成功", .net = Read, .service = 10003, .item = 13},
    // The measurement the poll reads. reply: DistributeADMeas, DistributeTemMeas, DistributeVoltMeas
    {.transport = Network, .guard = ChannelGuard::Ai, .successText = u"读A/D值成功", .net = Read, .service = 10003, .item = 8},
    {.transport = Network, .guard = ChannelGuard::Ai, .successText = u"读温度值成功", .net = Read, .service = 10003, .item = 9},
    {.transport = Network, .guard = ChannelGuard::Ai, .successText = u"读电压值成功", .net = Read, .service = 10003, .item = 12},
});

}  // namespace

}  // namespace qlnf

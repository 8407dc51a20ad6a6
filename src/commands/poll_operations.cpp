// Catalogue rows of the cyclic poll: the measurement read that alternates
// with the I/O state on a device with AI channels, and the I/O read itself.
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

}  // namespace

}  // namespace qlnf

#pragma once
// The state the link's and the serial window's fixtures start a test from:
// COM1 open, a device of eight AI and four AQ channels, and the poll ticking
// every 300 ms.
#include "support/link_parts.h"

namespace qlnf {
class DeviceLink;
struct DeviceState;
}  // namespace qlnf

namespace qlnf::test {

void readyToPoll(const LinkParts& parts, DeviceState& device, DeviceLink& link);

}  // namespace qlnf::test

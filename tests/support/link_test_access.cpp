// The one test file that opens the link's private state for the others.
#include "link/link_test_access.h"

#include "link/device_link.h"

namespace qlnf {

LinkState& LinkTestAccess::state(DeviceLink& link) { return link.state_; }
QList<DeviceListEntry>& LinkTestAccess::deviceList(DeviceLink& link) { return link.DeviceList; }

}  // namespace qlnf

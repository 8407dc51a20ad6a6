// The one test file that opens the link's private state for the others.
#include "link/link_test_access.h"

#include "link/device_link.h"
#include "link/device_list.h"
#include "link/link_state.h"

namespace qlnf {

LinkState& LinkTestAccess::state(DeviceLink& link) { return link.state_; }
QList<DeviceListEntry>& LinkTestAccess::deviceList(DeviceLink& link) { return link.DeviceList; }

LinkControl& LinkTestAccess::control(DeviceLink& link) { return link; }
OperationContext& LinkTestAccess::operations(DeviceLink& link) { return link; }
PagePort& LinkTestAccess::pages(DeviceLink& link) { return link; }
StationPort& LinkTestAccess::station(DeviceLink& link) { return link; }
void LinkTestAccess::setClockNow(DeviceLink& link, std::function<QDateTime()> clock) {
  link.setClockNow(std::move(clock));
}

}  // namespace qlnf

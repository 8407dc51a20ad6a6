// The one file that opens the link's private state, for the link's own tests.
#include "link/link_test_access.h"

#include "link/device_link.h"

namespace qlnf {

LinkState& LinkTestAccess::state(DeviceLink& link) { return link.state_; }

}  // namespace qlnf

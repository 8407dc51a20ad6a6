#pragma once
// The tests' own door into the link's state: what a test sets up or checks
// there (counters, the stack, the poll's pace, a device listed by hand)
// that no window or row may reach.
#include "link/device_link.h"

namespace qlnf {

struct LinkTestAccess {
  static LinkState& state(DeviceLink& link) { return link.state_; }
  static QList<DeviceListEntry>& deviceList(DeviceLink& link) { return link.DeviceList; }
};

}  // namespace qlnf

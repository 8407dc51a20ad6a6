#pragma once
// The tests' own door into the link's state: what a test sets up or checks
// there (counters, the stack, the poll's pace, a device listed by hand)
// that no window or row may reach. It needs only the state's own header, so
// a test that reaches into the state does not rebuild with the whole link.
#include <QList>

#include "link/device_list.h"
#include "link/link_state.h"

namespace qlnf {

class DeviceLink;

struct LinkTestAccess {
  static LinkState& state(DeviceLink& link);
  static QList<DeviceListEntry>& deviceList(DeviceLink& link);
};

}  // namespace qlnf

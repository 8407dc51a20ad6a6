#pragma once
// The tests' own door into the link's state: what a test sets up or checks
// there (counters, the stack, the poll's pace, a device listed by hand)
// that no window or row may reach. It names the state without its header,
// so a test that reaches into the state includes link/link_state.h itself
// and neither it nor any other test rebuilds with the whole link.
// The faces are handed out here too: a test that only queues commands or
// runs a row's builder names the face it uses and leaves the link's
// complete type, the most edited header, to the files that need it.
#include <QDateTime>
#include <QList>
#include <functional>

namespace qlnf {

class DeviceLink;
struct DeviceListEntry;
struct LinkState;
class LinkControl;
class OperationContext;
class PagePort;
class StationPort;

struct LinkTestAccess {
  static LinkState& state(DeviceLink& link);
  static QList<DeviceListEntry>& deviceList(DeviceLink& link);

  static LinkControl& control(DeviceLink& link);
  static OperationContext& operations(DeviceLink& link);
  static PagePort& pages(DeviceLink& link);
  static StationPort& station(DeviceLink& link);
  // The clock devices are heard and aged by.
  static void setClockNow(DeviceLink& link, std::function<QDateTime()> clock);
};

}  // namespace qlnf

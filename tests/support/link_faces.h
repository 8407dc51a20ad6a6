#pragma once
// The device link as the program's own callers see it, for the tests and
// fixtures outside the link's: the faces a window, a row, a page and the
// station are handed, and what the main window sets and reads of the link.
// The link's state stays its own; what it does shows on the fake port and
// socket and in the window's displays.
#include <QDateTime>
#include <QList>
#include <cstdint>
#include <functional>

namespace qlnf {
class DeviceLink;
class LinkControl;
class OperationContext;
class PagePort;
class StationPort;
struct DeviceListEntry;
}  // namespace qlnf

namespace qlnf::test {

struct LinkFaces {
  static LinkControl& control(DeviceLink& link);
  static OperationContext& operations(DeviceLink& link);
  static PagePort& pages(DeviceLink& link);
  static StationPort& station(DeviceLink& link);

  // The poll's own interval, as the window sets it (DeviceLink::setPollPace).
  static void setPollPace(DeviceLink& link, int16_t milliseconds);
  // The devices heard on the network, as the window's list shows them.
  static const QList<DeviceListEntry>& deviceList(const DeviceLink& link);
  // The clock devices are heard and aged by.
  static void setClockNow(DeviceLink& link, std::function<QDateTime()> clock);
};

}  // namespace qlnf::test

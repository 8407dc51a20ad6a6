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

  // The poll's own interval and the serial port chosen when the window has
  // none, as the window sets them (DeviceLink::setPollPace, setComPortIndex).
  static void setPollPace(DeviceLink& link, int16_t milliseconds);
  static void setComPortIndex(DeviceLink& link, int16_t index);
  // The devices heard on the network, as the window's list shows them, and
  // the link's side of the operator's pick (the window's resets the counters
  // and the fields besides).
  static const QList<DeviceListEntry>& deviceList(const DeviceLink& link);
  static void pickDevice(DeviceLink& link, int index);
  // The clock devices are heard and aged by.
  static void setClockNow(DeviceLink& link, std::function<QDateTime()> clock);
  // The stack's top set by number over what its slots hold, as the
  // sequencer lowers it after a step: a test that runs a row's builder
  // itself stands in for the sequencer with it.
  static void setCommandStackTop(DeviceLink& link, int16_t top);
};

}  // namespace qlnf::test

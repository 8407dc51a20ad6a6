#pragma once
// What the device link needs of the window it works for, one face per
// concern: the status line with its counters and the chosen port, the
// progress display, and the network device check with the device list
// shown. The main window implements them; link tests use a fake. The step
// after a download is not the window's: it goes to the taker attached to
// the link (upgrade_step.h). The communication chosen and the pause are not
// asked here: the link reads them from TransportChoice.
namespace qlnf {

class DeviceListDisplay;
class LinkProgress;
class LinkStatus;

struct LinkHost {
  LinkStatus& status;
  LinkProgress& progress;
  DeviceListDisplay& devices;
};

}  // namespace qlnf

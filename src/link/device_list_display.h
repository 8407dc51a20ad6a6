#pragma once
// The window's side of the network device list: the device check it runs
// and the list it shows in step with the link's own.
#include <QString>

namespace qlnf {

class DeviceListDisplay {
 public:
  virtual ~DeviceListDisplay() = default;

  // The network device check: stopped while the link pauses, restarted with
  // `intervalMs` when the pause ends.
  virtual void stopDeviceCheck() = 0;
  virtual void restartDeviceCheck(int intervalMs) = 0;

  // A device at `address` announced itself (`listedNow`: it was not listed
  // before and is now the last entry).
  virtual void deviceHeard(const QString& address, bool listedNow) = 0;
  // Entry `index` went silent and is no longer listed.
  virtual void deviceDropped(int index) = 0;
  // The only device listed went silent: the list holds the empty entry.
  virtual void lastDeviceDropped() = 0;
};

}  // namespace qlnf

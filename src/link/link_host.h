#pragma once
// What the device link needs of the window it works for: the chosen port,
// the status line and the counters, the network device check and the device
// list shown, the progress display, and the production-run steps that
// follow a finished download. The main window implements it; link tests use
// a fake. The communication chosen and the pause are not asked here: the
// link reads them from TransportChoice.
#include <QString>
#include <cstdint>

namespace qlnf {

// What comes after a finished download or a restore of defaults.
enum class UpgradeStep {
  RestartCommunication,  // a manual upgrade: communication starts again
  RestoreDefaults,       // the main program of a production run: defaults are restored
  DownloadParameters,    // defaults restored in a production run: the parameters follow
  DownloadMainProgram,   // the boot loader is in: the main program follows
  DownloadBootLoader,    // the IAP loader is in: the boot loader follows
};

class LinkHost {
 public:
  virtual ~LinkHost() = default;

  // The entry chosen in the port list ("COMn"), empty when none is chosen.
  virtual QString chosenPort() const = 0;

  // The status line, and the counters of replies and of watchdog expiries.
  virtual void setStatus(const QString& text) = 0;
  virtual void showReplyCount(int32_t count) = 0;
  virtual void showTimeoutCount(int32_t count) = 0;

  // The network device check: stopped while the link pauses, restarted with
  // `intervalMs` when the pause ends.
  virtual void stopDeviceCheck() = 0;
  virtual void restartDeviceCheck(int intervalMs) = 0;

  // The link's device list, which the window shows: a device at `address`
  // announced itself (`listedNow`: it was not listed before and is now the
  // last entry).
  virtual void deviceHeard(const QString& address, bool listedNow) = 0;
  // Entry `index` went silent and is no longer listed.
  virtual void deviceDropped(int index) = 0;
  // The only device listed went silent: the list holds the empty entry.
  virtual void lastDeviceDropped() = 0;

  // Progress of an upgrade or a RAM test: started with its maximum (timed:
  // it advances by itself every second), advanced, and taken off the screen.
  virtual void startProgress(int16_t maximum, int16_t timed) = 0;
  virtual void stepProgress(int16_t step) = 0;
  virtual void endProgress() = 0;

  virtual void continueUpgrade(UpgradeStep next) = 0;
};

}  // namespace qlnf

#pragma once
// What the device link shows on the status line and its counters, and the
// port it is to open. The main window keeps these displays.
#include <QString>
#include <cstdint>

namespace qlnf {

class LinkStatus {
 public:
  virtual ~LinkStatus() = default;

  // The entry chosen in the port list ("COMn"), empty when none is chosen.
  virtual QString chosenPort() const = 0;

  // The status line, and the counters of replies and of watchdog expiries.
  virtual void setStatus(const QString& text) = 0;
  virtual void showReplyCount(int32_t count) = 0;
  virtual void showTimeoutCount(int32_t count) = 0;
};

}  // namespace qlnf

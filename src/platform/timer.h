#pragma once
// A window timer with the semantics the program relies on:
// - enabling a timer that already runs does not restart it;
// - a new interval restarts a timer that is enabled;
// - interval 0 means the timer does not tick, whatever its enabled state.
// The handler is a plain method; tests call it directly instead of waiting.
#include <functional>

namespace qlnf {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setEnabled(bool on) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setInterval(int ms) = 0;
  virtual int interval() const = 0;
  // True when the timer is enabled with an interval above 0.
  bool isRunning() const { return isEnabled() && interval() > 0; }
  std::function<void()> onTick;
};

}  // namespace qlnf

#pragma once
// The timer of the fake platform: it ticks only when a test fires it.
#include "platform/timer.h"

namespace qlnf::test {

class FakeTimer : public Timer {
 public:
  void setEnabled(bool on) override { enabled_ = on; }
  bool isEnabled() const override { return enabled_; }
  void setInterval(int ms) override { interval_ = ms; }
  int interval() const override { return interval_; }
  // Runs the tick handler as the clock would (only when running).
  void fire() {
    if (isRunning() && onTick) onTick();
  }

 private:
  bool enabled_ = false;
  int interval_ = 0;
};

}  // namespace qlnf::test

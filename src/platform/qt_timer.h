#pragma once
// The window timer over QTimer, with the semantics of timer.h. Its ticks pass
// the event gate: a tick that falls while a message box of a handler is open
// runs once after that handler has ended, and only if the timer still runs.
#include <QObject>
#include <QTimer>

#include "platform/timer.h"

namespace qlnf {

class QtTimer : public QObject, public Timer {
  Q_OBJECT

 public:
  QtTimer();
  ~QtTimer() override;

  void setEnabled(bool on) override;
  bool isEnabled() const override { return enabled_; }
  void setInterval(int ms) override;
  int interval() const override { return interval_; }

  // Milliseconds to the next tick; -1 when the timer does not tick.
  int remainingTime() const { return timer_.remainingTime(); }

 private:
  void restart();

  QTimer timer_;
  bool enabled_ = false;
  int interval_ = 0;
};

}  // namespace qlnf

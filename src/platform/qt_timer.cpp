/*
 * Keeps the enabled flag and interval apart from the QTimer, which runs only while both allow it.
 * Each timeout is posted through the event gate with the timer as coalesce key, so ticks that fall
 * while a box is open collapse into one.
 */
#include "platform/qt_timer.h"

#include "platform/event_gate.h"

namespace qlnf {

QtTimer::QtTimer() {
  // PreciseTimer keeps the ticks at the interval asked for instead of letting Qt round them.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    EventGate::instance().post(
        this,
        [this] {
          // Checked on delivery, because the tick may have waited at the gate while the timer was
          // stopped.
          if (isRunning() && onTick) onTick();
        },
        this);
  });
}

QtTimer::~QtTimer() {
  onTick = nullptr;
  timer_.stop();
}

void QtTimer::restart() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

void QtTimer::setEnabled(bool on) {
  // Enabling a timer that already runs leaves its count alone.
  if (on == enabled_) return;
  enabled_ = on;
  restart();
}

void QtTimer::setInterval(int ms) {
  // A negative interval counts as zero, and zero stops the timer.
  if (ms < 0) ms = 0;
  if (ms == interval_) return;
  interval_ = ms;
  restart();
}

}  // namespace qlnf

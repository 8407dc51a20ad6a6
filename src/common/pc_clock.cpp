/*
 * Serves the PC time through a replaceable function held in a function-local static.
 */
#include "common/pc_clock.h"

namespace qlnf {

namespace {
std::function<QDateTime()>& clockSource() {
  static std::function<QDateTime()> source;
  return source;
}
}  // namespace

// While no clock is set, the system clock answers.
QDateTime pcNow() { return clockSource() ? clockSource()() : QDateTime::currentDateTime(); }

void setPcClock(std::function<QDateTime()> clock) { clockSource() = std::move(clock); }

}  // namespace qlnf

#pragma once
// The PC's present date and time, read through one function so that tests
// can stand in a clock of their own.
#include <QDateTime>
#include <functional>

namespace qlnf {

QDateTime pcNow();

// Replaces the clock that pcNow() reads; an empty function puts the system
// clock back.
void setPcClock(std::function<QDateTime()> clock);

}  // namespace qlnf

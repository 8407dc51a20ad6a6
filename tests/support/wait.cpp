/*
 * Both waits forward to the simulator's event pump.
 */
#include "support/wait.h"

#include "sim/simulator.h"

namespace qlnf::test {

bool waitUntil(const std::function<bool()>& cond, int timeoutMs) { return sim::pumpUntil(cond, timeoutMs); }

// A condition that never holds pumps for the whole interval.
void pumpFor(int ms) { sim::pumpUntil([] { return false; }, ms); }

}  // namespace qlnf::test

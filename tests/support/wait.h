#pragma once
// Waiting in end-to-end tests: the program's handlers run on the Qt event
// loop of the test thread, so a test that waits for them must pump it.
#include <functional>

namespace qlnf::test {

// Pumps the Qt event loop (with short sleeps) until `cond` holds or
// `timeoutMs` has passed; returns whether it holds.
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 5000);

// Pumps the event loop for `ms` (for checks that something did not happen
// after something else that did; never as a substitute for a timer handler).
void pumpFor(int ms);

}  // namespace qlnf::test

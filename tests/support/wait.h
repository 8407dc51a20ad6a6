#pragma once
// Waiting in end-to-end tests: the program's handlers run on the Qt event
// loop of the test thread, so a test that waits for them must pump it.
#include <functional>

namespace qlnf::test {

// A sanitizer build runs the program and the simulator several times slower:
// the short waits that tell a silent device from one still answering get
// this many times their time there, and stay as they are in a normal build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowBuildFactor = 4;
#else
inline constexpr int kSlowBuildFactor = 1;
#endif

// Pumps the Qt event loop (with short sleeps) until `cond` holds or
// `timeoutMs` has passed; returns whether it holds.
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 5000);

// Pumps the event loop for `ms` (for checks that something did not happen
// after something else that did; never as a substitute for a timer handler).
void pumpFor(int ms);

}  // namespace qlnf::test

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/qt_timer.h"
#include "support/wait.h"

using namespace qlnf;
using namespace qlnf::test;

namespace {
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

// The count to the next tick tells whether the timer was restarted, without
// waiting for the tick itself.
TEST(QtTimer, EnablingARunningTimerKeepsItsCountAndANewIntervalRestartsIt) {
  QtTimer t;
  t.setInterval(1000);
  EXPECT_EQ(t.remainingTime(), -1);  // not enabled yet
  t.setEnabled(true);
  EXPECT_GT(t.remainingTime(), 950);

  sleepMs(120);
  t.setEnabled(true);
  EXPECT_LE(t.remainingTime(), 900);  // not restarted
  t.setInterval(1000);
  EXPECT_LE(t.remainingTime(), 900);  // the same interval is no new interval

  t.setInterval(2000);
  EXPECT_GT(t.remainingTime(), 1950);  // restarted with the new interval
  EXPECT_TRUE(t.isRunning());

  t.setInterval(0);  // does not tick, though still enabled
  EXPECT_EQ(t.remainingTime(), -1);
  EXPECT_TRUE(t.isEnabled());
  EXPECT_FALSE(t.isRunning());

  t.setEnabled(false);
  t.setInterval(500);  // a disabled timer stays stopped
  EXPECT_EQ(t.remainingTime(), -1);
  EXPECT_FALSE(t.isRunning());
}

TEST(QtTimer, TicksWhileEnabledAndStopsWhenDisabled) {
  QtTimer t;
  int ticks = 0;
  t.onTick = [&] {
    if (++ticks == 3) t.setEnabled(false);
  };
  t.setInterval(5);
  t.setEnabled(true);
  ASSERT_TRUE(waitUntil([&] { return ticks == 3; }));
  pumpFor(30);
  EXPECT_EQ(ticks, 3);
}

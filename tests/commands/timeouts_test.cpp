// Reply time-out, receive watchdog and the pause.
#include "commands/read_requests.h"
#include "link/device_link.h"
#include "link/link_fixture.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "support/fake_link_host.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"

namespace qlnf::test {

using TimeoutTest = LinkTest;

TEST_F(TimeoutTest, MissingReplyEndsInTimeOutAndTheSequenceGoesOn) {
  push({37, 1});
  tick();
  ASSERT_TRUE(waiting());
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());
  EXPECT_EQ(pagePort().commandStackTop(), 1);  // not repeated
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(37));
}

TEST_F(TimeoutTest, WatchdogCountsAndThrowsAwayAPartialReply) {
  link->send(GetSysInfo());
  port->deliver(hex("55 55 01 02"));  // part of a reply that never completes
  ASSERT_TRUE(watchdog().isEnabled());
  watchdog().fire();
  EXPECT_FALSE(watchdog().isEnabled());
  EXPECT_EQ(host.timeoutCount, 1);
  EXPECT_EQ(port->bytesWaiting(), 0);
  // The watchdog neither resumes nor stops the sequencer.
  EXPECT_TRUE(timer1().isEnabled());

  // Over the network it only counts.
  useNetwork();
  port->deliver(hex("01 02"));
  watchdog().setEnabled(true);
  watchdog().fire();
  EXPECT_EQ(host.timeoutCount, 2);
  EXPECT_EQ(port->bytesWaiting(), 2);
}

TEST_F(TimeoutTest, UpgradeStartIsSentAgainAfterItsTimeOut) {
  push({1, 45});
  tick();
  const QByteArray start = lastWritten();
  ASSERT_EQ(start, serialFrame(45));
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("系统升级超时"));
  tick();
  EXPECT_EQ(port->written.size(), 2);
  EXPECT_EQ(lastWritten(), start);
  // The command after it is an ordinary one again: its time-out repeats nothing.
  replyOfLength(45, 7);
  tick();
  ASSERT_EQ(lastWritten(), serialFrame(1));
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(TimeoutTest, PauseHoldsTheSequencerAndTheDeviceCheck) {
  auto& sleep = sleepTimer();
  host.restartDeviceCheck(10000);
  timer2().setEnabled(true);  // a request is pending: its time-out keeps running
  EXPECT_TRUE(link->Sleeping(5000));
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_FALSE(host.deviceCheckOn);
  EXPECT_TRUE(timer2().isEnabled());
  EXPECT_TRUE(sleep.isEnabled());
  EXPECT_EQ(sleep.interval(), 5000);
  sleep.fire();
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());
  EXPECT_FALSE(sleep.isEnabled());
  EXPECT_TRUE(host.deviceCheckOn);
  EXPECT_EQ(host.deviceCheckInterval, 5000);
}

}  // namespace qlnf::test

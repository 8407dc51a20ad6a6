// A flood of refusals leaves a few lines: the first from each sender with
// its reason, then one summary a minute per reason.
#include <gtest/gtest.h>

#include <QStringList>

#include "common/log_throttle.h"

namespace qlnf {
namespace {

class LogThrottleTest : public ::testing::Test {
 protected:
  qint64 now = 1000;
  QStringList lines;
  LogThrottle throttle{QStringLiteral("wsckR_W_DataArrival(Form1)"), [this] { return now; },
                       [this](const QString& line) { lines << line; }};

  void foreign(const QString& host, int times = 1) {
    for (int k = 0; k < times; ++k)
      throttle.refuse(QStringLiteral("非当前设备的数据报"), host, QStringLiteral("忽略非当前设备的数据报：") + host);
  }
};

TEST_F(LogThrottleTest, FirstRefusalPerSenderThenOneSummaryAMinutePerReason) {
  foreign(QStringLiteral("10.0.0.9:5000"), 5000);
  foreign(QStringLiteral("10.0.0.8:5000"), 10);
  throttle.refuse(QStringLiteral("设备公告不可用"), QStringLiteral("10.0.0.9"), QStringLiteral("设备10.0.0.9公告的端口0不可用，已忽略"));
  EXPECT_EQ(lines, (QStringList{"忽略非当前设备的数据报：10.0.0.9:5000", "忽略非当前设备的数据报：10.0.0.8:5000",
                                "设备10.0.0.9公告的端口0不可用，已忽略"}));
  EXPECT_EQ(throttle.pending(QStringLiteral("非当前设备的数据报")), 5008);

  // Just short of the minute: still nothing more.
  now += LogThrottle::kSummaryIntervalMs - 1;
  foreign(QStringLiteral("10.0.0.9:5000"));
  throttle.flushDue();
  EXPECT_EQ(lines.size(), 3);

  // The minute is up: the next refusal brings the summary of its reason only.
  now += 1;
  foreign(QStringLiteral("10.0.0.9:5000"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[3], QStringLiteral("非当前设备的数据报，已忽略 5010 个数据报"));
  EXPECT_EQ(throttle.pending(QStringLiteral("非当前设备的数据报")), 0);

  // The flood stops: a timer's flush writes what the last minute counted,
  // once, and a quiet reason writes nothing.
  foreign(QStringLiteral("10.0.0.8:5000"), 3);
  now += LogThrottle::kSummaryIntervalMs;
  throttle.flushDue();
  throttle.flushDue();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[4], QStringLiteral("非当前设备的数据报，已忽略 3 个数据报"));

  // On stop every pending count is written at once.
  foreign(QStringLiteral("10.0.0.8:5000"), 2);
  throttle.flushAll();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[5], QStringLiteral("非当前设备的数据报，已忽略 2 个数据报"));
}

// Senders from ever new addresses: a bounded number of first lines, the
// rest counted.
TEST_F(LogThrottleTest, NewSendersBeyondTheRememberedOnesAreOnlyCounted) {
  for (int k = 0; k < 5000; ++k) foreign(QStringLiteral("10.1.%1.%2:5000").arg(k / 256).arg(k % 256));
  EXPECT_EQ(lines.size(), LogThrottle::kSendersRemembered);
  EXPECT_EQ(throttle.pending(QStringLiteral("非当前设备的数据报")), 5000 - LogThrottle::kSendersRemembered);
}

}  // namespace
}  // namespace qlnf

// A firmware download over the network with the device's acknowledgements
// as write replies: the start pauses the sequencer, the index and the
// progress move on acknowledgements only, a time-out or a failure reply
// repeats the step, three in a row fail the download.
#include "commands/upgrade_operations.h"
#include "common/bytes.h"
#include "common/production_state.h"
#include "link/link_host.h"
#include "link/network_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "support/fake_dialogs.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"

namespace qlnf::test {

class NetworkUpgradeTest : public NetworkLinkTest {
 protected:
  void SetUp() override {
    NetworkLinkTest::SetUp();
    production.ImageBlocks = QByteArray(3 * 512, '\0');
    for (int i = 0; i < production.ImageBlocks.size(); ++i) production.ImageBlocks[i] = static_cast<char>(i / 512 + 1);
    production.ImageBlockCount = 3;
    SetUpdateCmd(linkControl(), host.faces().progress, production, choice);
    host.restartDeviceCheck(10000);
  }
  // The block the last datagram carried (1, 2 or 3), 0 for another request.
  int blockSent() {
    const QByteArray d = lastDatagram();
    return d.size() == 18 + 512 ? static_cast<uint8_t>(d[18]) : 0;
  }
  // Start and size, acknowledged; the pause after the start ends.
  void startAndSize() {
    tick();
    writeReply();
    sleepTimer().fire();
    tick();
    writeReply();
  }
};

TEST_F(NetworkUpgradeTest, StartAcknowledgedPausesTheSequencerWithoutATimeOutLeft) {
  tick();
  ASSERT_TRUE(waiting());
  EXPECT_EQ(u16(lastDatagram(), 12), 0);  // item 0: the start
  writeReply();
  EXPECT_EQ(status(), QStringLiteral("开始升级，请等待..."));
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());  // nothing can repeat the start the device has taken
  EXPECT_FALSE(host.deviceCheckOn);
  EXPECT_TRUE(sleepTimer().isEnabled());
  EXPECT_EQ(sleepTimer().interval(), 5000);
  EXPECT_EQ(host.progressValue, 2);
  sleepTimer().fire();
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_TRUE(host.deviceCheckOn);
  EXPECT_EQ(host.deviceCheckInterval, 5000);
  tick();
  EXPECT_EQ(u16(lastDatagram(), 12), 1);  // the size follows
}

TEST_F(NetworkUpgradeTest, BlocksMoveOnOnlyWhenAcknowledgedAndTheLastEndsTheDownload) {
  startAndSize();
  EXPECT_EQ(host.progressValue, 3);
  tick();
  EXPECT_EQ(blockSent(), 1);
  writeReply();
  EXPECT_EQ(status(), QStringLiteral("发送升级数据成功"));
  EXPECT_EQ(production.ImageBlockIndex, 1);

  // Block 2 not acknowledged in time: the same block again.
  tick();
  EXPECT_EQ(blockSent(), 2);
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("系统升级超时"));
  tick();
  EXPECT_EQ(blockSent(), 2);
  // Refused: the same block again.
  writeReply(0x8D);
  EXPECT_EQ(status(), QStringLiteral("写服务失败"));
  EXPECT_EQ(production.ImageBlockIndex, 1);
  tick();
  EXPECT_EQ(blockSent(), 2);
  writeReply();
  EXPECT_EQ(production.ImageBlockIndex, 2);

  // A late second acknowledgement of the same request changes nothing.
  writeReply();
  EXPECT_EQ(production.ImageBlockIndex, 2);

  timer1().setInterval(10);
  tick();
  EXPECT_EQ(blockSent(), 3);
  writeReply();
  EXPECT_EQ(production.ImageBlockIndex, 3);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{QStringLiteral("升级成功！")});
  EXPECT_FALSE(host.progressShown);
  EXPECT_EQ(timer1().interval(), 300);
  EXPECT_EQ(host.deviceCheckInterval, 7000);
  EXPECT_TRUE(host.deviceCheckOn);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(pagePort().commandAt(0), kNetworkPoll);
  EXPECT_TRUE(host.continued.isEmpty());  // nothing follows a download over the network
}

TEST_F(NetworkUpgradeTest, ThreeStepsInARowWithoutAcknowledgementFailTheDownload) {
  startAndSize();
  tick();
  timeOut();
  tick();
  writeReply(0x8D);
  tick();
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("系统升级失败"));
  EXPECT_EQ(production.UpgradeState, 255);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(production.ImageBlockIndex, 0);
  const QStringList boxes = platform.fakeDialogs().texts();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("系统升级失败")));
  EXPECT_FALSE(boxes.contains(QStringLiteral("升级成功！")));
}

}  // namespace qlnf::test

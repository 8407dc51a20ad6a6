// The device link over the network against the simulated device: the
// program's Qt UDP adapter as wsckR_W, fake timers driven by the test (no
// test waits on a real time-out), fake dialogs.
#include "commands/upgrade_operations.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "link/device_link.h"
#include "link/link_fixture.h"
#include "link/link_host.h"
#include "link/page_port.h"
#include "platform/qt_udp_socket.h"
#include "sim/simulator.h"
#include "support/fake_dialogs.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/log_files.h"
#include "support/loopback.h"
#include "support/wait.h"

namespace qlnf::test {

namespace {

// The fake platform, but real UDP sockets; the first one made is the
// link's request socket.
class UdpSimPlatform : public FakePlatform {
 public:
  std::unique_ptr<UdpSocket> createUdpSocket() override {
    auto socket = std::make_unique<QtUdpSocket>();
    made.push_back(socket.get());
    return socket;
  }
  std::vector<UdpSocket*> made;
};

}  // namespace

class NetworkSimTest : public ::testing::Test, public ProgramStates {
 public:
  void SetUp() override {
    removeLogs();
    // The link binds the device's port number on its own address, beside
    // the simulator's 127.0.0.2.
    bindProgramAtProcessAddress();
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    choice = {.network = true};
    const FakePlatform::Mark before = platform.mark();
    link = std::make_unique<DeviceLink>(platform, host.faces(), choice, device, production, aqStation);
    link->attachUpgradeSteps(&host);
    parts = platform.linkPartsAfter(before);
    UdpSocket& requests = *platform.made.at(0);
    requests.setRemote(sim.udpAddress(), sim.udpPort());
    ASSERT_TRUE(requests.bind(sim.udpPort())) << qPrintable(requests.errorText());
    link->setPollPace(300);
    timer1().setInterval(300);
    timer1().setEnabled(true);
    parts.timMscon->setInterval(5000);
  }
  void TearDown() override {
    link.reset();
    sim.stop();
  }

  void loadScript() { SetUpdateCmd(*link, host.faces().progress, production, choice); }
  PagePort& pagePort() { return LinkFaces::pages(*link); }
  FakeTimer& timer1() { return *parts.Timer1; }
  FakeTimer& timer2() { return *parts.Timer2; }

  // One tick that sends a request: waits until the device has it, then
  // until a reply ends the wait (the pause after the start included), or
  // fires the reply time-out when none does.
  void stepAgainstDevice() {
    const size_t requests = sim.requestCount();
    const size_t sent = sim.sentCount();
    timer1().fire();
    ASSERT_TRUE(sim.waitForRequests(requests + 1));
    // The device chose its answer when it logged the request; once it is
    // idle, that answer has left, or there is none.
    ASSERT_TRUE(sim.waitUntilIdle());
    if (sim.sentCount() > sent && waitUntil([&] { return !timer2().isEnabled(); }, 2000)) {
      FakeTimer& pause = *parts.Sleep_Timer;
      if (pause.isEnabled()) pause.fire();
      return;
    }
    timer2().fire();
  }

  sim::Simulator sim{sim::Simulator::Options{false, true}};
  UdpSimPlatform platform;
  FakeLinkHost host;
  TransportChoice choice;
  std::unique_ptr<DeviceLink> link;
  FakePlatform::LinkParts parts;
};

TEST_F(NetworkSimTest, DownloadHoldsExactlyTheImageThroughALostAcknowledgementAndARefusal) {
  QByteArray image(3 * 512, '\0');
  for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 13 + 5) & 0xFF);
  production.ImageBlocks = image;
  production.ImageBlockCount = 3;
  // Block 1 kept but not acknowledged; the reply to the third block request
  // (block 1 again) a failure, so block 1 goes a third time.
  sim.dropBlockAck(1);
  sim.faultForNet(sim::kWriteKind, 10003, 2, {sim::FaultKind::FailStatus}, 1, 2);

  loadScript();
  for (int steps = 0; steps < 12 && production.ImageBlockIndex < production.ImageBlockCount; ++steps)
    stepAgainstDevice();
  ASSERT_EQ(production.ImageBlockIndex, 3);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{QStringLiteral("升级成功！")});
  const auto upgrade = sim.withModel([](sim::DeviceModel& m) { return m.upgrade; });
  EXPECT_EQ(upgrade.starts, 1);
  EXPECT_EQ(upgrade.announcedBlocks, 3);
  EXPECT_EQ(upgrade.image, image);

  QList<int> items;
  for (const auto& r : sim.requests()) items << r.net.item;
  EXPECT_EQ(items, (QList<int>{0, 1, 2, 2, 2, 2, 2}));
}

TEST_F(NetworkSimTest, ADeviceThatStopsAnsweringFailsTheDownload) {
  production.ImageBlocks = QByteArray(2 * 512, '\x11');
  production.ImageBlockCount = 2;
  sim.faultForNet(sim::kWriteKind, 10003, 2, {sim::FaultKind::Drop});
  loadScript();
  for (int steps = 0; steps < 5; ++steps) stepAgainstDevice();
  EXPECT_EQ(production.UpgradeState, 255);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  const QStringList boxes = platform.fakeDialogs().texts();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("系统升级失败")));
}

TEST_F(NetworkSimTest, RepliesTheLinkMustNotTrustEndLikeALostOne) {
  struct Case {
    const char* what;
    std::optional<sim::Fault> fault;
    bool completes;
    QString text;
  };
  const Case cases[] = {
      {"whole reply", std::nullopt, true, QStringLiteral("读取zigbee参数成功")},
      {"failure status", sim::Fault{sim::FaultKind::FailStatus}, true, QStringLiteral("读服务响应错误")},
      {"stale number", sim::Fault{sim::FaultKind::StaleNumber}, false, QStringLiteral("读取以太网zigbee参数")},
      // A block cut short is the device's answer all the same: the read ends,
      // saying that nothing could be shown.
      {"record cut short", sim::Fault{sim::FaultKind::Truncate, 0, 45}, true,
       QStringLiteral("读取的zigbee参数不完整，未显示")},
      {"lost reply", sim::Fault{sim::FaultKind::Drop}, false, QStringLiteral("读取以太网zigbee参数")},
  };
  // The ZigBee read waits for its 34-byte block. A stale number names the
  // request before, which is answered only while recent: it is made old.
  qint64 nowMs = 0;
  link->setClockMs([&] { return nowMs; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nowMs += 3001;
    if (c.fault) sim.faultNextReply(*c.fault);
    link->pushCommand(176);
    const int32_t before = host.replyCount;
    const size_t requests = sim.requestCount();
    timer1().fire();
    ASSERT_TRUE(sim.waitForRequests(requests + 1));
    if (c.fault && c.fault->kind == sim::FaultKind::Drop) {
      pumpFor(50);
    } else {
      ASSERT_TRUE(waitUntil([&] { return host.replyCount > before; }));
    }
    EXPECT_EQ(!timer2().isEnabled(), c.completes);
    EXPECT_EQ(host.status, c.text);
    if (timer2().isEnabled()) timer2().fire();
  }
}

}  // namespace qlnf::test

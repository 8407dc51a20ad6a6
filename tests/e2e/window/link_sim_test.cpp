// The device link against the simulated device on a pseudo-terminal: the
// program's Qt serial adapter on COM1, fake timers driven by the test (no
// test waits on a real time-out), fake dialogs.
#include "commands/upgrade_operations.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/link_control.h"
#include "link/link_host.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "mainwindow/form1.h"
#include "platform/qt_serial_port.h"
#include "sim/simulator.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/wait.h"

namespace qlnf::test {

namespace {

// The fake platform, but a real serial port: the first one made is the
// link's.
class SerialSimPlatform : public FakePlatform {
 public:
  std::unique_ptr<SerialPort> createSerialPort() override {
    auto port = std::make_unique<QtSerialPort>();
    made.push_back(port.get());
    noteRealSerialPort();
    return port;
  }
  std::vector<SerialPort*> made;
};

}  // namespace

class LinkSimTest : public ::testing::Test, public ProgramStates {
 public:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    qputenv("QLNF_COM1", sim.serialPath().toLocal8Bit());
    const FakePlatform::Mark before = platform.mark();
    form.build(platform, *this);
    parts = platform.linkPartsAfter(before);
    form->optComm[0]->setChecked(true);
    SerialPort& port = *platform.made.at(0);
    port.setPortNumber(1);
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,1")));
    ASSERT_TRUE(port.open()) << qPrintable(port.errorText());
    device.AiMaxIndex = 7;
    LinkFaces::setPollPace(form->link(), 300);
    timer1().setInterval(300);
    timer1().setEnabled(true);
  }
  void TearDown() override {
    form.reset();
    sim.stop();
    qunsetenv("QLNF_COM1");
  }

  LinkControl& linkControl() { return LinkFaces::control(form->link()); }
  PagePort& pagePort() { return LinkFaces::pages(form->link()); }
  FakeTimer& timer1() { return *parts.Timer1; }
  FakeTimer& timer2() { return *parts.Timer2; }
  QString status() const { return form->Text2->text(); }

  // One sequencer tick that sends a request: waits until the device has it,
  // then until the wait ends by a reply, or fires the reply time-out when
  // the device stays silent. Returns whether a reply ended the wait.
  bool stepAgainstDevice() {
    const size_t requests = sim.requestCount();
    const size_t sent = sim.sentCount();
    timer1().fire();
    EXPECT_TRUE(sim.waitForRequests(requests + 1));
    // The device chose its answer when it logged the request; once it is
    // idle, that answer has left, or there is none.
    EXPECT_TRUE(sim.waitUntilIdle());
    if (sim.sentCount() > sent && waitUntil([&] { return !timer2().isEnabled(); }, 2000)) return true;
    timer2().fire();
    return false;
  }

  SerialSimPlatform platform;
  FakePlatform::LinkParts parts;
  sim::Simulator sim;
  TestWindow form;
};

TEST_F(LinkSimTest, PushedCommandRunsAndItsReplyCompletesIt) {
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.deviceType = 0x6B; });
  linkControl().pushCommand(1);
  EXPECT_TRUE(stepAgainstDevice());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_TRUE(timer1().isEnabled());
  // The device's whole reply of 111 bytes was taken: decoded, the device
  // type is its byte 3 + 30.
  ASSERT_EQ(sim.sent().back().bytes.size(), 111);
  EXPECT_EQ(device.SysInfo.DeviceTypeCode, 0x6B);
  EXPECT_EQ(form->Text4->text(), QStringLiteral("1"));
  const auto log = sim.requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].raw, hex("55 55 01 7E 80 AA AA"));
}

TEST_F(LinkSimTest, RepliesTheLinkMustNotTrustEndLikeALostOne) {
  struct Case {
    const char* what;
    std::optional<sim::Fault> fault;
    bool completes;
    QString text;  // status line before the time-out
  };
  const Case cases[] = {
      {"whole reply", std::nullopt, true, QStringLiteral("读设备MAC地址成功")},
      {"reply in two chunks", sim::Fault{sim::FaultKind::Split, 30, 20}, true, QStringLiteral("读设备MAC地址成功")},
      {"lost reply", sim::Fault{sim::FaultKind::Drop}, false, QStringLiteral("正在读设备MAC地址")},
      {"corrupted CRC", sim::Fault{sim::FaultKind::CorruptCrc}, false, QStringLiteral("CRC 校验错误")},
      {"wrong trailer", sim::Fault{sim::FaultKind::CorruptTrailer}, false, QStringLiteral("正在读设备MAC地址")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) sim.faultNextReply(*c.fault);
    linkControl().pushCommand(37);
    // The replies the window's 接收 counter shows.
    const qsizetype before = form->Text4->text().toInt();
    const size_t requests = sim.requestCount();
    timer1().fire();
    ASSERT_TRUE(sim.waitForRequests(requests + 1));
    if (c.completes) {
      EXPECT_TRUE(waitUntil([&] { return !timer2().isEnabled(); }));
      EXPECT_EQ(form->Text4->text().toInt(), before + 1);
      EXPECT_EQ(status(), c.text);
      EXPECT_TRUE(timer1().isEnabled());
      continue;
    }
    if (c.fault->kind != sim::FaultKind::Drop) {
      EXPECT_TRUE(waitUntil([&] { return form->Text4->text().toInt() > before; }));
    }
    pumpFor(50);
    EXPECT_TRUE(timer2().isEnabled());
    EXPECT_FALSE(timer1().isEnabled());
    EXPECT_EQ(status(), c.text);
    timer2().fire();
    EXPECT_EQ(status(), QStringLiteral("通讯超时"));
    EXPECT_TRUE(timer1().isEnabled());
  }
}

TEST_F(LinkSimTest, FirmwareDownloadSurvivesARefusedBlock) {
  // Three blocks, the last one padded with 0xFF.
  QByteArray image(1300, '\0');
  for (int i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 13 + 5) & 0xFF);
  QByteArray blocks = image + QByteArray(3 * 512 - image.size(), '\xFF');
  production.ImageBlocks = blocks;
  production.ImageBlockCount = 3;
  production.UpgradeState = 0;

  // The device refuses block 1 once (keeps nothing, answers nothing), as it
  // does when the block reaches it damaged; the program must send it again.
  sim.withModel([](sim::DeviceModel& m) {
    m.setSerialHandler(47, [refused = false](sim::DeviceModel& d, const QByteArray& block) mutable
                       -> std::optional<QByteArray> {
      if (d.upgrade.blocksReceived == 1 && !refused) {
        refused = true;
        return std::nullopt;
      }
      ++d.upgrade.blocksReceived;
      d.upgrade.image.append(block);
      return QByteArray();
    });
  });

  SetUpdateCmd(LinkFaces::control(form->link()), form->linkHost().progress, production, form->transport());
  int steps = 0;
  while (production.ImageBlockIndex < production.ImageBlockCount && steps++ < 12) stepAgainstDevice();
  ASSERT_EQ(production.ImageBlockIndex, 3);
  // A manual upgrade restarts communication with the start-up reads.
  EXPECT_EQ(status(), QStringLiteral("运行开始................"));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.upgrade.image; }), blocks);

  // The first start-up read goes at the communication speed.
  stepAgainstDevice();
  const auto log = sim.requests();
  QList<int> codes, bauds;
  for (const auto& r : log) {
    codes << r.code;
    bauds << r.baud;
  }
  EXPECT_EQ(codes, (QList<int>{45, 46, 47, 47, 47, 47, 21}));
  EXPECT_EQ(bauds, (QList<int>{9600, 9600, 115200, 115200, 115200, 115200, 9600}));
  EXPECT_EQ(log[3].payload, log[4].payload);  // the refused block went again
}

}  // namespace qlnf::test

// The network road against hostile senders and slow devices, with the
// catalogue's rows: foreign datagrams and unlistable announcements refused
// on arrival with a bounded log, the device list capped, slow replies
// matched to the request they answer, nothing handled from a dropped
// device, and the operation's name recorded for the sender.
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "link/device_link.h"
#include "link/device_list.h"
#include "link/link_state.h"
#include "link/link_test_access.h"
#include "link/network_fixture.h"
#include "support/announcement.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf::test {

class NetworkHardening : public NetworkLinkTest {
 public:
  void SetUp() override {
    NetworkLinkTest::SetUp();
    link->setClockMs([this] { return nowMs; });
  }
  LinkState& linkState() { return LinkTestAccess::state(*link); }
  FakeUdpSocket& discovery() { return *platform.udpSockets.at(1); }
  void announce(const std::array<uint8_t, 4>& ip, uint16_t port = 5000) {
    discovery().deliver(announcementDatagram(ip, port), deviceAddressText(ip), port);
  }
  qint64 nowMs = 1000;
};

TEST_F(NetworkHardening, ForeignDatagramsAreDroppedOnArrivalAndTheLogSummarisesThemOnceAMinute) {
  int handled = 0;
  const auto handler = socket().onDatagram;
  socket().onDatagram = [&](const QByteArray& d, const QString& h, quint16 p) {
    ++handled;
    handler(d, h, p);
  };
  for (int k = 0; k < 5000; ++k) socket().deliver(replyDatagram(0x4C, 1), QStringLiteral("127.0.0.9"), 5000 + k % 7);
  socket().deliver(replyDatagram(0x4C, 1), QStringLiteral("127.0.0.10"), 5000);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(linkState().NetReplyCounter, 0);
  // The first refusal of each sender, with its reason.
  EXPECT_EQ(logCount(QStringLiteral("忽略非当前设备的数据报：127.0.0.9:5000")), 1);
  EXPECT_EQ(logCount(QStringLiteral("忽略非当前设备的数据报：127.0.0.10:5000")), 1);
  EXPECT_EQ(logCount(QStringLiteral("已忽略")), 0);

  // A minute on, the next tick writes one summary; a quiet minute none.
  nowMs += 60000;
  tick();
  EXPECT_EQ(logCount(QStringLiteral("非当前设备的数据报，已忽略 4999 个数据报")), 1);
  nowMs += 60000;
  tick();
  EXPECT_EQ(logCount(QStringLiteral("已忽略")), 1);

  // The device itself is still heard.
  push({23});
  tick();
  readReply();
  EXPECT_EQ(handled, 1);
}

TEST_F(NetworkHardening, TheDeviceListHoldsAtMost256AndRefusesTheRestWithOneLineAndASummary) {
  link->stop();
  link->startNetwork();
  QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(8, 0, 0));
  link->setClockNow([&] { return now; });
  for (int k = 0; k < 5000; ++k) announce({127, 0, static_cast<uint8_t>(1 + k / 250), static_cast<uint8_t>(1 + k % 250)});
  EXPECT_EQ(link->deviceList().size(), DeviceLink::kMaxListedDevices);
  EXPECT_EQ(host.devicesShown.size(), DeviceLink::kMaxListedDevices);
  EXPECT_EQ(logCount(QStringLiteral("设备列表已满")), 1);  // the first refusal; the rest counted

  // A listed device is still heard; the summary comes with the device check.
  now = now.addSecs(6);
  announce({127, 0, 1, 1}, 5001);
  EXPECT_EQ(link->deviceList().front().Port, 5001);
  nowMs += 60000;
  EXPECT_TRUE(link->ageDeviceList());
  EXPECT_EQ(logCount(QStringLiteral("设备列表已满，已忽略 4743 个数据报")), 1);

  // Once the silent ones age out, others can be listed.
  now = now.addSecs(6);
  EXPECT_TRUE(link->ageDeviceList());
  EXPECT_EQ(link->deviceList().size(), 1);
  announce({127, 0, 30, 1});
  EXPECT_EQ(link->deviceList().size(), 2);
  EXPECT_EQ(deviceAddressText(link->deviceList().back().Ip), QStringLiteral("127.0.30.1"));
}

TEST_F(NetworkHardening, ASlowReplyIsHandledOnItsOwnRequestsWordsForThreeSeconds) {
  device.AiMaxIndex = 7;
  push({23});  // the lamp read: it does not wait
  tick();
  const uint16_t lampRead = static_cast<uint16_t>(linkState().ReadSequenceNumber);
  push({50});  // the alarm read waits
  tick();
  ASSERT_TRUE(waiting());

  // The lamp reply after the alarm read left: shown, but ends no wait.
  nowMs += 2900;
  deliver(replyDatagram(0x4C, lampRead, QByteArray(600, '\0')));
  EXPECT_EQ(status(), QStringLiteral("读小灯状态成功"));
  EXPECT_TRUE(waiting());

  // The awaited reply ends the wait.
  readReply(QByteArray(66, '\0'));
  EXPECT_EQ(status(), QStringLiteral("读AI上下限报警状态成功"));
  EXPECT_FALSE(waiting());

  // Past three seconds the lamp read's number is refused; so is one never sent.
  nowMs += 200;
  host.setStatus(QStringLiteral("before"));
  deliver(replyDatagram(0x4C, lampRead, QByteArray(600, '\0')));
  deliver(replyDatagram(0x4C, static_cast<uint16_t>(lampRead + 7), QByteArray(600, '\0')));
  EXPECT_EQ(status(), QStringLiteral("before"));
}

TEST_F(NetworkHardening, NoReplyOfADroppedDeviceIsHandledAndTheFirstIsLogged) {
  push({50});
  tick();
  ASSERT_TRUE(waiting());
  link->dropDevice();
  host.setStatus(QStringLiteral("当前无在线设备,请检查设备状态"));
  const int32_t counted = linkState().NetReplyCounter;
  readReply(QByteArray(66, '\0'));
  readReply(QByteArray(66, '\0'));
  EXPECT_EQ(status(), QStringLiteral("当前无在线设备,请检查设备状态"));
  EXPECT_EQ(linkState().NetReplyCounter, counted);
  EXPECT_EQ(logCount(QStringLiteral("设备127.0.0.2已下线，不再处理它的数据报")), 1);
}

TEST_F(NetworkHardening, TheOperationsNameIsRecordedBeforeItsRequestAndClearedOnceSent) {
  struct Case {
    bool serial;
    int16_t number;
    const char16_t* name;
    int32_t index = 0;
  };
  const Case cases[] = {
      {true, 14, u"写DO数据"},
      {true, 16, u"写AQ数据"},
      {true, 23, u"读小灯状态"},
      {true, 41, u"写AQ转DQ状态信息"},
      {true, 44, u"使能灯板检测", 1},
      {true, 44, u"停止灯板检测", 0},
      {false, 33, u"使能灯板自动检测", 1},
      {false, 33, u"停止灯板自动检测", 0},
      {false, 14, u"写DQ数据"},
      {false, 16, u"写AQ数据"},
      {false, 23, u"读小灯状态"},
      {false, 30, u"读AQ转DQ状态"},
      // Without a name of its own the progress text names it.
      {false, 176, u"读取以太网zigbee参数"},
  };
  device.DqMaxIndex = 3;
  QString atSend;
  port->onWrite = [&] { atSend = linkState().OperationName; };
  socket().onSend = [&] { atSend = linkState().OperationName; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.serial ? "serial " : "network ") << c.number);
    choice = c.serial ? TransportChoice{.serial = true} : TransportChoice{.network = true};
    atSend = QStringLiteral("nothing sent");
    linkState().RequestIndex = c.index;
    push({c.number});
    tick();
    EXPECT_EQ(atSend, QString::fromUtf16(c.name));
    EXPECT_TRUE(linkState().OperationName.isEmpty());
    if (waiting()) timeOut();
  }
  // A number the network set does not know empties it.
  linkState().OperationName = QStringLiteral("x");
  push({9999});
  tick();
  EXPECT_TRUE(linkState().OperationName.isEmpty());
}

}  // namespace qlnf::test

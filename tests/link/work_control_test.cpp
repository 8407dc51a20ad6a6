// The link driven as the windows drive it, through LinkControl: starting
// on either road, stopping, holding and resuming; and the network devices
// heard, aged and picked with no window but a recording host.
#include "common/bytes.h"
#include "common/trap.h"
#include "link/device_link.h"
#include "link/device_list.h"
#include "link/link_state_test.h"
#include "support/announcement.h"
#include "support/fake_link_host.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_parts.h"

namespace qlnf::test {

namespace {

using Ip = std::array<uint8_t, 4>;

}  // namespace

// Drives the link only through its LinkControl face, the way the windows do. SetUp calls
// LinkTest::SetUp, then closes the port, turns timer1 off and hands the link a clock that reads
// the fixture's now field, so device ageing moves only when a test moves now.
class WorkControlTest : public LinkStateTest {
 public:
  void SetUp() override {
    LinkTest::SetUp();
    // The port and timer1 start off so that an open port or an enabled timer1 seen later can only
    // come from a start call.
    port->close();
    timer1().setEnabled(false);
    // The recording host offers COM3 as the chosen port, which is why the serial start expects
    // port number 3.
    host.port = QStringLiteral("COM3");
    link->setClockNow([this] { return now; });
  }
  LinkControl& control() { return *link; }
  FakeUdpSocket& requests() { return *parts.wsckR_W; }
  FakeUdpSocket& discovery() { return *parts.wsckDeviceQuery; }
  void announce(const Ip& ip, uint16_t devicePort) {
    discovery().deliver(announcementDatagram(ip, devicePort), deviceAddressText(ip), devicePort);
  }
  // Raises what startSerial/startNetwork raise; the error number, 0 when none.
  template <class Start>
  int errorOf(Start start) {
    // runTrapped runs start and calls the handler with the number of any raised error; when
    // nothing is raised the handler never runs and 0 comes back.
    int number = 0;
    runTrapped(start, [&](int n, const QString&) { number = n; });
    return number;
  }

  QDateTime now{QDate(2024, 5, 20), QTime(10, 0, 0), Qt::UTC};
  // The serial start loads this script from slot 0 up. With three entries the top is 2, and slot 2
  // holds the last entry, 1.
  static constexpr int16_t kStack[] = {13, 35, 1};
};

TEST_F(WorkControlTest, SerialStartOpensTheChosenPortLoadsTheStackAndRunsOrRaisesAndStartsNothing) {
  ASSERT_EQ(errorOf([&] { control().startSerial(kStack, QStringLiteral("t")); }), 0);
  EXPECT_TRUE(port->isOpen());
  EXPECT_EQ(port->portNumber(), 3);
  EXPECT_EQ(port->settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(linkState().CommandStackTop, 2);
  EXPECT_EQ(linkState().CommandStack[2], 1);
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_EQ(watchdog().interval(), 5000);

  control().stop();
  EXPECT_FALSE(port->isOpen());
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_EQ(linkState().CommandStackTop, 0);

  // A port that fails to open raises 8002. The test then checks that neither the sequencer nor the
  // command stack was started.
  port->failOpen = true;
  EXPECT_EQ(errorOf([&] { control().startSerial(kStack, QStringLiteral("t")); }), 8002);
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_EQ(linkState().CommandStackTop, 0);
}

TEST_F(WorkControlTest, NetworkStartListensWaitsForAPickAndStopClosesBothSockets) {
  useNetwork();
  // A discovery socket that cannot bind raises 10048. The failure is cleared before the real
  // start, so the same fixture can start again.
  discovery().failBind = true;
  EXPECT_EQ(errorOf([&] { control().startNetwork(); }), 10048);
  discovery().failBind = false;

  ASSERT_EQ(errorOf([&] { control().startNetwork(); }), 0);
  EXPECT_EQ(discovery().localPort(), 12000);
  EXPECT_FALSE(timer1().isEnabled());
  // A pause's end before any pick leaves the sequencer waiting.
  control().hold();
  control().resume();
  EXPECT_FALSE(timer1().isEnabled());

  // Picking the first heard device binds the request socket to that device's port, aims it at the
  // device, and loads a command stack with top 12. Only then does timer1 run, so hold and resume
  // have an effect.
  announce({127, 0, 0, 2}, 5000);
  link->pickDevice(0);
  EXPECT_EQ(requests().localPort(), 5000);
  EXPECT_EQ(requests().remoteHost(), QStringLiteral("127.0.0.2"));
  EXPECT_EQ(requests().remotePort(), 5000);
  EXPECT_EQ(linkState().CommandStackTop, 12);
  EXPECT_TRUE(timer1().isEnabled());
  control().hold();
  EXPECT_FALSE(timer1().isEnabled());
  control().resume();
  EXPECT_TRUE(timer1().isEnabled());

  control().stop();
  EXPECT_FALSE(discovery().isBound());
  EXPECT_FALSE(requests().isBound());
  // After a stop the list keeps one entry, and its address is all zero.
  ASSERT_EQ(link->deviceList().size(), 1);
  EXPECT_EQ(link->deviceList()[0].Ip, Ip{});
  EXPECT_FALSE(timer1().isEnabled());
}

TEST_F(WorkControlTest, TheWindowHearsEachDeviceListedOnceAndEachDeviceAgedOffInListOrder) {
  useNetwork();
  ASSERT_EQ(errorOf([&] { control().startNetwork(); }), 0);
  announce({127, 0, 0, 2}, 5000);
  announce({127, 0, 0, 3}, 5000);
  announce({127, 0, 0, 4}, 5000);
  now = now.addSecs(5);
  announce({127, 0, 0, 3}, 5001);  // heard again: refreshed, not listed twice
  EXPECT_EQ(host.devicesShown,
            (QStringList{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")}));

  now = now.addSecs(6);  // 11 s since .2 and .4, 6 s since .3
  // ageDeviceList is true while something is listed. At 11 s the entries for .2 and .4 go and the
  // one for .3, at 6 s, stays. The window is shown only what is left.
  EXPECT_TRUE(link->ageDeviceList());
  EXPECT_EQ(host.devicesShown, QStringList{QStringLiteral("127.0.0.3")});
  EXPECT_EQ(link->deviceList().size(), 1);
  // The list keeps the port from the latest announcement, 5001, and not the 5000 first heard.
  EXPECT_EQ(link->deviceList()[0].Port, 5001);

  now = now.addSecs(5);
  EXPECT_TRUE(link->ageDeviceList());
  EXPECT_TRUE(host.devicesShown.isEmpty());
  ASSERT_EQ(link->deviceList().size(), 1);
  // Ageing the last device away leaves the single zeroed entry, which counts as nothing listed.
  EXPECT_EQ(link->deviceList()[0].Ip, Ip{});
  EXPECT_FALSE(link->ageDeviceList());  // nothing listed: nothing to age
}

}  // namespace qlnf::test

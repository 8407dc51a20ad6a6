// The Qt UDP adapter against the device simulator on loopback.
#include <gtest/gtest.h>

#include <QList>

#include "common/bytes.h"
#include "platform/event_gate.h"
#include "platform/qt_udp_socket.h"
#include "sim/simulator.h"
#include "support/loopback.h"
#include "support/wait.h"

using namespace qlnf;
using namespace qlnf::test;

namespace {

// One datagram as onDatagram reported it, with the sender's host and port; UdpSimTest keeps them
// in arrival order in got.
struct Datagram {
  QByteArray data;
  QString host;
  quint16 port;
};

// Builds a 16-byte read request. Byte 0 holds the kind 0x0C, bytes 4-5 the total length, 6-7 the
// sequence, 10-11 the service, 12-13 the item and 14-15 the index, and every other byte stays
// zero.
QByteArray readRequest(uint16_t sequence, uint16_t service, uint16_t item, uint16_t index) {
  QByteArray d(16, '\0');
  put8(d, 0, 0x0C);
  put16(d, 4, 16);
  put16(d, 6, sequence);
  put16(d, 10, service);
  put16(d, 12, item);
  put16(d, 14, index);
  return d;
}

// Same layout as a read, but with the kind 0x0D and an 18-byte header that has no index field
// written. The length counts the payload, so the six-byte payload below gives 24.
QByteArray writeRequest(uint16_t sequence, uint16_t service, uint16_t item, const QByteArray& payload) {
  QByteArray d(18, '\0');
  put8(d, 0, 0x0D);
  put16(d, 4, static_cast<uint16_t>(18 + payload.size()));
  put16(d, 6, sequence);
  put16(d, 10, service);
  put16(d, 12, item);
  return d + payload;
}

class UdpSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address has to be chosen before the bind: without it, bind fails with 10049, as
    // BindsNowhereUntilTheTestAsksForAnAddress shows.
    bindProgramAtProcessAddress();
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    // As the program does with the device it picked: the same port number
    // locally and remotely.
    ASSERT_TRUE(socket.bind(sim.udpPort())) << socket.errorNumber() << " " << qPrintable(socket.errorText());
    socket.setRemote(sim.udpAddress(), sim.udpPort());
    socket.onDatagram = [this](const QByteArray& d, const QString& host, quint16 port) {
      got.append({d, host, port});
    };
  }

  sim::Simulator sim;
  QtUdpSocket socket;
  QList<Datagram> got;
};

}  // namespace

TEST_F(UdpSimTest, DeviceAnswersAReadAndAWrite) {
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.deviceType = 0x21; });
  EXPECT_EQ(socket.localPort(), sim.udpPort());

  ASSERT_TRUE(socket.send(readRequest(7, 10003, 1, 0)));
  ASSERT_TRUE(waitUntil([&] { return got.size() == 1; }));
  const Datagram& r = got[0];
  // The simulator answers from 127.0.0.2. The reply is a 12-byte header plus a 102-byte body, and
  // its kind is the request's with 0x40 set (0x0C becomes 0x4C, 0x0D becomes 0x4D). It echoes the
  // sequence at byte 6, and the body carries the deviceType set by withModel at offset 30 and the
  // UDP port at offset 53.
  EXPECT_EQ(r.host, QStringLiteral("127.0.0.2"));
  EXPECT_EQ(r.port, sim.udpPort());
  ASSERT_EQ(r.data.size(), 12 + 102);
  EXPECT_EQ(u8(r.data, 0), 0x4C);
  EXPECT_EQ(u16(r.data, 6), 7);
  EXPECT_EQ(u8(r.data, 12 + 30), 0x21);
  EXPECT_EQ(u16(r.data, 12 + 53), sim.udpPort());

  ASSERT_TRUE(socket.send(writeRequest(9, 10003, 19, QByteArray("\x00\x11\x22\x33\x44\x55", 6))));
  ASSERT_TRUE(waitUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(u8(got[1].data, 0), 0x4D);
  EXPECT_EQ(u16(got[1].data, 6), 9);

  const auto log = sim.requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].fromHost, bindAddress());
  EXPECT_EQ(log[0].fromPort, sim.udpPort());
  EXPECT_EQ(log[1].net.item, 19);
  EXPECT_EQ(log[1].payload.size(), 6);
}

TEST_F(UdpSimTest, AnnouncementCarriesTheDeviceAddressAndPort) {
  // The announcement is 91 bytes, with the device address at 72, the name at 40 and the port at
  // 87.
  ASSERT_TRUE(sim.sendAnnouncement(bindAddress(), socket.localPort()));
  ASSERT_TRUE(waitUntil([&] { return got.size() == 1; }));
  const QByteArray a = got[0].data;
  ASSERT_EQ(a.size(), 91);
  EXPECT_EQ(u8(a, 0), 4);
  EXPECT_EQ(bytesAt(a, 72, 4), QByteArray("\x7F\x00\x00\x02", 4));
  EXPECT_EQ(u16(a, 87), sim.udpPort());
  EXPECT_EQ(bytesAt(a, 40, 8), QByteArray("QLNF-SIM"));
}

TEST_F(UdpSimTest, ClosedSocketTakesNoMoreDatagrams) {
  socket.close();
  EXPECT_FALSE(socket.isBound());
  ASSERT_TRUE(sim.sendAnnouncement(bindAddress(), sim.udpPort()));
  // waitForSent proves the datagram left the device, and pumpFor gives the loop the time to
  // deliver it, so an empty got shows the closed socket took nothing.
  ASSERT_TRUE(sim.waitForSent(1));
  pumpFor(20);
  EXPECT_TRUE(got.isEmpty());
  // And it can be bound again at once.
  EXPECT_TRUE(socket.bind(sim.udpPort()));
}

TEST_F(UdpSimTest, HeldBackDatagramsAreFilteredOnArrivalBoundedAndTheDropsReported) {
  // A datagram the filter refuses never waits at the gate.
  int refused = 0;
  // The filter runs when a datagram arrives, even while the gate is held. Foreign datagrams are
  // only counted in refused and never take a place among the held ones.
  socket.acceptDatagram = [&](const QByteArray& d, const QString&, quint16) {
    if (d.startsWith("foreign")) {
      ++refused;
      return false;
    }
    return true;
  };
  QList<int> dropReports;
  socket.onHeldDropped = [&](int n) { dropReports << n; };
  EventGate& gate = EventGate::instance();
  const int extra = 40;
  {
    GateHold box;
    // Each turn sends one foreign datagram and one numbered by k. Every 50 pairs the loop is
    // pumped, so the socket reads them off while the gate still holds the deliveries.
    for (int k = 0; k < UdpSocket::kHeldDatagrams + extra; ++k) {
      ASSERT_TRUE(sim.sendDatagramRaw("foreign", bindAddress(), sim.udpPort()));
      ASSERT_TRUE(sim.sendDatagramRaw(QByteArray::number(k), bindAddress(), sim.udpPort()));
      if (k % 50 == 49) pumpFor(2);
    }
    // Every foreign datagram being refused shows that all of them were read, so pending is checked
    // only after the last one arrived.
    ASSERT_TRUE(waitUntil([&] { return refused == UdpSocket::kHeldDatagrams + extra; }));
    EXPECT_EQ(gate.pending(), UdpSocket::kHeldDatagrams);
  }
  // Leaving the block ends the GateHold, and the held datagrams are handed over.
  ASSERT_TRUE(waitUntil([&] { return gate.pending() == 0; }));
  // The newest are kept, in order; one report of the oldest dropped.
  ASSERT_EQ(got.size(), UdpSocket::kHeldDatagrams);
  // With extra = 40, datagrams 0 to 39 are dropped: got starts at "40", ends at kHeldDatagrams +
  // 39, and one report of 40 comes.
  EXPECT_EQ(got.front().data, QByteArray::number(extra));
  EXPECT_EQ(got.back().data, QByteArray::number(UdpSocket::kHeldDatagrams + extra - 1));
  EXPECT_EQ(dropReports, QList<int>{extra});
}

TEST(QtUdpSocket, ErrorsCarryTheNumbersOfTheSocketControl) {
  bindProgramAtProcessAddress();
  QtUdpSocket first, second;
  ASSERT_TRUE(first.bind(0));
  // Binding a port that another socket holds gives 10048. Binding an already bound socket gives
  // 40020, an empty remote host gives 11001, and an address this machine lacks gives 10049.
  EXPECT_FALSE(second.bind(first.localPort()));
  EXPECT_EQ(second.errorNumber(), 10048);
  EXPECT_FALSE(second.errorText().isEmpty());
  EXPECT_FALSE(second.isBound());

  EXPECT_FALSE(first.bind(0));  // already bound
  EXPECT_EQ(first.errorNumber(), 40020);

  second.setRemote(QString(), 5000);
  EXPECT_FALSE(second.send("x"));
  EXPECT_EQ(second.errorNumber(), 11001);

  const QByteArray saved = qgetenv("QLNF_BIND_ADDRESS");
  qputenv("QLNF_BIND_ADDRESS", "192.0.2.1");  // not an address of this machine
  QtUdpSocket third;
  EXPECT_FALSE(third.bind(0));
  EXPECT_EQ(third.errorNumber(), 10049);
  // Puts back the saved value so that the following tests bind where they did before.
  qputenv("QLNF_BIND_ADDRESS", saved);
}

// The test main leaves the program's sockets no address to bind until the
// test asks for one, whatever the shell exported: no test binds the wildcard
// address or an address another run of the suite binds too.
TEST(QtUdpSocket, BindsNowhereUntilTheTestAsksForAnAddress) {
  QtUdpSocket s;
  // No address was asked for, so even port 0 cannot be bound.
  EXPECT_FALSE(s.bind(0));
  EXPECT_EQ(s.errorNumber(), 10049);
}

TEST(QtUdpSocket, BindsToTheConfiguredAddress) {
  bindProgramAtProcessAddress();
  // After bindProgramAtProcessAddress, bindAddress equals processAddress(1). Port 0 lets the
  // system pick one, so localPort is non-zero.
  EXPECT_EQ(bindAddress(), processAddress(1));
  QtUdpSocket s;
  ASSERT_TRUE(s.bind(0));
  EXPECT_NE(s.localPort(), 0);
}

// What attaches to the device link: a block page reached through the rows
// that name it, over either transport, and a reply taker (the AQ station)
// that takes the device's replies and sends its own requests.
#include "common/bytes.h"
#include "common/transport_choice.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/network_fixture.h"
#include "link/page_port.h"
#include "link/seam_recorders.h"
#include "link/serial_frame.h"
#include "support/fake_link_host.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

using Call = RecordingPage::Call;
constexpr auto Serial = Transport::Serial;
constexpr auto Network = Transport::Network;

void choose(TransportChoice& choice, Transport transport) {
  choice.serial = transport == Serial;
  choice.network = transport == Network;
}

}  // namespace

// The control block written and read back over the port, then over the
// network, through one attached page.
TEST_F(NetworkLinkTest, AnAttachedPageWritesAndReadsItsBlocksOverBothTransports) {
  RecordingPage page;
  page.block = hex("01 02 03");
  link->attachPage(PageId::Control, &page);

  choose(choice, Serial);
  push({66, 67});
  tick();
  EXPECT_EQ(lastWritten().toHex(' '), serialFrame(76, hex("01 02 03")).toHex(' '));
  EXPECT_EQ(port->receiveThreshold(), 7);
  EXPECT_EQ(page.writes, (std::vector<Call>{{Serial, 67, {}}}));
  EXPECT_EQ(page.afterWrites, page.writes);
  reply(76);
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(page.reads.empty());  // a write's acknowledgement is not the page's to read
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(75, {}));
  const QByteArray block = serialFrame(75, QByteArray(242, '\x5A'));
  port->deliver(block);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(page.reads, (std::vector<Call>{{Serial, 66, block}}));

  useNetwork();
  page.writes.clear();
  page.reads.clear();
  push({66, 67});
  tick();
  EXPECT_EQ(lastDatagram().mid(10, 4), hex("00 2B 00 00"));  // service 11008, item 0
  EXPECT_EQ(lastDatagram().mid(18), hex("01 02 03"));
  EXPECT_EQ(page.writes, (std::vector<Call>{{Network, 67, {}}}));
  writeReply();
  EXPECT_EQ(status(), QStringLiteral("写入控制参数成功"));
  EXPECT_TRUE(page.reads.empty());
  tick();
  const QByteArray data(242, '\x5B');
  readReply(data);
  EXPECT_EQ(status(), QStringLiteral("读取控制参数成功"));
  EXPECT_FALSE(waiting());
  ASSERT_EQ(page.reads.size(), 1u);
  EXPECT_EQ(page.reads[0].operation, 66);
  EXPECT_EQ(page.reads[0].transport, Network);
  EXPECT_EQ(page.reads[0].bytes.mid(12), data);

  // Gone again: the write sends nothing and ends by its time-out.
  link->detachPage(PageId::Control);
  socket().sent.clear();
  push({67});
  tick();
  EXPECT_TRUE(socket().sent.isEmpty());
  EXPECT_TRUE(waiting());
  EXPECT_EQ(page.writes.size(), 1u);
}

// The station, once attached, takes what the device answers and sends its
// own frame and datagrams past the main window's receive watchdog.
TEST_F(NetworkLinkTest, AnAttachedReplyTakerSendsItsOwnRequestsAndTakesEveryReply) {
  RecordingTaker taker;
  link->attachReplyTaker(&taker);
  watchdog().setEnabled(false);
  watchdog().setInterval(5000);

  ASSERT_TRUE(link->sendStationFrame(serialRead(35, 134)));
  EXPECT_EQ(lastWritten(), serialFrame(35, {}));
  EXPECT_EQ(port->receiveThreshold(), 134);
  const QByteArray frame = serialFrame(35, QByteArray(127, '\x11'));
  port->deliver(frame);
  EXPECT_EQ(taker.frames, std::vector<QByteArray>{frame});
  EXPECT_EQ(host.replyCount, 1);

  const int32_t index = 7;
  ASSERT_TRUE(link->sendStationRead({10003, 14, index}));
  EXPECT_EQ(lastDatagram().toHex(' '), QByteArray("0c 00 00 00 10 00 01 00 00 00 13 27 0e 00 07 00"));
  EXPECT_EQ(pagePort().requestIndex(), index);  // the slave-row step is the main window's
  ASSERT_TRUE(link->sendStationWrite({10003, 16, 0}, hex("10 27 20 4E")));
  EXPECT_EQ(lastDatagram().toHex(' '),
            QByteArray("0d 00 00 00 16 00 01 00 00 00 13 27 10 00 00 00 00 00 10 27 20 4e"));
  EXPECT_FALSE(watchdog().isEnabled());
  EXPECT_EQ(watchdog().interval(), 5000);
  writeReply();
  ASSERT_EQ(taker.datagrams.size(), 1u);
  EXPECT_EQ(u8(taker.datagrams[0], 0), 0x4D);

  // A watchdog that runs for a request of the main window keeps running.
  watchdog().setEnabled(true);
  link->sendStationRead({10003, 15, 0});
  EXPECT_TRUE(watchdog().isEnabled());

  // Nothing ends a wait of the link's own while the station has the device,
  // and the sequencer holds.
  push({50});
  tick();
  ASSERT_TRUE(waiting());
  readReply(QByteArray(66, '\0'));
  EXPECT_EQ(taker.datagrams.size(), 2u);
  EXPECT_TRUE(waiting());
  timeOut();
  EXPECT_FALSE(timer1().isEnabled());

  // Detached: the main window's handlers hear the device again.
  link->detachReplyTaker();
  push({50});
  timer1().setEnabled(true);
  tick();
  readReply(QByteArray(66, '\0'));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(taker.datagrams.size(), 2u);
}

TEST_F(LinkTest, TheStationsFrameOnAClosedPortIsLoggedAndNothingGoesOut) {
  port->close();
  EXPECT_FALSE(link->sendStationFrame(serialRead(39, 55)));
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_FALSE(watchdog().isEnabled());
  EXPECT_EQ(logCount(QStringLiteral("SendCommand(Form_AQ)")), 1);
}

// Every read of a page hands its reply to the page its row names, with the
// row's command number, over the transport it came by.
TEST_F(NetworkLinkTest, EveryPageReadReachesItsPage) {
  struct Case {
    Transport transport;
    int16_t command;
    PageId page;
    uint8_t code = 0;  // serial reply code
    int length = 0;    // serial reply length
  };
  const Case cases[] = {
      {Serial, 32, PageId::SlaveTable, 32, 19},
      {Serial, 57, PageId::Zigbee, 57, 41},
      {Serial, 66, PageId::Control, 75, 249},
      {Serial, 68, PageId::SmArea, 73, 519},
      {Serial, 70, PageId::Forwarding, 68, 495},
      {Serial, 73, PageId::Redundancy, 70, 227},
      {Serial, 77, PageId::SlaveForwarding, 66, 71},
      {Serial, 82, PageId::Conditioning, 82, 13},
      {Serial, 84, PageId::Conditioning, 84, 163},
      {Serial, 86, PageId::Conditioning, 86, 11},
      {Serial, 88, PageId::Conditioning, 88, 127},
      {Network, 19, PageId::SlaveTable},
      {Network, 66, PageId::Control},
      {Network, 68, PageId::SmArea},
      {Network, 70, PageId::Forwarding},
      {Network, 73, PageId::Redundancy},
      {Network, 77, PageId::SlaveForwarding},
      {Network, 176, PageId::Zigbee},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.transport == Serial ? "serial " : "network ") << c.command);
    RecordingPage page;
    link->attachPage(c.page, &page);
    if (c.transport == Serial) {
      choose(choice, Serial);
      push({c.command});
      tick();
      replyOfLength(c.code, c.length);
    } else {
      useNetwork();
      push({c.command});
      tick();
      readReply();
    }
    ASSERT_EQ(page.reads.size(), 1u);
    EXPECT_EQ(page.reads[0].transport, c.transport);
    EXPECT_EQ(page.reads[0].operation, c.command);
    EXPECT_TRUE(page.writes.empty());
    EXPECT_FALSE(waiting());
    link->detachPage(c.page);
    timer1().setEnabled(true);
  }
}

// While no page is attached a page's write sends nothing and waits for its
// time-out, and its acknowledgement ends the wait as any other.
TEST_F(NetworkLinkTest, WithoutItsPageAPageWriteSendsNothing) {
  int rows = 0;
  for (const DeviceOperation& op : registeredOperations()) {
    if (!op.writesPageBlock()) continue;
    ++rows;
    SCOPED_TRACE(op.number);
    choose(choice, op.transport);
    port->written.clear();
    socket().sent.clear();
    push({op.number});
    tick();
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_TRUE(socket().sent.isEmpty());
    EXPECT_TRUE(waiting());
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    timeOut();
  }
  EXPECT_EQ(rows, 9 + 7);
}

}  // namespace qlnf::test

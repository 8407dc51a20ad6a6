// The request datagrams every sender of the read/write service puts on the
// socket, and their numbering; the link's two senders, ReadCmd and WriteCmd:
// how they number their requests, lay out the words and the block, step the
// slave row on, lengthen the watchdog, and what a request that cannot go out
// leaves behind.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <optional>

#include "common/bytes.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/link_state.h"
#include "link/link_test_access.h"
#include "link/net_datagram.h"
#include "link/net_request_words.h"
#include "link/network_fixture.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf {
namespace {

TEST(NetDatagram, ReadAndWriteRequestsByteForByte) {
  struct Case {
    const char* what;
    QByteArray datagram;
    const char* hex;
  };
  const Case cases[] = {
      {"a meter read", netReadDatagram(7, {110, 0, 0}), "0c 00 00 00 10 00 07 00 00 00 6e 00 00 00 00 00"},
      {"the fixture byte", netWriteDatagram(65535, {10003, 14, 0}, QByteArray(1, '\1')),
       "0d 00 00 00 13 00 ff ff 00 00 13 27 0e 00 00 00 00 00 01"},
      // Only the low 16 bits of each word go out.
      {"wide words", netReadDatagram(0x12345, {0x10001, 0x20002, 0x30003}),
       "0c 00 00 00 10 00 45 23 00 00 01 00 02 00 03 00"},
      // The indexed-read service writes with a 16-byte header.
      {"an indexed write", netWriteDatagram(2, {107, 3, 4}, QByteArray::fromHex("aabb")),
       "0d 00 00 00 12 00 02 00 00 00 6b 00 03 00 04 00 aa bb"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.datagram.toHex(' '), c.hex) << c.what;
  // The length field is signed 16-bit: the longest block fits, one more does not.
  EXPECT_EQ(netWriteDatagram(1, {10003, 1, 0}, QByteArray(32767 - 18, '\0')).size(), 32767);
  EXPECT_THROW(netWriteDatagram(1, {10003, 1, 0}, QByteArray(32767 - 17, '\0')), TrappedError);
}

TEST(NetDatagram, SequenceNumbersRunFromOneTo65535ThenZero) {
  int32_t counter = 0;
  EXPECT_EQ(advanceSequence(counter), 1);
  counter = 65534;
  EXPECT_EQ(advanceSequence(counter), 65535);
  EXPECT_EQ(advanceSequence(counter), 0);
  EXPECT_EQ(advanceSequence(counter), 1);
  EXPECT_EQ(counter, 1);
}

}  // namespace
}  // namespace qlnf

namespace qlnf::test {

namespace {

LinkState& stateOf(NetworkLinkTest& t) { return LinkTestAccess::state(*t.link); }

}  // namespace

// The two senders' edge cases: numbering, the words as they go on the wire,
// the header of service 107, the item-14 step and the longer watchdog.
TEST_F(NetworkLinkTest, SendersNumberAndLayOutTheirRequests) {
  struct Case {
    const char* what;
    NetRequestWords words;
    std::optional<QByteArray> block;  // a write's; none: a read
    const char* expected;             // hex of the whole datagram
    std::function<void(NetworkLinkTest&)> arrange = {};
    std::function<void(NetworkLinkTest&)> check = {};
  };
  const Case cases[] = {
      {"the first read carries 1", {10003, 0, 0}, {}, "0C 00 00 00 10 00 01 00 00 00 13 27 00 00 00 00"},
      {"after 65535 the next read carries 0", {10003, 0, 0}, {}, "0C 00 00 00 10 00 00 00 00 00 13 27 00 00 00 00",
       [](NetworkLinkTest& t) { stateOf(t).ReadSequenceNumber = 65535; },
       [](NetworkLinkTest& t) { EXPECT_EQ(stateOf(t).ReadSequenceNumber, 0); }},
      {"a slave-row read sends its row and moves on to the next", {10003, 14, 256}, {},
       "0C 00 00 00 10 00 01 00 00 00 13 27 0E 00 00 01", {},
       [](NetworkLinkTest& t) { EXPECT_EQ(stateOf(t).RequestIndex, 257); }},
      {"only the low 16 bits of each word go out", {65536, 3, -1}, {},
       "0C 00 00 00 10 00 01 00 00 00 00 00 03 00 FF FF"},
      {"an identity write: 18-byte header, the block after it", {10010, 1, 0}, QByteArray(2, '\x41'),
       "0D 00 00 00 14 00 01 00 00 00 1A 27 01 00 00 00 00 00 41 41"},
      {"a write of item 4 lengthens the watchdog for good", {14000, 4, 0}, QByteArray(1, '\x01'),
       "0D 00 00 00 13 00 01 00 00 00 B0 36 04 00 00 00 00 00 01", {},
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.watchdog().interval(), 10000);
         ASSERT_TRUE(t.link->ReadCmd({10003, 13, 0}));
         EXPECT_EQ(t.watchdog().interval(), 10000);
       }},
      {"the block may be empty: the header goes alone", {10003, 22, 0}, QByteArray(),
       "0D 00 00 00 12 00 01 00 00 00 13 27 16 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkTestAccess::state(*link) = LinkState{};
    socket().sent.clear();
    watchdog().setInterval(5000);
    watchdog().setEnabled(false);
    if (c.arrange) c.arrange(*this);
    EXPECT_TRUE(c.block ? link->WriteCmd(c.words, *c.block) : link->ReadCmd(c.words));
    EXPECT_EQ(lastDatagram().toHex(' '), hex(c.expected).toHex(' '));
    EXPECT_TRUE(watchdog().isEnabled());
    if (c.check) c.check(*this);
  }

  // Service 107: a 16-byte header, the block at byte 16.
  LinkTestAccess::state(*link) = LinkState{};
  ASSERT_TRUE(link->WriteCmd({107, 257, 0}, QByteArray(512, '\x33')));
  EXPECT_EQ(lastDatagram().size(), 528);
  EXPECT_EQ(lastDatagram().mid(4, 2), hex("10 02"));
  EXPECT_EQ(u8(lastDatagram(), 16), 0x33);
}

TEST_F(NetworkLinkTest, ARequestThatCannotGoOutIsLoggedAndKeepsItsNumber) {
  const NetRequestWords words{10003, 0, 0};
  socket().failSend = true;
  EXPECT_FALSE(link->ReadCmd(words));
  EXPECT_FALSE(link->WriteCmd(words, {}));
  EXPECT_EQ(stateOf(*this).ReadSequenceNumber, 1);
  EXPECT_EQ(stateOf(*this).WriteSequenceNumber, 1);
  EXPECT_FALSE(watchdog().isEnabled());
  EXPECT_EQ(logCount(QStringLiteral("ReadCmd(Form1)")), 1);
  EXPECT_EQ(logCount(QStringLiteral("WriteCmd(Form1)")), 1);

  // A block too long for the length field: nothing goes out.
  socket().failSend = false;
  EXPECT_FALSE(link->WriteCmd(words, QByteArray(32767 - 17, '\0')));
  EXPECT_TRUE(socket().sent.isEmpty());
  EXPECT_EQ(stateOf(*this).WriteSequenceNumber, 2);
  EXPECT_TRUE(link->WriteCmd(words, QByteArray(32767 - 18, '\0')));
  EXPECT_EQ(u16(lastDatagram(), 4), 32767);
}

}  // namespace qlnf::test

// The request datagrams every sender of the read/write service puts on the
// socket, and their numbering.
#include <gtest/gtest.h>

#include "common/trap.h"
#include "common/vberror.h"
#include "link/net_datagram.h"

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

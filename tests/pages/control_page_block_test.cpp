// The control block from byte fixtures: the link word, the slave resource
// map, signed fields, byte 2, and the reserved bytes an encoding leaves 0.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "common/vberror.h"
#include "pages/control_page_block.h"

namespace qlnf::test {
namespace {

QByteArray countingControlBlock() {
  QByteArray b(kControlBlockLength, '\0');
  for (int k = 0; k < kControlBlockLength; ++k) b[k] = static_cast<char>(k * 7 + 1);
  return b;
}

TEST(ControlBlockCodec, EthernetLinkWordDecodesAndEncodes) {
  struct Case {
    uint16_t word;
    uint8_t bandwidth;
    bool fullDuplex;
    uint16_t written;
  };
  const Case cases[] = {
      {5, 1, true, 5},        // "100M", "全双工"
      {6, 2, true, 6},        // "自适应", "全双工"
      {2, 2, false, 2},       // "自适应", "半双工"
      {0xFFF8, 0, false, 0},  // bits 3..15 ignored and written 0
      {3, 3, false, 3},       // a bandwidth without list entry decodes as is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    QByteArray b(kControlBlockLength, '\0');
    put16(b, 206, c.word);
    const ControlBlock v = decodeControlBlock(b);
    EXPECT_EQ(v.bandwidth, c.bandwidth);
    EXPECT_EQ(v.fullDuplex, c.fullDuplex);
    EXPECT_EQ(u16(encodeControlBlock(v), 206), c.written);
  }
}

TEST(ControlBlockCodec, SlaveMapFreezeValuesAndByte2) {
  QByteArray b(kControlBlockLength, '\0');
  put8(b, 216, 0x21);
  put16(b, 184, 0xFFFF);
  put8(b, 2, 0x5A);
  const ControlBlock v = decodeControlBlock(b);
  EXPECT_EQ(v.slaveResources[0], 0x1);  // AI of slave 0
  EXPECT_EQ(v.slaveResources[1], 0x2);  // AQ of slave 1
  EXPECT_EQ(v.freezeValues[0], -1);
  EXPECT_EQ(v.byte2, 0x5A);
  EXPECT_EQ(encodeControlBlock(v), b);
}

TEST(ControlBlockCodec, RoundTripKeepsEveryFieldAndZeroesReservedBytes) {
  const QByteArray fixture = countingControlBlock();
  const QByteArray encoded = encodeControlBlock(decodeControlBlock(fixture));
  ASSERT_EQ(encoded.size(), kControlBlockLength);
  for (int k = 0; k < kControlBlockLength; ++k) {
    SCOPED_TRACE(k);
    const bool reserved = k == 3 || k == 14 || k == 15 || (k >= 36 && k <= 75) || (k >= 225 && k <= 227);
    uint8_t expected = reserved ? 0 : u8(fixture, k);
    if (k == 206) expected &= 0x07;
    if (k == 207) expected = 0;
    if (k == 224) expected &= 0x1F;
    EXPECT_EQ(u8(encoded, k), expected);
  }
}

TEST(ControlBlockCodec, AShortBlockIsRefused) {
  EXPECT_THROW(decodeControlBlock(QByteArray(kControlBlockLength - 1, '\0')), TrappedError);
}

}  // namespace
}  // namespace qlnf::test

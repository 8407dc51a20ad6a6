// The forwarding table, the slave forwarding map, the SM area and the
// redundancy block from byte fixtures.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "common/vberror.h"
#include "pages/forwarding_page_block.h"
#include "pages/redundancy_page_block.h"
#include "pages/slave_forwarding_page_block.h"
#include "pages/sm_page_block.h"

namespace qlnf::test {
namespace {

// An empty entry list encodes as the eight-byte header alone. On decoding, the 0x77 filler after a
// zero count yields no entries, so only counted entries are read.
TEST(ForwardingTableCodec, CountZeroIsTheEightByteHeader) {
  EXPECT_EQ(encodeForwardingTable({}).toHex(' '), QByteArray("00 00 00 00 00 00 00 00"));
  QByteArray read(kForwardingReadLength, '\x77');
  put16(read, 0, 0);
  const ForwardingTable t = decodeForwardingTable(read);
  EXPECT_EQ(t.count, 0);
  EXPECT_TRUE(t.entries.isEmpty());
}

TEST(ForwardingTableCodec, EntryFieldsAndSignedPortRoundTrip) {
  // Source: Modbus RTU on "串口1", serial address 9 with 1.2.3 behind it,
  // port 40000; destination: UDP on Ethernet 192.168.0.7:502.
  const QByteArray entry = QByteArray::fromHex(
      "05 02 00 00 09 01 02 03 40 9C 00 00"
      "01 00 00 00 C0 A8 00 07 F6 01 00 00");
  QByteArray block = QByteArray::fromHex("01 00 00 00 00 00 00 00") + entry;
  // The uncounted 0x55 entries after the first are ignored.
  const ForwardingTable t = decodeForwardingTable(block + QByteArray(19 * 24, '\x55'));
  ASSERT_EQ(t.entries.size(), 1);
  const ForwardingEntry& e = t.entries[0];
  EXPECT_EQ(e.source.protocol, 5);
  EXPECT_EQ(e.source.interface, 2);
  EXPECT_EQ(e.source.address, (std::array<uint8_t, 4>{9, 1, 2, 3}));
  EXPECT_EQ(e.source.port, -25536);
  EXPECT_EQ(e.destination.address, (std::array<uint8_t, 4>{192, 168, 0, 7}));
  EXPECT_EQ(e.destination.port, 502);
  // Encoding is sized by the entry list, giving header plus one entry and not the full read
  // length.
  EXPECT_EQ(encodeForwardingTable(t.entries), block);
}

TEST(ForwardingTableCodec, CountOutsideTheTableFillsNothingAndAShortTableIsRefused) {
  // A count outside the table, negative or above 20, is kept as read, but no entries are decoded
  // from it.
  for (int16_t count : {-1, 21, 300}) {
    QByteArray b(kForwardingReadLength, '\0');
    put16(b, 0, static_cast<uint16_t>(count));
    const ForwardingTable t = decodeForwardingTable(b);
    EXPECT_EQ(t.count, count);
    EXPECT_TRUE(t.entries.isEmpty());
  }
  // This buffer is one byte short of a header plus two entries, so a count of 2 raises a trap
  // instead of reading past the end.
  QByteArray shortTable(8 + 24 * 2 - 1, '\0');
  put16(shortTable, 0, 2);
  EXPECT_THROW(decodeForwardingTable(shortTable), TrappedError);
}

// The map holds 16 ranges of two unsigned 16-bit fields each. Offset 62 is 15 × 4 + 2, the end of
// the last range, and 65535 stays 65535.
TEST(ForwardingMapCodec, UnsignedAddressesRoundTrip) {
  QByteArray b(kForwardingMapLength, '\0');
  put16(b, 0, 65535);
  put16(b, 2, 1);
  put16(b, 62, 40000);
  const ForwardingMap map = decodeForwardingMap(b);
  EXPECT_EQ(map[0], (ForwardingMapRange{65535, 1}));
  EXPECT_EQ(map[15].end, 40000);
  EXPECT_EQ(encodeForwardingMap(map), b);
}

// The SM area is 128 signed 32-bit values. Caption i is SMD(256 + 4i), so index 0 gives 256 and
// index 127 gives 510.
TEST(SmAreaCodec, SignedValuesRoundTripAndCaptionsRunFrom256To510) {
  QByteArray b(kSmBlockLength, '\0');
  put32(b, 0, 0xFFFFFFFF);
  put32(b, 4 * 127, 0x80000000);
  put32(b, 8, 123456);
  const SmValues v = decodeSmArea(b);
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v[2], 123456);
  EXPECT_EQ(v[127], INT32_MIN);
  EXPECT_EQ(encodeSmArea(v), b);
  EXPECT_EQ(smCaption(0), QStringLiteral("SMD256"));
  EXPECT_EQ(smCaption(127), QStringLiteral("SMD510"));
  EXPECT_THROW(decodeSmArea(QByteArray(kSmBlockLength - 4, '\0')), TrappedError);
}

// Layout: four single bytes, two 32-bit keep masks at offsets 4 and 8, then 16 slave records of 12
// bytes from offset 16. Each record holds a flags byte and three 16-bit fields at +2, +4 and +6,
// and 0xFFFF reads as -1. The MACs follow at offsets 208 and 214.
TEST(RedundancyCodec, FieldsMasksFlagsAndMacs) {
  QByteArray b(kRedundancyBlockLength, '\0');
  put8(b, 0, 2);
  put8(b, 1, 1);
  put8(b, 2, 2);
  put8(b, 3, 4);
  put32(b, 4, 0xFF800001);  // bits beyond the 23 areas ignored
  put32(b, 8, 0x00010000);
  put8(b, 16, 0x0B);
  put16(b, 18, 0xFFFF);
  put16(b, 20, 300);
  put16(b, 22, 7);
  put8(b, 16 + 12 * 15, 0xF0);  // only bits 4..7: nothing set
  for (int j = 0; j < 6; ++j) {
    put8(b, 208 + j, static_cast<uint8_t>(0x0A * j));
    put8(b, 214 + j, static_cast<uint8_t>(0xFF - j));
  }
  const RedundancyBlock v = decodeRedundancyBlock(b);
  EXPECT_EQ(v.started, 2);
  EXPECT_EQ(v.level, 4);
  EXPECT_EQ(v.keepMask0, 0x00000001u);
  EXPECT_EQ(v.keepMask1, 0x00010000u);
  EXPECT_EQ(v.slaves[0], (RedundancySlave{0x0B, -1, 300, 7}));
  EXPECT_EQ(v.slaves[15].flags, 0);
  EXPECT_EQ(v.mac[1], 0x0A);
  EXPECT_EQ(v.backupMac[0], 0xFF);

  // Re-encoding writes back only the bits that were kept: the mask's low bit and none of the upper
  // flag bits. The expected bytes differ from the input just there.
  QByteArray expected = b;
  put32(expected, 4, 0x00000001);
  put8(expected, 16 + 12 * 15, 0);
  EXPECT_EQ(encodeRedundancyBlock(v), expected);
}

TEST(RedundancyCodec, MacBoxTexts) {
  struct Case {
    const char* text;
    std::optional<uint8_t> byte;
  };
  // Hex digits in either case, with spaces skipped. Reading stops at the first non-hex character,
  // so "1FG" gives 0x1F, and "G1" or an empty text gives 0. More than one byte's worth, as in
  // "100", gives no value.
  const Case cases[] = {{"a", 0x0A},  {"0a", 0x0A}, {"A", 0x0A},   {" 5 b", 0x5B}, {"G1", 0},
                        {"", 0},      {"ff", 0xFF}, {"100", std::nullopt}, {"1FG", 0x1F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(macByteFromText(QString::fromUtf8(c.text)), c.byte);
  }
  // Uppercase hex without a leading zero.
  EXPECT_EQ(macByteText(0x00), QStringLiteral("0"));
  EXPECT_EQ(macByteText(0x0A), QStringLiteral("A"));
  EXPECT_EQ(macByteText(0x5B), QStringLiteral("5B"));
}

TEST(RedundancyCodec, AreaCaptions) {
  const QStringList first = keepArea0Captions();
  ASSERT_EQ(first.size(), kKeepAreas0);
  EXPECT_EQ(first[0], QStringLiteral("SMW0~255"));
  EXPECT_EQ(first[2], QStringLiteral("VW0~511"));
  // Caption ranges are 512 words wide. Index 22 is the twentieth range after VW0~511: 20 × 512 =
  // 10240.
  EXPECT_EQ(first[22], QStringLiteral("VW10240~10751"));
  const QStringList second = keepArea1Captions();
  ASSERT_EQ(second.size(), kKeepAreas1);
  EXPECT_EQ(second[16], QStringLiteral("EI EQ EAI EAQ"));
}

}  // namespace
}  // namespace qlnf::test

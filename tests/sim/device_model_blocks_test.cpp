// The simulated device keeps the block pages' blocks: each block written
// comes back on the next read of it, over the serial line and over the
// network (the SM area through service 107), the forwarding table's read
// always carrying room for 20 entries.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "sim/device_model.h"

namespace qlnf::sim {
namespace {

// Byte i is seed + 3i, truncated to a char, so each case's block differs from the others and from
// the zero padding.
QByteArray patternedSimBlock(int size, int seed) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = static_cast<char>(seed + 3 * i);
  return b;
}

// An 8-byte header whose first 16-bit word is the entry count, then 24 bytes per entry: 3 entries
// make 80 bytes.
QByteArray simForwardingBlock(int count, int seed) {
  QByteArray b = patternedSimBlock(8 + 24 * count, seed);
  put16(b, 0, static_cast<uint16_t>(count));
  return b;
}

struct SimBlockCase {
  const char* name;
  int writeCode, readCode;         // serial
  uint16_t service, writeItem, readItem, readIndex;  // network
  QByteArray block;
  // Forwarding reads are 488 bytes, 8 + 24 × 20, whatever count was written; the other cases read
  // exactly what they wrote.
  int readLength;                  // of the read's data
};

// The SM area goes through network service 107, written as item 257 and read at index 256; the
// other blocks use item numbers with index 0.
std::vector<SimBlockCase> simBlockCases() {
  return {
      {"control", 76, 75, 11008, 0, 0, 0, patternedSimBlock(242, 1), 242},
      {"forwarding", 69, 68, 14000, 6, 4, 0, simForwardingBlock(3, 2), 488},
      {"slave map", 67, 66, 14000, 5, 3, 0, patternedSimBlock(64, 3), 64},
      {"SM area", 74, 73, 107, 257, 0, 256, patternedSimBlock(512, 4), 512},
      {"redundancy", 71, 70, 15000, 0, 0, 0, patternedSimBlock(220, 5), 220},
  };
}

TEST(SimulatedBlocks, EachSerialWriteComesBackOnTheNextRead) {
  for (const SimBlockCase& c : simBlockCases()) {
    SCOPED_TRACE(c.name);
    DeviceModel model;
    ASSERT_TRUE(model.serialReplyPayload(c.writeCode, c.block));
    const auto read = model.serialReplyPayload(c.readCode, {});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), c.readLength);
    EXPECT_EQ(read->left(c.block.size()).toHex(' '), c.block.toHex(' '));
    // Everything past the written block must be zero, which only the forwarding table's padding
    // exercises.
    EXPECT_EQ(read->mid(c.block.size()), QByteArray(c.readLength - c.block.size(), '\0'));
  }
}

TEST(SimulatedBlocks, EachNetworkWriteComesBackOnTheNextRead) {
  for (const SimBlockCase& c : simBlockCases()) {
    SCOPED_TRACE(c.name);
    DeviceModel model;
    NetRequest write;
    write.kind = kWriteKind;
    write.service = c.service;
    write.item = c.writeItem;
    write.payload = c.block;
    const auto written = model.netAnswer(write);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, kSuccess);
    NetRequest read;
    read.kind = kReadKind;
    read.service = c.service;
    read.item = c.readItem;
    read.index = c.readIndex;
    const auto answer = model.netAnswer(read);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->data.size(), c.readLength);
    // The network read is checked only up to the block's length, not its padding.
    EXPECT_EQ(answer->data.left(c.block.size()).toHex(' '), c.block.toHex(' '));
  }
}

TEST(SimulatedBlocks, AShorterForwardingTableLeavesNoOldEntriesBehind) {
  DeviceModel model;
  ASSERT_TRUE(model.serialReplyPayload(69, simForwardingBlock(5, 9)));
  // The second table, a single entry, is 8 + 24 = 32 bytes, shorter than the first one's 128.
  ASSERT_TRUE(model.serialReplyPayload(69, simForwardingBlock(1, 7)));
  const auto read = model.serialReplyPayload(68, {});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 488);
  EXPECT_EQ(read->left(32), simForwardingBlock(1, 7));
  // The remaining 456 bytes must be zeros, so this passes only if the write replaces the whole
  // table rather than overlaying the start of the old one.
  EXPECT_EQ(read->mid(32), QByteArray(488 - 32, '\0'));
}

}  // namespace
}  // namespace qlnf::sim

// The simulated device's AQ channels: what each AQ write changes and what
// the reads return afterwards, on both transports.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "sim/device_model.h"

using namespace qlnf;

namespace {

// A zero/full block: mode, then channel j's value at 1 + 2j; slots beyond
// `values` 0xFF 0xFF as the tool fills them.
QByteArray zeroFullBlock(uint8_t mode, std::initializer_list<int16_t> values) {
  QByteArray b(65, '\xFF');
  put8(b, 0, mode);
  int j = 0;
  for (int16_t v : values) put16(b, 1 + 2 * j++, static_cast<uint16_t>(v));
  return b;
}

}  // namespace

TEST(SimAqDevice, ZeroFullWritesStoreByTypeAndOutputsOnlySetTheOutput) {
  sim::DeviceModel m;
  m.channels.aqTypes = {0, 1, 2, 0, 0, 0, 0, 0};
  // Four channels: voltage, current, switching, voltage.
  ASSERT_TRUE(m.serialReplyPayload(34, zeroFullBlock(2, {1000, 5000, 7, -20})));
  ASSERT_TRUE(m.serialReplyPayload(34, zeroFullBlock(3, {9000, 19000, 7, 8000})));
  const sim::DeviceModel::NetAnswer out =
      *m.netAnswer({sim::kWriteKind, 0, 0, 10003, 18, 0, zeroFullBlock(0, {2500, 12000, 7, 0})});
  EXPECT_EQ(out.status, sim::kSuccess);
  EXPECT_EQ(m.aqZeroFullModes, (std::vector<int>{2, 3, 0}));

  const QByteArray table = *m.serialReplyPayload(35, {});
  ASSERT_EQ(table.size(), 127);
  EXPECT_EQ(i16(table, 0), 1000);
  EXPECT_EQ(i16(table, 32), 9000);
  EXPECT_EQ(i16(table, 64 + 2), 5000);
  EXPECT_EQ(i16(table, 96 + 2), 19000);
  EXPECT_EQ(i16(table, 6), -20);
  EXPECT_EQ(i16(table, 32 + 6), 8000);
  // The current table of a voltage channel and the switching channel stay.
  EXPECT_EQ(i16(table, 64), 4000);
  EXPECT_EQ(i16(table, 4), 0);
  EXPECT_EQ(i16(table, 96 + 4), 20000);
  // The zero-point output shows in the I/O read; the writes did not.
  const QByteArray io = *m.serialReplyPayload(13, {});
  EXPECT_EQ(i16(io, 12), 2500);
  EXPECT_EQ(i16(io, 14), 12000);
  EXPECT_EQ(i16(io, 16), 0);
  EXPECT_EQ(m.netAnswer({sim::kReadKind, 0, 0, 10003, 15, 0, {}})->data.left(2), table.left(2));

  // A device that keeps nothing still acknowledges, and still outputs.
  m.aqFixture.keepsZeroFull = false;
  EXPECT_EQ(m.serialReplyPayload(34, zeroFullBlock(2, {1111, 2222}))->size(), 65);
  EXPECT_EQ(m.netAnswer({sim::kWriteKind, 0, 0, 10003, 18, 0, zeroFullBlock(3, {3333, 4444})})->status, sim::kSuccess);
  m.serialReplyPayload(34, zeroFullBlock(1, {100, 200}));
  EXPECT_EQ(*m.serialReplyPayload(35, {}), table);
  EXPECT_EQ(i16(*m.serialReplyPayload(13, {}), 14), 200);
}

TEST(SimAqDevice, OutputsTypesStatesAndCalibrationReadBack) {
  sim::DeviceModel m;
  QByteArray outputs(32, '\0');
  put16(outputs, 2, 20000);
  m.serialReplyPayload(16, outputs);
  EXPECT_EQ(i16(*m.serialReplyPayload(13, {}), 14), 20000);

  m.serialReplyPayload(38, QByteArray::fromHex("02010000000000000000000000000000"));
  QByteArray calibration(32, '\0');
  put16(calibration, 2, static_cast<uint16_t>(-7));
  m.serialReplyPayload(10, calibration);
  const QByteArray types = *m.serialReplyPayload(39, {});
  EXPECT_EQ(types.left(2).toHex(), "0201");
  EXPECT_EQ(i16(types, 16 + 2), -7);

  m.serialReplyPayload(41, QByteArray::fromHex("0500"));
  EXPECT_EQ(m.serialReplyPayload(42, {})->toHex(), "0500");
  m.netAnswer({sim::kWriteKind, 0, 0, 10003, 21, 0, QByteArray::fromHex("0100")});
  EXPECT_EQ(m.netAnswer({sim::kReadKind, 0, 0, 10003, 19, 0, {}})->data.toHex(), "0100");
  m.netAnswer({sim::kWriteKind, 0, 0, 10003, 20, 0, QByteArray(16, '\x01')});
  EXPECT_EQ(m.netAnswer({sim::kReadKind, 0, 0, 10003, 17, 0, {}})->data.left(3).toHex(), "010101");
}

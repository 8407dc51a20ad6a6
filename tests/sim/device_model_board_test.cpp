// The simulated conditioning board answers only on a type-23 device: a
// calibration stores the running value of the item it started, a standard
// pair and the whole table come back with their reads.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "sim/device_model.h"
#include "sim/device_model_board.h"

namespace qlnf::sim {
namespace {

TEST(SimulatedBoard, CalibrationStoresTheRunningValueOfTheItemItStarted) {
  DeviceModel model;
  model.sysInfo.deviceType = 23;
  auto board = addConditioningBoard(model);
  board->running[5] = 4660;
  board->running[31] = 127;

  EXPECT_EQ(model.serialReplyPayload(82, {}), QByteArray(6, '\0'));  // nothing calibrates
  model.serialReplyPayload(81, QByteArray(1, 6));
  EXPECT_EQ(model.serialReplyPayload(82, {}), QByteArray("\x34\x12\0\0\0\0", 6));
  // A stop for another item stores nothing.
  model.serialReplyPayload(83, QByteArray(1, 7));
  EXPECT_EQ(board->items[5], 0);
  EXPECT_EQ(board->items[6], 0);
  model.serialReplyPayload(81, QByteArray(1, 6));
  EXPECT_EQ(model.serialReplyPayload(83, QByteArray(1, 6)), QByteArray(1, 6));
  EXPECT_EQ(board->items[5], 4660);
  EXPECT_EQ(board->calibrating, -1);

  model.serialReplyPayload(81, QByteArray(1, 32));
  EXPECT_EQ(model.serialReplyPayload(82, {}), QByteArray("\0\0\x7F\0\0\0", 6));
  model.serialReplyPayload(83, QByteArray(1, 32));
  EXPECT_EQ(u32(*model.serialReplyPayload(84, {}), 60 + 4), 127u);

  board->present[26] = 99;
  EXPECT_EQ(model.serialReplyPayload(86, QByteArray(1, 27)), QByteArray("\x63\0\0\0", 4));
}

TEST(SimulatedBoard, TablesAndStandardPairsReadBackAndOtherTypesStaySilent) {
  DeviceModel model;
  model.sysInfo.deviceType = 23;
  auto board = addConditioningBoard(model);
  QByteArray table(156, '\0');
  put16(table, 0, static_cast<uint16_t>(-500));
  put32(table, 152, 255);
  model.serialReplyPayload(85, table);
  EXPECT_EQ(model.serialReplyPayload(84, {}), table);

  const QByteArray pair("\x04\x00\x00\x48\x41\x00\x00\x50\xC0", 9);
  EXPECT_EQ(model.serialReplyPayload(87, pair), pair);
  const QByteArray standards = *model.serialReplyPayload(88, {});
  ASSERT_EQ(standards.size(), 120);
  EXPECT_EQ(f32(standards, 24), 12.5f);
  EXPECT_EQ(f32(standards, 28), -3.25f);

  model.sysInfo.deviceType = 38;
  for (int code = 81; code <= 88; ++code) EXPECT_EQ(model.serialReplyPayload(code, QByteArray(1, 1)), std::nullopt);
}

}  // namespace
}  // namespace qlnf::sim

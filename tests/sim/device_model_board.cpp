/*
 * Simulates a conditioning board by installing serial handlers for codes 81..88 that share one
 * board object. Each handler answers std::nullopt unless the device type is 23. A calibration runs
 * in order: 81 selects an item, 82 reports its running value, and 83 copies that value into the
 * item and ends the selection. 84 and 85 read and write the 156-byte item table, 86 reads a
 * present value, 87 sets a standard pair and 88 reads all 30 standards.
 */
#include "sim/device_model_board.h"

#include "common/bytes.h"
#include "sim/device_model.h"

namespace qlnf::sim {

namespace {

constexpr uint8_t kBoardType = 23;

QByteArray boardTable(const ConditioningBoard& b) {
  // Thirty 16-bit words fill bytes 0..59 and twenty-four 32-bit fields fill bytes 60..155.
  QByteArray t(156, '\0');
  for (int i = 0; i < 30; ++i) put16(t, 2 * i, static_cast<uint16_t>(b.items[i]));
  for (int j = 0; j < 24; ++j) put32(t, 60 + 4 * j, static_cast<uint32_t>(b.items[30 + j]));
  return t;
}

}  // namespace

ConditioningBoard::ConditioningBoard() {
  // Item 2 starts running at 1020 and item 31 at 131.
  for (int i = 0; i < 54; ++i) running[i] = i < 30 ? 1000 + 10 * i : 100 + i;
  for (int i = 0; i < 27; ++i) present[i] = static_cast<uint8_t>(200 + i);
}

std::shared_ptr<ConditioningBoard> addConditioningBoard(DeviceModel& model) {
  auto board = std::make_shared<ConditioningBoard>();
  // Each handler answers only on a type-23 device, with the reply payload
  // its code's reply length takes.
  auto on = [&model, board](int code, auto answer) {
    // The handler holds its own share of the board, so the board outlives the caller's pointer.
    model.setSerialHandler(code, [board, answer](DeviceModel& m, const QByteArray& p) -> std::optional<QByteArray> {
      if (m.sysInfo.deviceType != kBoardType) return std::nullopt;
      return answer(*board, p);
    });
  };
  on(81, [](ConditioningBoard& b, const QByteArray& p) {
    // The payload's item number is 1-based; 0 or anything above 54 clears the selection.
    const int item = u8(p, 0) - 1;
    b.calibrating = item >= 0 && item < 54 ? item : -1;
    return p;
  });
  on(82, [](ConditioningBoard& b, const QByteArray&) {
    QByteArray r(6, '\0');
    // Items 30 and up report only their low byte, at offset 2: running 127 gives 00 00 7F 00 00
    // 00.
    if (b.calibrating >= 30) put8(r, 2, static_cast<uint8_t>(b.running[b.calibrating]));
    else if (b.calibrating >= 0) put16(r, 0, static_cast<uint16_t>(b.running[b.calibrating]));
    return r;
  });
  on(83, [](ConditioningBoard& b, const QByteArray& p) {
    const int item = u8(p, 0) - 1;
    // A stop naming another item stores nothing but still ends the calibration.
    if (item >= 0 && item < 54 && item == b.calibrating) b.items[item] = b.running[item];
    b.calibrating = -1;
    return p;
  });
  on(84, [](ConditioningBoard& b, const QByteArray&) { return boardTable(b); });
  on(85, [](ConditioningBoard& b, const QByteArray& p) {
    for (int i = 0; i < 30; ++i) b.items[i] = i16(p, 2 * i);
    for (int j = 0; j < 24; ++j) b.items[30 + j] = i32(p, 60 + 4 * j);
    return p;
  });
  on(86, [](ConditioningBoard& b, const QByteArray& p) {
    QByteArray r(4, '\0');
    const int i = u8(p, 0) - 1;
    // An item number outside 1..27 answers four zero bytes.
    if (i >= 0 && i < 27) put8(r, 0, b.present[i]);
    return r;
  });
  on(87, [](ConditioningBoard& b, const QByteArray& p) {
    const int pair = u8(p, 0) - 1;
    if (pair >= 0 && pair < 15) {
      // Pair 4 fills standards 6 and 7 from the floats at bytes 1 and 5, and these come back at
      // offsets 24 and 28 of code 88's reply.
      b.standards[2 * pair] = f32(p, 1);
      b.standards[2 * pair + 1] = f32(p, 5);
    }
    return p;
  });
  on(88, [](ConditioningBoard& b, const QByteArray&) {
    QByteArray r(120, '\0');
    for (int i = 0; i < 30; ++i) putF32(r, 4 * i, b.standards[i]);
    return r;
  });
  return board;
}

}  // namespace qlnf::sim

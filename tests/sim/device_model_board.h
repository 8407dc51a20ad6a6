#pragma once
// The power-monitoring conditioning board of a type-23 device: 54
// calibration items, the running value of the item being calibrated (81
// starts a calibration, 83 stores the running value into its item), 27
// present values and 30 single-precision standards (87 sets one pair). A
// device of another type does not answer the board's codes.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qlnf::sim {

class DeviceModel;

struct ConditioningBoard {
  // Items 0..29 are signed 16-bit; 30..53 whole numbers in 32-bit fields.
  std::array<int32_t, 54> items{};
  // What the board measures for each item while it calibrates it.
  std::array<int32_t, 54> running{};
  int calibrating = -1;  // the item 81 started, -1: none
  std::array<uint8_t, 27> present{};
  std::array<float, 30> standards{};
  ConditioningBoard();
};

// Installs the board's answers to codes 81..88 on `model`. The board is
// shared with the handlers; once the simulator runs, touch it only inside
// Simulator::withModel.
std::shared_ptr<ConditioningBoard> addConditioningBoard(DeviceModel& model);

}  // namespace qlnf::sim

#pragma once
// What the conditioning-board page tells its requests: the item whose
// present value it watches. (A calibration start or stop carries its item
// as its argument on the stack, in RequestIndex when it runs.)
#include <cstdint>

namespace qlnf {

struct ConditioningSelection {
  int16_t m_nCulValIndex = 0;
};

}  // namespace qlnf

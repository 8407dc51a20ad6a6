#pragma once
// What the conditioning-board page tells its requests: the calibration item
// it works on and the item whose present value it watches.
#include <cstdint>

namespace qlnf {

struct ConditioningSelection {
  int16_t m_nCulIndex = 0;
  int16_t m_nCulValIndex = 0;
};

}  // namespace qlnf

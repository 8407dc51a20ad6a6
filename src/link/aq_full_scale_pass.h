#pragma once
// The second step of a two-pass AQ zero/full write, as the link keeps it
// between the two steps.
#include <QByteArray>
#include <cstdint>

namespace qlnf {

// The full-scale step of a two-pass AQ zero/full write, fixed when its zero
// step ran: the slot it waits in (-1: none), the index its network request
// carries and the block it sends (empty: the pair was refused, nothing is
// sent). Loading or emptying the stack drops it.
struct AqFullScalePass {
  int16_t Slot = -1;
  int32_t Index = 0;
  QByteArray Block;
};

}  // namespace qlnf

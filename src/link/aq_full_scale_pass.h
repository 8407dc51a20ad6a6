#pragma once
// The second step of a two-pass AQ zero/full write, as the link keeps it
// between the two steps.
#include <QByteArray>
#include <cstdint>

namespace qlnf {

// The full-scale step of a two-pass AQ zero/full write, fixed when its zero
// step ran: whether one is fixed, the index its network request carries and
// the block it sends (empty: the pair was refused, nothing is sent). The
// step that carries the pair's full-scale argument (9) takes it. Loading or
// emptying the stack drops it.
struct AqFullScalePass {
  bool Fixed = false;
  int32_t Index = 0;
  QByteArray Block;
};

}  // namespace qlnf

#pragma once
// The progress display of an upgrade or a RAM test, which the link drives
// from the blocks and steps it sees acknowledged.
#include <cstdint>

namespace qlnf {

class LinkProgress {
 public:
  virtual ~LinkProgress() = default;

  // Started with its maximum (timed: it advances by itself every second),
  // advanced, and taken off the screen.
  virtual void startProgress(int16_t maximum, int16_t timed) = 0;
  virtual void stepProgress(int16_t step) = 0;
  virtual void endProgress() = 0;
};

}  // namespace qlnf

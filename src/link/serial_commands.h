#pragma once
// The serial command set: what each command number on the stack does while
// serial communication is chosen. One row per command; a later builder only
// has to fill its row's request.
#include <cstdint>
#include <vector>

namespace qlnf {

class Form1;

// A command that concerns AI or AQ channels is skipped (no text, no request,
// no wait) on a device without such channels; it still leaves the stack.
enum class ChannelGuard { None, Ai, Aq };

struct SerialCommand {
  int16_t number;
  ChannelGuard guard;
  int waitMs;                  // reply time-out given to Timer2; 0: does not wait
  const char16_t* status;      // progress text; null: the line stays empty
  void (*request)(Form1&);     // frames and sends the request (builder or inline)
  int timer1After = 0;         // Timer1 interval set after the time-out is armed; 0: unchanged
  bool upgradeStep = false;    // a time-out repeats the step (TimeoutMode 1)
};

const std::vector<SerialCommand>& serialCommandSet();
const SerialCommand* findSerialCommand(int16_t number);

}  // namespace qlnf

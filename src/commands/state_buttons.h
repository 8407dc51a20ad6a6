#pragma once
// What a write reply shows on the state buttons, as values the window
// paints: the DO buttons from the output table, the AQ-as-DQ buttons from
// their table, the run button from the run byte that was sent.
#include <cstdint>
#include <vector>

namespace qlnf {

// ComdIO(k) for k = 0..DqMaxIndex: green when states[k] is not 0, grey when 0.
struct OutputButtonStates {
  std::vector<uint8_t> states;
};

// cmdDQ3(i) for i = 0..AqMaxIndex: green when states[i] is 1, the AQ-as-DQ
// off colour when 0; any other value leaves the button as it is.
struct AqDqButtonStates {
  std::vector<uint8_t> states;
};

// bt_RunStop: green while the device runs, grey while it is stopped.
struct RunButtonState {
  bool running = false;
};

}  // namespace qlnf

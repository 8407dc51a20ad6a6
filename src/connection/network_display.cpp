/*
 * Paints the main window's state buttons from network reply records registered on a WindowPort.
 * Each handler walks its record's state list and the matching button list together, stopping at
 * the shorter one. DO buttons and the run button turn green or light grey. The AQ-as-DQ buttons
 * use their own off colour.
 */
#include "connection/network_display.h"

#include <QPushButton>

#include "commands/state_buttons.h"
#include "connection/backcolor.h"
#include "connection/form1.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

const QColor kGreen(0, 255, 0);
const QColor kLightGrey(192, 192, 192);
// An AQ channel used as a digital output that is off.
const QColor kAqDqOff(212, 208, 200);

}  // namespace

void connectNetworkDisplays(Form1& f, WindowPort& port) {
  port.display<OutputButtonStates>([&f](const OutputButtonStates& s) {
    // With 70 states and 65 ComdIO buttons, only 65 are painted, and extra buttons keep their
    // colour when the record is shorter. Any nonzero state counts as on.
    for (size_t k = 0; k < s.states.size() && k < static_cast<size_t>(f.ComdIO.size()); ++k)
      setBackColor(f.ComdIO[static_cast<qsizetype>(k)], s.states[k] != 0 ? kGreen : kLightGrey);
  });
  port.display<AqDqButtonStates>([&f](const AqDqButtonStates& s) {
    for (size_t i = 0; i < s.states.size() && i < static_cast<size_t>(f.cmdDQ3.size()); ++i) {
      QPushButton* button = f.cmdDQ3[static_cast<qsizetype>(i)];
      // Only states 0 and 1 change a button. Any other value leaves its current colour.
      if (s.states[i] == 1) setBackColor(button, kGreen);
      else if (s.states[i] == 0) setBackColor(button, kAqDqOff);
    }
  });
  // This handler paints from the record, whereas io_display reads the same state back from the
  // button's colour.
  port.display<RunButtonState>(
      [&f](const RunButtonState& s) { setBackColor(f.bt_RunStop, s.running ? kGreen : kLightGrey); });
}

}  // namespace qlnf

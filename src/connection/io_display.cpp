/*
 * Connects the program's reply records to the main window's test-area and run-button controls by
 * registering handlers with a WindowPort. Each `display` handler receives one record and repaints
 * or refills controls: DO buttons and lamps turn green or grey, RAM areas turn red or green, and
 * the SD test box gets the record's text. The single `provide` handler answers a run-button query
 * by reading the button's current colour, so the button's paint is the only record of that state.
 * Every handler holds a reference to the form, so the form must outlive the port's use of them.
 */
#include "connection/io_display.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "commands/io_records.h"
#include "common/backcolor.h"
#include "connection/form1.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

const QColor kOn(0, 255, 0);
const QColor kOff(192, 192, 192);
const QColor kFailed(255, 0, 0);

}  // namespace

void connectIoDisplays(Form1& f, WindowPort& port) {
  // The answer is worked out from the button's background each time it is asked for. It is true
  // exactly when the background equals kOff.
  port.provide<RunButtonState>([&f] { return RunButtonState{backColor(f.bt_RunStop) == kOff}; });

  port.display<DoButtonsShown>([&f](const DoButtonsShown& shown) {
    // QList::value gives nullptr for an index past the end, so records longer than ComdIO are cut
    // to the buttons that exist.
    for (size_t k = 0; k < shown.on.size(); ++k)
      if (QPushButton* button = f.ComdIO.value(static_cast<qsizetype>(k))) setBackColor(button, shown.on[k] ? kOn : kOff);
  });
  port.display<LampsShown>([&f](const LampsShown& shown) {
    // Only a state of exactly 1 is painted green. A state of 0, 2 or any other value paints the
    // lamp grey.
    for (size_t k = 0; k < shown.states.size(); ++k)
      if (QPushButton* lamp = f.LightState.value(static_cast<qsizetype>(k)))
        setBackColor(lamp, shown.states[k] == 1 ? kOn : kOff);
  });
  port.display<RamTestShown>([&f](const RamTestShown& shown) {
    // A failed area is painted red and every other area green. Indices past the end of ram_sap are
    // skipped through value().
    for (size_t i = 0; i < shown.failed.size(); ++i)
      if (QFrame* area = f.ram_sap.value(static_cast<qsizetype>(i))) setBackColor(area, shown.failed[i] ? kFailed : kOn);
  });
  port.display<SdTestShown>([&f](const SdTestShown& shown) { f.txtSDtest->setText(shown.text); });
  port.display<RunButtonShown>(
      [&f](const RunButtonShown& shown) { setBackColor(f.bt_RunStop, shown.running ? kOn : kOff); });
}

}  // namespace qlnf

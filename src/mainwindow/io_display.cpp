/*
 * Connects the I/O test controls to the window port. It provides one value, whether the run button
 * shows the off colour. Its displays colour buttons, lamps and RAM areas from decoded replies and
 * skip any position a control list lacks.
 */
#include "mainwindow/io_display.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "commands/io_records.h"
#include "common/backcolor.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"

namespace qlnf {

void connectIoDisplays(Form1& f, WindowPort& port) {
  // The run/stop request goes by the button's colour, which RunButtonShown last set.
  port.provide<RunButtonState>([&f] { return RunButtonState{backColor(f.bt_RunStop) == kStateOff}; });

  port.display<DoButtonsShown>([&f](const DoButtonsShown& shown) {
    for (size_t k = 0; k < shown.on.size(); ++k)
      if (QPushButton* button = f.ComdIO.value(static_cast<qsizetype>(k))) setBackColor(button, shown.on[k] ? kStateOn : kStateOff);
  });
  port.display<LampsShown>([&f](const LampsShown& shown) {
    // A lamp shows on only for state 1; for example, 0 or 2 shows off.
    for (size_t k = 0; k < shown.states.size(); ++k)
      if (QPushButton* lamp = f.LightState.value(static_cast<qsizetype>(k)))
        setBackColor(lamp, shown.states[k] == 1 ? kStateOn : kStateOff);
  });
  port.display<RamTestShown>([&f](const RamTestShown& shown) {
    for (size_t i = 0; i < shown.failed.size(); ++i)
      if (QFrame* area = f.ram_sap.value(static_cast<qsizetype>(i))) setBackColor(area, shown.failed[i] ? kStateFault : kStateOn);
  });
  port.display<SdTestShown>([&f](const SdTestShown& shown) { f.txtSDtest->setText(shown.text); });
  port.display<RunButtonShown>(
      [&f](const RunButtonShown& shown) { setBackColor(f.bt_RunStop, shown.running ? kStateOn : kStateOff); });
}

}  // namespace qlnf

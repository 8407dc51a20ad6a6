#pragma once
// The window's side of the I/O tests: the run button's colour the run/stop
// request takes, and the displays of the DO buttons after a DO write, the
// lamp board, the RAM areas, the SD-card result and the run button.

namespace qlnf {

class Form1;
class WindowPort;

void connectIoDisplays(Form1& form, WindowPort& port);

}  // namespace qlnf

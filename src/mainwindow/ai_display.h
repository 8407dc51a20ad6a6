#pragma once
// The main window's side of the AI-channel and I/O-state operations: the
// box texts their requests take and the displays of what their replies
// decode (points, live values, sensor lists, calibration values, alarm lamps
// and limits, I/O buttons, AQ values, hardware address and battery), and the
// focus on a box whose value a write refused.
namespace qlnf {

class Form1;
class WindowPort;

void connectAiDisplays(Form1& form, WindowPort& port);

}  // namespace qlnf

#pragma once
// The window's side of the device's identity and settings: the texts of the
// DeviceID and PD-tag boxes, the MAC, gateway and mask boxes and the clock
// pickers that the writes take, and the displays of what the reads return
// (identity and hardware number, clock and weekday, MAC, gateway and mask,
// Profibus).

namespace qlnf {

class Form1;
class WindowPort;

void connectIdentityDisplays(Form1& form, WindowPort& port);

}  // namespace qlnf

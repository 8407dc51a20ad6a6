#pragma once
// The window's side of the network replies that paint state buttons: the
// DO buttons, the AQ-as-DQ buttons and the run button.

namespace qlnf {

class Form1;
class WindowPort;

void connectNetworkDisplays(Form1& form, WindowPort& port);

}  // namespace qlnf

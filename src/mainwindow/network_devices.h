#pragma once
// The network road of the main window: cmbDevice in step with the link's
// device list, the operator's pick of a device and the check that drops
// devices gone silent.

namespace qlnf {

class Form1;

// The device check's tick and the operator's pick in cmbDevice go to their
// handlers. Adding or removing a list item in code runs no handler.
void connectNetworkDevices(Form1& form);

}  // namespace qlnf

// The operator-panel operations that the main window's keys call: the zero/
// full calibration mode and the parameter write. They do nothing until the
// operator panels provide them; that work replaces this file.
#include "connection/form1.h"

namespace qlnf {

void Form1::ZFChange() {}
void Form1::cmdLeft_Click() {}
void Form1::cmdRight_Click() {}
void Form1::cmdZFSave_Click() {}
void Form1::cmdZFCancel_Click() {}
void Form1::cmdSetZero_Click() {}
void Form1::cmdSetFull_Click() {}
void Form1::cmdSetPara_Click() {}

}  // namespace qlnf

// "通信开始". Only its first steps stand here: the model list is locked and
// "停止通信" becomes available. Opening the port or the discovery socket and
// loading the start-up reads come with the start of communication, which
// replaces this file. A start that fails returns the window to the stopped
// state with cmdStop_Click() before it shows its message, so that the
// window is as usable as before the attempt.
#include <QComboBox>
#include <QPushButton>

#include "connection/form1.h"

namespace qlnf {

void Form1::StartRun_Click() {
  txtDeviceType->setEnabled(false);
  cmdStop->setEnabled(true);
  cmdStop->setFocus();
}

}  // namespace qlnf

// Network command set. Placeholder until the network requests are built:
// every number is unknown here. The network work replaces this file.
#include <QLineEdit>

#include "connection/form1.h"

namespace qlnf {

bool Form1::runNetworkCommand(int16_t number, uint16_t firmwareVersion) {
  Q_UNUSED(number);
  Q_UNUSED(firmwareVersion);
  Text2->setText(QStringLiteral("无此功能号"));
  return true;
}

// Placeholder: the network write request. Sends nothing yet.
void Form1::WriteCmd() {}

}  // namespace qlnf

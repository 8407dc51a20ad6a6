#pragma once
// What the program takes from its platform, behind one factory: the Qt
// adapters in the program, the fakes in the tests.
#include <memory>

#include "platform/dialogs.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::unique_ptr<SerialPort> createSerialPort() = 0;
  virtual std::unique_ptr<UdpSocket> createUdpSocket() = 0;
  virtual std::unique_ptr<Timer> createTimer() = 0;
  virtual Dialogs& dialogs() = 0;
};

}  // namespace qlnf

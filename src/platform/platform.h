#pragma once
// What the program takes from its platform, behind one factory: the Qt
// adapters in the program, the fakes in the tests.
// Each user includes the one interface it calls (platform/serial_port.h,
// udp_socket.h, timer.h, dialogs.h).
#include <memory>

namespace qlnf {

class Dialogs;
class SerialPort;
class Timer;
class UdpSocket;

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::unique_ptr<SerialPort> createSerialPort() = 0;
  virtual std::unique_ptr<UdpSocket> createUdpSocket() = 0;
  virtual std::unique_ptr<Timer> createTimer() = 0;
  virtual Dialogs& dialogs() = 0;
};

}  // namespace qlnf

#pragma once
// The Qt adapters of the platform layer, used by the program.
#include "platform/platform.h"

namespace qlnf {

class QtDialogs;

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  std::unique_ptr<SerialPort> createSerialPort() override;
  std::unique_ptr<UdpSocket> createUdpSocket() override;
  std::unique_ptr<Timer> createTimer() override;
  Dialogs& dialogs() override;

 private:
  std::unique_ptr<QtDialogs> dialogs_;
};

}  // namespace qlnf

// The Qt adapters behind the platform factory.
#include "platform/qt_platform.h"

#include "platform/qt_dialogs.h"
#include "platform/qt_serial_port.h"
#include "platform/qt_timer.h"
#include "platform/qt_udp_socket.h"

namespace qlnf {

// The single QtDialogs lives as long as the platform. A parent widget set on it applies to every
// later box.
QtPlatform::QtPlatform() : dialogs_(std::make_unique<QtDialogs>()) {}
// Defined here, where QtDialogs is a complete type, so the unique_ptr can delete it.
QtPlatform::~QtPlatform() = default;
// Each call makes a new adapter that the caller owns.
std::unique_ptr<SerialPort> QtPlatform::createSerialPort() { return std::make_unique<QtSerialPort>(); }
std::unique_ptr<UdpSocket> QtPlatform::createUdpSocket() { return std::make_unique<QtUdpSocket>(); }
std::unique_ptr<Timer> QtPlatform::createTimer() { return std::make_unique<QtTimer>(); }
Dialogs& QtPlatform::dialogs() { return *dialogs_; }

}  // namespace qlnf

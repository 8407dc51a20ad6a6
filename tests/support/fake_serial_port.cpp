/*
 * Gives the fake port the error numbers and texts a real port reports, and drives its receive
 * event from deliver. Bytes pile up, and onReceive runs once when they first reach a positive
 * threshold. It runs again only after the handler has drained the input below that threshold, or
 * after the threshold is set anew.
 */
#include "support/fake_serial_port.h"

#include "platform/serial_settings.h"

namespace qlnf::test {

bool FakeSerialPort::setSettings(const QString& s) {
  settingsHistory.append(s);
  const auto parsed = parseSerialSettings(s);
  // A rejected text is still logged in settingsHistory, and the old settings stay.
  if (!parsed) {
    errNo_ = 380;
    errText_ = QStringLiteral("Invalid property value");
    return false;
  }
  settings_ = serialSettingsText(*parsed);
  return true;
}

bool FakeSerialPort::open() {
  if (open_) {
    errNo_ = 8013;
    errText_ = QStringLiteral("Port already open");
    return false;
  }
  // An empty existingPorts list lets every port number open.
  if (failOpen || (!existingPorts.isEmpty() && !existingPorts.contains(port_))) {
    errNo_ = failErrorNumber;
    errText_ = failErrorText;
    return false;
  }
  open_ = true;
  openedPorts.append(port_);
  errNo_ = 0;
  errText_.clear();
  return true;
}

bool FakeSerialPort::write(const QByteArray& bytes) {
  if (onWrite) onWrite();
  if (!open_) {
    errNo_ = 8012;
    errText_ = QStringLiteral("The device is not open");
    return false;
  }
  written.append(bytes);
  return true;
}

void FakeSerialPort::deliver(const QByteArray& bytes) {
  input_.append(bytes);
  if (threshold_ > 0 && !fired_ && input_.size() >= threshold_) {
    fired_ = true;
    if (onReceive) onReceive();
    // Taking the bytes re-arms the event for the next reply.
    if (input_.size() < threshold_) fired_ = false;
  }
}

void FakeSerialPort::lose(int errorNumber) {
  open_ = false;
  // Losing the device also discards unread input and re-arms the receive event.
  input_.clear();
  fired_ = false;
  errNo_ = errorNumber;
  errText_ = QStringLiteral("Input/output error");
  if (onLost) onLost();
}

}  // namespace qlnf::test

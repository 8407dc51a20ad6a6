#include "platform/qt_serial_port.h"

#include <QMetaObject>
#include <QTimer>
#include <cerrno>

#ifndef Q_OS_WIN
#include <poll.h>
#include <termios.h>
#endif

#include "common/errorlog.h"
#include "platform/event_gate.h"

namespace qlnf {

namespace {

// True when the line behind the descriptor has hung up: the other end of a
// pseudo-terminal closed, an adapter unplugged.
bool hungUp(qintptr handle) {
#ifndef Q_OS_WIN
  pollfd p{static_cast<int>(handle), POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
  Q_UNUSED(handle);
  return false;
#endif
}

// Errors that mean the device is gone. Qt reports a hung-up line as a read
// error (the read finds the end of the input) and an unplugged adapter as a
// resource error (input/output error) or a write error; it keeps its
// notifiers on the dead descriptor, so each turn of the event loop fails
// again. A resource error that only says "try again" is one only when the
// line has hung up (a read of a pseudo-terminal whose other end closed can
// say so); otherwise the output queue is full for the moment and Qt writes
// the rest at the next notification.
bool meansDeviceGone(QSerialPort::SerialPortError e, const QString& why, qintptr handle) {
  switch (e) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
      return true;
    case QSerialPort::ResourceError:
      return why != qt_error_string(EAGAIN) || hungUp(handle);
    default:
      return false;
  }
}

}  // namespace

int commErrorNumber(QSerialPort::SerialPortError e) {
  switch (e) {
    case QSerialPort::NoError: return 0;
    case QSerialPort::DeviceNotFoundError: return comm_error::kInvalidPortNumber;
    case QSerialPort::PermissionError: return comm_error::kPortInUse;
    case QSerialPort::OpenError: return comm_error::kPortAlreadyOpen;
    case QSerialPort::NotOpenError: return comm_error::kPortNotOpen;
    case QSerialPort::UnsupportedOperationError: return comm_error::kCannotSetCommState;
    case QSerialPort::ResourceError: return comm_error::kHardwareUnavailable;
    case QSerialPort::ReadError: return comm_error::kReadError;
    default: return comm_error::kUnlisted + static_cast<int>(e);
  }
}

QtSerialPort::QtSerialPort() {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    takeArrived();
    scheduleCheck();
  });
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { portError(e); });
}

QtSerialPort::~QtSerialPort() {
  onReceive = nullptr;
  onLost = nullptr;
  disconnect(&port_, nullptr, this, nullptr);
  if (port_.isOpen()) port_.close();
  endOverflow();
}

void QtSerialPort::setError(int number, const QString& text) {
  errNo_ = number;
  errText_ = text;
}

void QtSerialPort::setPortError(QSerialPort::SerialPortError e) {
  setError(commErrorNumber(e), port_.errorString());
}

void QtSerialPort::portError(QSerialPort::SerialPortError e) {
  if (e == QSerialPort::NoError) return;
  const QString why = port_.errorString();
  if (port_.isOpen() && meansDeviceGone(e, why, port_.handle())) {
    // The end of the input carries no reason of its own.
    loseDevice(e == QSerialPort::ReadError ? QStringLiteral("The device hung up the line") : why);
    return;
  }
  setPortError(e);
  // Qt stops watching the input after such an error; a hang-up that the
  // line reports a moment later would then go unnoticed until a write.
  if (e == QSerialPort::ResourceError && port_.isOpen()) watchForHangUp(kHangUpChecks);
}

void QtSerialPort::watchForHangUp(int checksLeft) {
  QTimer::singleShot(kHangUpCheckMs, this, [this, checksLeft] {
    if (!port_.isOpen()) return;
    if (hungUp(port_.handle())) {
      loseDevice(QStringLiteral("The device hung up the line"));
    } else if (checksLeft > 1) {
      watchForHangUp(checksLeft - 1);
    }
  });
}

void QtSerialPort::loseDevice(const QString& why) {
  // Closed at once, from inside the port's own error signal, so that its
  // notifiers stop with it: without a flush, since nothing leaves any more,
  // and with what waited to be written dropped. What arrived and was not
  // taken goes too.
  port_.close();
  input_.clear();
  fired_ = false;
  endOverflow();
  lostText_ = why;
  setError(comm_error::kHardwareUnavailable, why);
  if (lost_) return;
  lost_ = true;
  // From the event loop, then through the gate: the owner may open a box.
  QMetaObject::invokeMethod(
      this, [this] { EventGate::instance().post(this, [this] { deliverLost(); }, &lost_); }, Qt::QueuedConnection);
}

void QtSerialPort::deliverLost() {
  if (!lost_) return;  // opened again meanwhile
  lost_ = false;
  // A write refused meanwhile left its own number; the owner reads why the
  // port was lost.
  setError(comm_error::kHardwareUnavailable, lostText_);
  if (onLost) onLost();
}

void QtSerialPort::setPortNumber(int n) {
  // The number of an open port cannot change (error 8000).
  if (port_.isOpen()) {
    setError(comm_error::kInvalidWhilePortOpen, QStringLiteral("Operation not valid while the port is opened"));
    return;
  }
  number_ = n;
}

bool QtSerialPort::setSettings(const QString& text) {
  const auto parsed = parseSerialSettings(text);
  if (!parsed) {
    setError(comm_error::kInvalidPropertyValue, QStringLiteral("Invalid property value: \"%1\"").arg(text));
    return false;
  }
  if (port_.isOpen()) {
    // Bytes already written leave at the speed they were written for.
    port_.flush();
#ifndef Q_OS_WIN
    if (port_.isOpen()) ::tcdrain(static_cast<int>(port_.handle()));
#endif
    // A flush that finds the device gone has closed the port: the settings
    // then apply at the next open.
    if (port_.isOpen() && !apply(*parsed)) {
      const int no = errNo_;
      const QString why = errText_;
      apply(settings_);
      setError(no, why);
      return false;
    }
  }
  settings_ = *parsed;
  return true;
}

bool QtSerialPort::apply(const SerialSettings& s) {
  QSerialPort::Parity parity = QSerialPort::NoParity;
  switch (s.parity) {
    case 'E': parity = QSerialPort::EvenParity; break;
    case 'O': parity = QSerialPort::OddParity; break;
    case 'M': parity = QSerialPort::MarkParity; break;
    case 'S': parity = QSerialPort::SpaceParity; break;
    default: break;
  }
  const auto stop = s.stopHalves == 3   ? QSerialPort::OneAndHalfStop
                    : s.stopHalves == 4 ? QSerialPort::TwoStop
                                        : QSerialPort::OneStop;
  const bool ok = port_.setBaudRate(s.baud) && port_.setParity(parity) &&
                  port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && port_.setStopBits(stop) &&
                  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!ok) {
    setError(comm_error::kCannotSetCommState, port_.errorString());
    port_.clearError();
  }
  return ok;
}

bool QtSerialPort::open() {
  if (port_.isOpen()) {
    setError(comm_error::kPortAlreadyOpen, QStringLiteral("Port already open"));
    return false;
  }
  const QString device = number_ >= 1 && number_ <= 16 ? deviceName() : QString();
  if (device.isEmpty()) {
    setError(comm_error::kInvalidPortNumber, QStringLiteral("Invalid Port Number"));
    return false;
  }
  port_.setPortName(device);
  // Settings given while closed take effect here.
  apply(settings_);
  if (!port_.open(QIODevice::ReadWrite)) {
    setPortError(port_.error());
    port_.clearError();
    return false;
  }
  if (!apply(settings_)) {
    port_.close();
    return false;
  }
  input_.clear();
  fired_ = false;
  lost_ = false;
  errNo_ = 0;
  errText_.clear();
  return true;
}

void QtSerialPort::close() {
  if (port_.isOpen()) {
    port_.flush();  // what was written still leaves
    if (port_.isOpen()) port_.close();  // unless the flush found the device gone
  }
  input_.clear();
  fired_ = false;
  endOverflow();
}

bool QtSerialPort::write(const QByteArray& bytes) {
  if (!port_.isOpen()) {
    setError(comm_error::kPortNotOpen, QStringLiteral("The device is not open"));
    return false;
  }
  // The bytes leave when the handler has returned to the event loop (or at
  // once before a speed change or a close). The sender empties the input
  // right after writing a request, so a device that answers faster than the
  // line could carry the request must not find its reply dropped.
  // QSerialPort only keeps the bytes for later, so a write fails only on a
  // port that can no longer be written to.
  if (port_.write(bytes) != bytes.size()) {
    loseDevice(port_.errorString());
    return false;
  }
  return true;
}

void QtSerialPort::takeArrived() {
  if (!port_.isOpen() || port_.bytesAvailable() <= 0) return;
  input_.append(port_.readAll());
  if (input_.size() > kInputLimit) {
    const qsizetype excess = input_.size() - kInputLimit;
    input_.remove(0, excess);
    dropped_ += excess;
  }
}

void QtSerialPort::endOverflow() {
  if (dropped_ == 0) return;
  const qint64 n = dropped_;
  dropped_ = 0;
  appendErrorLog(QStringLiteral("串口接收缓冲区溢出，已丢弃 %1 字节").arg(n), QStringLiteral("comm1_OnComm(Form1)"));
}

QByteArray QtSerialPort::readAll() {
  takeArrived();
  QByteArray out;
  out.swap(input_);
  endOverflow();
  rearm();
  return out;
}

int QtSerialPort::bytesWaiting() const {
  return static_cast<int>(input_.size() + (port_.isOpen() ? port_.bytesAvailable() : 0));
}

void QtSerialPort::clearInput() {
  input_.clear();
  // Also what the system holds that Qt has not read yet.
  if (port_.isOpen()) port_.clear(QSerialPort::Input);
  endOverflow();
  rearm();
}

void QtSerialPort::setReceiveThreshold(int n) {
  threshold_ = n;
  fired_ = false;
  // Bytes already waiting raise the event once the running handler is done.
  if (n > 0 && bytesWaiting() >= n) scheduleCheck();
}

void QtSerialPort::scheduleCheck() {
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkQueued_ = false;
        checkThreshold();
      },
      Qt::QueuedConnection);
}

void QtSerialPort::rearm() {
  if (fired_ && bytesWaiting() < threshold_) fired_ = false;
}

void QtSerialPort::checkThreshold() {
  if (threshold_ > 0 && !fired_ && bytesWaiting() >= threshold_)
    EventGate::instance().post(this, [this] { deliverReceive(); }, this);
}

void QtSerialPort::deliverReceive() {
  // Looked at again on delivery: the port may have been closed, emptied or
  // given a new threshold while the event waited at the gate.
  takeArrived();
  if (!port_.isOpen() || threshold_ <= 0 || fired_ || bytesWaiting() < threshold_) return;
  fired_ = true;
  if (onReceive) onReceive();
  rearm();
  checkThreshold();
}

}  // namespace qlnf

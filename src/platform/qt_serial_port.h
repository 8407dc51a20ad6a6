#pragma once
// The serial port over QSerialPort. QSerialPort has no receive threshold, so
// the adapter keeps what arrives and raises the receive event itself, once,
// when at least the threshold is waiting: a reply that arrives in several
// chunks gives one event with the whole reply. The event passes the event
// gate, so it never runs while a message box of a handler is open, and it
// is raised from a queued call, never inside QSerialPort's readyRead: a box
// opened by the handler must not stop the adapter from reading, else the
// system's bytes pile up in QSerialPort for as long as the box stays open.
// What the adapter keeps is bounded (kInputLimit).
//
// A device that goes away under the open port (see SerialPort::onLost)
// closes the port here, at the first error that says so, so that Qt's
// notifiers stop firing on a dead descriptor.
#include <QObject>
#include <QSerialPort>

#include "platform/serial_port.h"
#include "platform/serial_settings.h"

namespace qlnf {

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT

 public:
  QtSerialPort();
  ~QtSerialPort() override;

  void setPortNumber(int n) override;
  int portNumber() const override { return number_; }
  bool setSettings(const QString& settings) override;
  QString settings() const override { return serialSettingsText(settings_); }
  bool open() override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  bool write(const QByteArray& bytes) override;
  QByteArray readAll() override;
  int bytesWaiting() const override;
  void clearInput() override;
  void setReceiveThreshold(int n) override;
  int receiveThreshold() const override { return threshold_; }
  int errorNumber() const override { return errNo_; }
  QString errorText() const override { return errText_; }

  // The device path opened (or to be opened) for the port number.
  QString deviceName() const { return serialDeviceName(number_); }

  // The most the adapter keeps of what arrived and was not taken yet. The
  // longest reply is 519 bytes; this holds one whole with room for stray
  // bytes before it, and the sender empties the input before each request,
  // so only bytes nobody reads (a box left open while a device keeps
  // sending) ever reach it. Past it the oldest bytes are dropped, the newest
  // kept: one error-log line for each run of drops, written when the bytes
  // are next taken or thrown away.
  static constexpr int kInputLimit = 1024;

 private:
  void setError(int number, const QString& text);
  void setPortError(QSerialPort::SerialPortError e);
  // Looks at the line a few times after an error that may be the first sign
  // of a hang-up.
  void watchForHangUp(int checksLeft);
  static constexpr int kHangUpChecks = 5;
  static constexpr int kHangUpCheckMs = 50;
  void portError(QSerialPort::SerialPortError e);
  void loseDevice(const QString& why);
  void deliverLost();
  bool apply(const SerialSettings& s);
  void takeArrived();
  void endOverflow();
  void scheduleCheck();
  void checkThreshold();
  void deliverReceive();
  void rearm();

  QSerialPort port_;
  int number_ = 1;
  SerialSettings settings_;
  QByteArray input_;
  int threshold_ = 0;
  bool fired_ = false;
  bool checkQueued_ = false;  // a threshold check waits in the event loop
  qint64 dropped_ = 0;        // bytes dropped past kInputLimit since the input was last taken
  bool lost_ = false;         // the device went away; onLost is still due
  QString lostText_;
  int errNo_ = 0;
  QString errText_;
};

// The serial-port error number (comm_error) of a QSerialPort error.
int commErrorNumber(QSerialPort::SerialPortError e);

}  // namespace qlnf

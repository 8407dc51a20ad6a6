#pragma once
// The serial port over QSerialPort. QSerialPort has no receive threshold, so
// the adapter keeps what arrives and raises the receive event itself, once,
// when at least the threshold is waiting: a reply that arrives in several
// chunks gives one event with the whole reply. The event passes the event
// gate, so it never runs while a message box of a handler is open.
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

 private:
  void setError(int number, const QString& text);
  void setPortError(QSerialPort::SerialPortError e);
  void portError(QSerialPort::SerialPortError e);
  void loseDevice(const QString& why);
  void deliverLost();
  bool apply(const SerialSettings& s);
  void takeArrived();
  void checkThreshold();
  void deliverReceive();
  void rearm();

  QSerialPort port_;
  int number_ = 1;
  SerialSettings settings_;
  QByteArray input_;
  int threshold_ = 0;
  bool fired_ = false;
  bool lost_ = false;  // the device went away; onLost is still due
  QString lostText_;
  int errNo_ = 0;
  QString errText_;
};

// The serial-port error number (comm_error) of a QSerialPort error.
int commErrorNumber(QSerialPort::SerialPortError e);

}  // namespace qlnf

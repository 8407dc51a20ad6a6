#pragma once
// The serial port of the fake platform: bytes arrive when a test delivers
// them, and every write is kept for the test to read.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/serial_port.h"

namespace qlnf::test {

class FakeSerialPort : public SerialPort {
 public:
  void setPortNumber(int n) override { port_ = n; }
  int portNumber() const override { return port_; }
  // Refuses a text the real port refuses (error 380), keeping the old one.
  bool setSettings(const QString& s) override;
  QString settings() const override { return settings_; }
  bool open() override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  bool write(const QByteArray& bytes) override;
  QByteArray readAll() override {
    QByteArray b = input_;
    input_.clear();
    return b;
  }
  int bytesWaiting() const override { return static_cast<int>(input_.size()); }
  void clearInput() override { input_.clear(); }
  void setReceiveThreshold(int n) override {
    threshold_ = n;
    fired_ = false;
  }
  int receiveThreshold() const override { return threshold_; }
  int errorNumber() const override { return errNo_; }
  QString errorText() const override { return errText_; }

  // Test side.
  void deliver(const QByteArray& bytes);   // bytes arrive; the receive event fires when due
  // The device goes away: the port closes with `errorNumber` (8010, hardware
  // not available) and onLost runs, as the Qt adapter's does.
  void lose(int errorNumber = 8010);
  QList<QByteArray> written;               // every write, in order
  std::function<void()> onWrite;           // runs as a write begins
  QStringList settingsHistory;             // every settings text given
  QList<int> openedPorts;                  // port number of each successful open
  bool failOpen = false;                   // next opens fail with failErrorNumber
  int failErrorNumber = 8002;
  QString failErrorText = QStringLiteral("Invalid Port Number");
  QList<int> existingPorts;                // when not empty, only these numbers open

 private:
  int port_ = 1;
  QString settings_ = QStringLiteral("9600,N,8,1");
  bool open_ = false;
  QByteArray input_;
  int threshold_ = 0;
  bool fired_ = false;
  int errNo_ = 0;
  QString errText_;
};

}  // namespace qlnf::test

#pragma once
// The serial port as the program uses it: a port number COM1..COM16, a
// settings text such as "9600,N,8,1", binary input, and a receive threshold
// whose event fires once when at least that many bytes are waiting.
#include <QByteArray>
#include <QString>
#include <functional>

namespace qlnf {

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // COM port number, 1..16.
  virtual void setPortNumber(int n) = 0;
  virtual int portNumber() const = 0;

  // "baud,parity,data,stop", e.g. "9600,N,8,1" or "115200,N,8,1". Applied at
  // once when the port is open, else at the next open().
  virtual bool setSettings(const QString& settings) = 0;
  virtual QString settings() const = 0;

  // Opens the port; on failure returns false and errorNumber()/errorText()
  // say why, with the numbers of comm_error (8002 no such port, 8005 port
  // in use, 8012 not open, 8013 already open, ...).
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Writes all bytes; false (with an error) when the port is not open.
  virtual bool write(const QByteArray& bytes) = 0;
  // Takes every byte that is waiting.
  virtual QByteArray readAll() = 0;
  // Number of bytes waiting.
  virtual int bytesWaiting() const = 0;
  // Drops every byte that is waiting.
  virtual void clearInput() = 0;

  // Receive threshold: 0 means no receive events. With n > 0 the receive
  // handler runs once when n or more bytes are waiting; it runs again only
  // after the threshold is set anew or the waiting bytes were taken and n more
  // arrived.
  virtual void setReceiveThreshold(int n) = 0;
  virtual int receiveThreshold() const = 0;
  std::function<void()> onReceive;

  virtual int errorNumber() const = 0;
  virtual QString errorText() const = 0;
};

// The device that stands behind COMn on this machine: on Windows "COMn"
// itself; elsewhere the value of QLNF_COMn when set, else the n-th serial
// port the system lists, USB and ACM adapters first (com_ports.h); empty
// when no device stands behind COMn.
QString serialDeviceName(int portNumber);

}  // namespace qlnf

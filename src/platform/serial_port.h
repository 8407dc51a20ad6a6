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

  // The device went away under an open port (a USB adapter pulled out, the
  // line hung up): the port has closed itself and isOpen() is false. Runs
  // once per loss, from the event loop through the event gate like the
  // receive event, so never inside a handler or while a message box of one
  // is open; while it runs errorNumber()/errorText() say why (8010, hardware
  // not available, with the system's reason). Writes are refused (8012) and
  // keep nothing until open() succeeds again, which it does once the device
  // is back. Not run when the port was opened again before it was due.
  std::function<void()> onLost;

  virtual int errorNumber() const = 0;
  virtual QString errorText() const = 0;
};

// The device that stands behind COMn on this machine: on Windows "COMn"
// itself; elsewhere the value of QLNF_COMn when set, else the n-th serial
// port the system lists, USB and ACM adapters first (com_ports.h); empty
// when no device stands behind COMn.
QString serialDeviceName(int portNumber);

}  // namespace qlnf

#pragma once
// Which device stands behind COMn on Linux: the serial ports the system
// lists, USB and ACM adapters first, then the built-in ports that have a
// UART behind them. Kept apart from the enumeration so that the numbering
// can be checked against any list of ports.
#include <QList>
#include <QString>
#include <functional>

namespace qlnf {

// One serial port the system lists.
struct ListedPort {
  QString device;         // e.g. "/dev/ttyUSB0"
  bool adapter = false;   // a USB serial adapter or a USB modem-class device (ttyUSB*, ttyACM*)
  bool hardware = false;  // a UART or adapter stands behind the name
};

// The device for COMn (1..16): the device `named(n)` gives when it is not
// empty (QLNF_COMn in the program), else the n-th port of `listed` in this
// order: adapters by natural name order (ttyUSB2 before ttyUSB10), then
// the other ports that have hardware, by natural name order. Empty when n
// is out of range or beyond the ports listed: no device stands behind it.
QString comPortDevice(int n, const QList<ListedPort>& listed, const std::function<QString(int)>& named);

// The serial ports the system lists now (QSerialPortInfo), with the
// adapter and hardware flags filled in.
QList<ListedPort> listedSerialPorts();

}  // namespace qlnf

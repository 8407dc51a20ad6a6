// COMn and the device behind it: the program's port numbers over the serial
// ports this machine has.
#include "platform/com_ports.h"

#include <QFile>
#include <QSerialPortInfo>
#include <algorithm>

#include "platform/serial_port.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qlnf {

namespace {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 16;

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Names compared with their numbers as numbers: ttyUSB2 before ttyUSB10.
bool naturalLess(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
      qsizetype endA = i, endB = j;
      while (endA < a.size() && isAsciiDigit(a[endA])) ++endA;
      while (endB < b.size() && isAsciiDigit(b[endB])) ++endB;
      // Without leading zeros the longer run is the larger number; runs of
      // one length compare as text. No conversion, so no overflow.
      while (i < endA - 1 && a[i] == QLatin1Char('0')) ++i;
      while (j < endB - 1 && b[j] == QLatin1Char('0')) ++j;
      if (endA - i != endB - j) return endA - i < endB - j;
      const int c = QStringView(a).sliced(i, endA - i).compare(QStringView(b).sliced(j, endB - j));
      if (c != 0) return c < 0;
      i = endA;
      j = endB;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

bool isAdapterName(const QString& portName) {
  return portName.startsWith(QLatin1String("ttyUSB")) || portName.startsWith(QLatin1String("ttyACM"));
}

// The kernel keeps a few ttyS names whether or not a UART stands behind
// them, and the system lists them all. A ttyS port counts as hardware when
// the system knows its maker (a PCI or PnP card), when it opens and its
// driver names a UART type, or when another program (or this one) holds it
// open exclusively, which only a working port can be. The probe opens the
// port for a moment (its modem lines may toggle, as at any open) and
// changes none of its settings; a port it cannot tell about is left out.
bool uartBehind(const QString& device) {
#ifdef Q_OS_LINUX
  const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;
  serial_struct info{};
  const bool known = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  ::close(fd);
  return known;
#else
  Q_UNUSED(device);
  return true;
#endif
}

}  // namespace

QString comPortDevice(int n, const QList<ListedPort>& listed, const std::function<QString(int)>& named) {
  if (n < kFirstPort || n > kLastPort) return {};
  if (named) {
    const QString device = named(n);
    if (!device.isEmpty()) return device;
  }
  QList<ListedPort> adapters, builtIn;
  for (const ListedPort& p : listed) {
    if (p.adapter)
      adapters.append(p);
    else if (p.hardware)
      builtIn.append(p);
  }
  const auto byName = [](const ListedPort& a, const ListedPort& b) { return naturalLess(a.device, b.device); };
  std::stable_sort(adapters.begin(), adapters.end(), byName);
  std::stable_sort(builtIn.begin(), builtIn.end(), byName);
  const QList<ListedPort> ordered = adapters + builtIn;
  return n <= ordered.size() ? ordered[n - 1].device : QString();
}

QList<ListedPort> listedSerialPorts() {
  QList<ListedPort> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    ListedPort p;
    p.device = info.systemLocation();
    p.adapter = isAdapterName(info.portName());
    // Other names (on-board UARTs of boards, multi-port cards) are listed
    // only with a device behind them.
    p.hardware = p.adapter || !info.portName().startsWith(QLatin1String("ttyS")) || info.hasVendorIdentifier() ||
                 !info.manufacturer().isEmpty() || uartBehind(p.device);
    out.append(p);
  }
  return out;
}

QString serialDeviceName(int portNumber) {
#ifdef Q_OS_WIN
  return QStringLiteral("COM%1").arg(portNumber);
#else
  const auto named = [](int n) {
    return qEnvironmentVariable(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData());
  };
  // A named port needs no list: reading it probes the ttyS ports.
  if (portNumber >= kFirstPort && portNumber <= kLastPort && !named(portNumber).isEmpty()) return named(portNumber);
  return comPortDevice(portNumber, listedSerialPorts(), named);
#endif
}

}  // namespace qlnf

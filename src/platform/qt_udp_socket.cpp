/*
 * Sends datagrams to the configured host and port, binding on demand. It hands received datagrams
 * on through the event gate with a bound on how many may wait. Each datagram may first pass a
 * filter at arrival. What the gate drops is counted and reported just before the next datagram
 * that is delivered.
 */
#include "platform/qt_udp_socket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>

#include "platform/event_gate.h"

namespace qlnf {

QString bindAddress() {
  // An empty or unset variable binds to every IPv4 interface. Any other text is trimmed and must
  // parse as an address, or bind fails.
  const QByteArray env = qgetenv("QLNF_BIND_ADDRESS");
  return env.isEmpty() ? QStringLiteral("0.0.0.0") : QString::fromLatin1(env).trimmed();
}

int winsockErrorNumber(QAbstractSocket::SocketError e) {
  switch (e) {
    case QAbstractSocket::AddressInUseError: return sock_error::kAddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError: return sock_error::kAddressNotAvailable;
    case QAbstractSocket::DatagramTooLargeError: return sock_error::kDatagramTooBig;
    case QAbstractSocket::NetworkError: return sock_error::kNetworkUnreachable;
    case QAbstractSocket::SocketResourceError: return sock_error::kNoBufferSpace;
    case QAbstractSocket::ConnectionRefusedError: return sock_error::kConnectionRefused;
    case QAbstractSocket::HostNotFoundError: return sock_error::kHostNotFound;
    case QAbstractSocket::OperationError: return sock_error::kInvalidOperationInState;
    // Errors not listed get kUnlisted plus Qt's own error code, so they stay distinct.
    default: return sock_error::kUnlisted + static_cast<int>(e);
  }
}

namespace {

// Replies from an IPv4 device may come as IPv4-mapped IPv6 addresses; the
// program compares them with the dotted address it sent to.
QString plainAddress(const QHostAddress& a) {
  bool v4 = false;
  const quint32 ip = a.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip).toString() : a.toString();
}

}  // namespace

QtUdpSocket::QtUdpSocket() {
  connect(&socket_, &QUdpSocket::readyRead, this, [this] { readPending(); });
}

QtUdpSocket::~QtUdpSocket() {
  // Cleared first, so closing the socket cannot reach the owner's handler.
  onDatagram = nullptr;
  socket_.close();
}

void QtUdpSocket::setError(int number, const QString& text) {
  errNo_ = number;
  errText_ = text;
}

void QtUdpSocket::setSocketError() { setError(winsockErrorNumber(socket_.error()), socket_.errorString()); }

bool QtUdpSocket::bind(quint16 localPort) {
  if (isBound()) {
    setError(sock_error::kInvalidOperationInState, QStringLiteral("Invalid operation at current state"));
    return false;
  }
  QHostAddress address;
  if (!address.setAddress(bindAddress())) {
    setError(sock_error::kAddressNotAvailable, QStringLiteral("Address not available: %1").arg(bindAddress()));
    return false;
  }
  // DontShareAddress makes the bind fail while another socket holds the port. The close puts the
  // socket back into its unbound state.
  if (!socket_.bind(address, localPort, QAbstractSocket::DontShareAddress)) {
    setSocketError();
    socket_.close();
    return false;
  }
  // A successful bind clears the error left by an earlier failure.
  errNo_ = 0;
  errText_.clear();
  return true;
}

void QtUdpSocket::close() { socket_.close(); }

bool QtUdpSocket::send(const QByteArray& datagram) {
  QHostAddress to;
  // A literal address is used as it is. Any other text goes to QHostInfo::fromName, which looks
  // the name up synchronously.
  if (!to.setAddress(host_.trimmed())) {
    const QHostInfo info = QHostInfo::fromName(host_.trimmed());
    // Only the first IPv4 address is used, so a name with IPv6 addresses only is reported as not
    // found.
    for (const QHostAddress& a : info.addresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        to = a;
        break;
      }
    if (to.isNull()) {
      setError(sock_error::kHostNotFound, QStringLiteral("Host not found: %1").arg(host_));
      return false;
    }
  }
  if (port_ == 0) {
    setError(sock_error::kAddressNotAvailable, QStringLiteral("Remote port 0 is not available"));
    return false;
  }
  // Sending on an unbound socket binds it to a free port first.
  if (!isBound() && !bind(0)) return false;
  // A short or failed write reports Qt's socket error.
  if (socket_.writeDatagram(datagram, to, port_) != datagram.size()) {
    setSocketError();
    return false;
  }
  return true;
}

void QtUdpSocket::readPending() {
  while (socket_.hasPendingDatagrams()) {
    const QNetworkDatagram d = socket_.receiveDatagram();
    // An invalid datagram ends the loop, leaving the rest for the next readyRead.
    if (!d.isValid()) break;
    const QByteArray data = d.data();
    const QString from = plainAddress(d.senderAddress());
    const quint16 fromPort = static_cast<quint16>(d.senderPort());
    // The filter runs at arrival, before the gate, so rejected datagrams never count against the
    // bound.
    if (acceptDatagram && !acceptDatagram(data, from, fromPort)) continue;
    // postBounded returns 1 when it drops the oldest waiting datagram of this socket. The sum is
    // kept until a delivery reports it.
    heldDropped_ += EventGate::instance().postBounded(
        this,
        [this, data, from, fromPort] {
          // The count is handed over before the datagram itself and then reset, so each run of
          // drops is reported once.
          if (heldDropped_ > 0) {
            const int dropped = heldDropped_;
            heldDropped_ = 0;
            if (onHeldDropped) onHeldDropped(dropped);
          }
          // Checked on delivery, so datagrams still waiting after a close are dropped.
          if (isBound() && onDatagram) onDatagram(data, from, fromPort);
        },
        kHeldDatagrams);
  }
}

}  // namespace qlnf

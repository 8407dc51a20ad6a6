#pragma once
// The UDP socket over QUdpSocket. Bound exclusively (a port another program
// holds is refused with 10048, the number the operator's texts know), on
// the address bindAddress() gives. Each datagram received that the filter
// accepts passes the event gate, so none is handled while a message box of a
// handler is open; those held back are bounded per socket.
#include <QAbstractSocket>
#include <QObject>
#include <QUdpSocket>

#include "platform/udp_socket.h"

namespace qlnf {

class QtUdpSocket : public QObject, public UdpSocket {
  Q_OBJECT

 public:
  QtUdpSocket();
  ~QtUdpSocket() override;

  bool bind(quint16 localPort) override;
  void close() override;
  bool isBound() const override { return socket_.state() == QAbstractSocket::BoundState; }
  quint16 localPort() const override { return socket_.localPort(); }
  void setRemote(const QString& host, quint16 port) override {
    host_ = host;
    port_ = port;
  }
  QString remoteHost() const override { return host_; }
  quint16 remotePort() const override { return port_; }
  bool send(const QByteArray& datagram) override;
  int errorNumber() const override { return errNo_; }
  QString errorText() const override { return errText_; }

 private:
  void setError(int number, const QString& text);
  void setSocketError();
  void readPending();

  QUdpSocket socket_;
  QString host_;
  quint16 port_ = 0;
  int errNo_ = 0;
  QString errText_;
  int heldDropped_ = 0;  // held-back datagrams dropped and not yet reported
};

// Error numbers the socket reports; the operator's texts are keyed by them
// (GetWinsockErrorText).
namespace sock_error {
constexpr int kInvalidOperationInState = 40020;
constexpr int kDatagramTooBig = 10040;
constexpr int kAddressInUse = 10048;
constexpr int kAddressNotAvailable = 10049;
constexpr int kNetworkDown = 10050;
constexpr int kNetworkUnreachable = 10051;
constexpr int kNoBufferSpace = 10055;
constexpr int kConnectionRefused = 10061;
constexpr int kHostNotFound = 11001;
// Conditions without a number of their own: kUnlisted + the socket's own
// error code, with the socket's own description.
constexpr int kUnlisted = 41000;
}  // namespace sock_error

int winsockErrorNumber(QAbstractSocket::SocketError e);

}  // namespace qlnf

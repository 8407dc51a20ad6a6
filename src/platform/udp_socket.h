#pragma once
// A UDP socket: bind to a local port, send to a remote address and port,
// and a datagram event with the sender's address and port.
#include <QByteArray>
#include <QString>
#include <functional>

namespace qlnf {

class UdpSocket {
 public:
  virtual ~UdpSocket() = default;

  // Binds to localPort on the local bind address (bindAddress()). False with
  // errorNumber()/errorText() on failure (10048 port in use, ...).
  virtual bool bind(quint16 localPort) = 0;
  virtual void close() = 0;
  virtual bool isBound() const = 0;
  virtual quint16 localPort() const = 0;

  virtual void setRemote(const QString& host, quint16 port) = 0;
  virtual QString remoteHost() const = 0;
  virtual quint16 remotePort() const = 0;
  // Sends one datagram to the remote address and port.
  virtual bool send(const QByteArray& datagram) = 0;

  // One call per datagram received.
  std::function<void(const QByteArray& datagram, const QString& fromHost, quint16 fromPort)> onDatagram;
  // Asked on arrival, before a datagram waits anywhere: false drops it (the
  // filter itself counts or logs the refusal). None: every datagram counts.
  std::function<bool(const QByteArray& datagram, const QString& fromHost, quint16 fromPort)> acceptDatagram;
  // Datagrams held back while events wait are bounded (kHeldDatagrams, the
  // newest kept); before the next one held back is delivered, this hears how
  // many were dropped since the last report.
  std::function<void(int dropped)> onHeldDropped;
  static constexpr int kHeldDatagrams = 256;

  virtual int errorNumber() const = 0;
  virtual QString errorText() const = 0;
};

// The local address sockets bind to: QLNF_BIND_ADDRESS when set, else any.
QString bindAddress();

}  // namespace qlnf

#pragma once
// The UDP socket of the fake platform: datagrams arrive when a test
// delivers them, and every send is kept for the test to read.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/udp_socket.h"

namespace qlnf::test {

class FakeUdpSocket : public UdpSocket {
 public:
  bool bind(quint16 port) override;
  void close() override { bound_ = false; }
  bool isBound() const override { return bound_; }
  quint16 localPort() const override { return local_; }
  void setRemote(const QString& host, quint16 port) override {
    host_ = host;
    rport_ = port;
  }
  QString remoteHost() const override { return host_; }
  quint16 remotePort() const override { return rport_; }
  bool send(const QByteArray& d) override {
    if (onSend) onSend();
    if (failSend) {
      errNo_ = failErrorNumber;
      errText_ = failErrorText;
      return false;
    }
    sent.append({host_, rport_, d});
    return true;
  }
  int errorNumber() const override { return errNo_; }
  QString errorText() const override { return errText_; }

  // Test side.
  struct Sent {
    QString host;
    quint16 port;
    QByteArray data;
  };
  QList<Sent> sent;
  std::function<void()> onSend;  // runs as a send begins
  void deliver(const QByteArray& d, const QString& host = QStringLiteral("127.0.0.2"), quint16 port = 12000) {
    if (acceptDatagram && !acceptDatagram(d, host, port)) return;
    if (onDatagram) onDatagram(d, host, port);
  }
  bool failBind = false;
  bool failSend = false;                   // sends are refused with failErrorNumber
  int failErrorNumber = 10048;
  QString failErrorText = QStringLiteral("Address in use");

 private:
  bool bound_ = false;
  quint16 local_ = 0;
  QString host_;
  quint16 rport_ = 0;
  int errNo_ = 0;
  QString errText_;
};

}  // namespace qlnf::test

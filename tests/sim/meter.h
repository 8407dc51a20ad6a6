#pragma once
// The two measuring instruments of the AQ station: a current meter and a
// voltage meter on UDP port 11000 at their own loopback addresses, speaking
// the device's read/write service. Service 110 item 0 answers eight counts
// of 0.002 mA or V (value / 0.002, rounded, clamped) of the simulated
// device's channels of the meter's kind: current channels for the current
// meter, voltage channels and the DQ levels for the voltage meter. The
// voltage meter also takes the one-byte write of 10003/14 (the fixture
// byte). They run on the caller's Qt event loop: the program under test
// never blocks in a handler, so the wait helpers serve them.
#include <QByteArray>
#include <QString>
#include <QUdpSocket>
#include <array>
#include <deque>
#include <vector>

#include "sim/simulator.h"

namespace qlnf::sim {

class Meter {
 public:
  enum class Kind { Current, Voltage };
  static constexpr quint16 kPort = 11000;

  Meter(Simulator& device, Kind kind, QString address);
  // Binds address:11000. False with a reason.
  bool start(QString* error = nullptr);
  void stop() { socket_.close(); }
  QString address() const { return address_; }

  struct Logged {
    NetRequest request;
    QString fromHost;
    quint16 fromPort = 0;
  };
  const std::vector<Logged>& requests() const { return log_; }
  // The fixture bytes written, in order.
  const std::vector<uint8_t>& fixtureBytes() const { return fixture_; }

  // Applies to the next reply: Drop, FailStatus, StaleNumber, Truncate.
  void faultNextReply(Fault f) { faults_.push_back(f); }
  // A datagram to host:port from another socket of this meter's address (a
  // foreign sender: another port than 11000).
  bool sendForeign(const QByteArray& datagram, const QString& host, quint16 port);

  // What the meter reads now, and the reply it gives to `request` (nullopt:
  // a request it does not serve).
  std::array<int16_t, 8> counts() const;
  std::optional<QByteArray> answer(const NetRequest& request);
  static int16_t countOf(double value);

 private:
  void readPending();

  Simulator& device_;
  Kind kind_;
  QString address_;
  QUdpSocket socket_;
  std::vector<Logged> log_;
  std::vector<uint8_t> fixture_;
  std::deque<Fault> faults_;
};

}  // namespace qlnf::sim

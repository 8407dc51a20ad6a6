/*
 * Serves one instrument on its own UDP socket, driven by the caller's Qt event loop. Each readable
 * datagram is parsed, logged with its sender, and answered through answer(), which reads the
 * simulated device's model via withModel. The first queued fault may then drop or alter the reply
 * before it goes back to the sender.
 */
#include "sim/meter.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <cmath>

#include "common/bytes.h"

namespace qlnf::sim {

Meter::Meter(Simulator& device, Kind kind, QString address)
    : device_(device), kind_(kind), address_(std::move(address)) {
  QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { readPending(); });
}

bool Meter::start(QString* error) {
  // Not shared: a second meter at the same address fails here instead of
  // taking some of this one's requests.
  if (socket_.bind(QHostAddress(address_), kPort, QAbstractSocket::DontShareAddress)) return true;
  if (error) *error = socket_.errorString();
  return false;
}

int16_t Meter::countOf(double value) {
  // For example, 1.234 / 0.002 gives 617, and -0.003 / 0.002 = -1.5 rounds away from zero to -2.
  // 100.0 / 0.002 = 50000 is clamped to 32767.
  const double c = std::round(value / 0.002);
  return static_cast<int16_t>(std::clamp(c, -32768.0, 32767.0));
}

std::array<int16_t, 8> Meter::counts() const {
  return device_.withModel([this](DeviceModel& m) {
    std::array<int16_t, 8> c{};
    for (int k = 0; k < 8; ++k) {
      const uint8_t type = m.channels.aqTypes[static_cast<size_t>(k)];
      // Type 1 channels belong to the current meter, and every other type, 0 included, belongs to
      // the voltage meter. So each channel shows in exactly one meter, and its slot in the other
      // meter stays 0.
      const bool mine = kind_ == Kind::Current ? type == 1 : type != 1;
      if (mine) c[static_cast<size_t>(k)] = countOf(aqOutput(m, k));
    }
    return c;
  });
}

std::optional<QByteArray> Meter::answer(const NetRequest& r) {
  if (r.kind == kReadKind && r.service == 110 && r.item == 0) {
    QByteArray data(16, '\0');
    const auto c = counts();
    // Count k goes to bytes 2k..2k+1. A negative count is sent as its 16-bit two's complement, so
    // -2 becomes 0xFFFE.
    for (int k = 0; k < 8; ++k) put16(data, 2 * k, static_cast<uint16_t>(c[static_cast<size_t>(k)]));
    return makeNetReply(r, kSuccess, data);
  }
  // Only the voltage meter keeps fixture bytes. A payload of another size gets no reply.
  if (kind_ == Kind::Voltage && r.kind == kWriteKind && r.service == 10003 && r.item == 14 && r.payload.size() == 1) {
    fixture_.push_back(u8(r.payload, 0));
    return makeNetReply(r, kSuccess, {});
  }
  return std::nullopt;
}

bool Meter::sendForeign(const QByteArray& datagram, const QString& host, quint16 port) {
  QUdpSocket other;
  // Port 0 lets the system pick, so the datagram comes from this address but not from port 11000.
  if (!other.bind(QHostAddress(address_), 0)) return false;
  return other.writeDatagram(datagram, QHostAddress(host), port) == datagram.size();
}

void Meter::readPending() {
  while (socket_.hasPendingDatagrams()) {
    const QNetworkDatagram d = socket_.receiveDatagram();
    const auto request = parseNetRequest(d.data());
    if (!request) continue;
    // Every parsed request is logged, including ones that get no answer or whose reply a fault
    // drops.
    log_.push_back({*request, d.senderAddress().toString(), static_cast<quint16>(d.senderPort())});
    auto reply = answer(*request);
    if (!reply) continue;
    // A fault is used up only by a request that has an answer, so unanswered requests leave the
    // queue as it is.
    if (!faults_.empty()) {
      const Fault f = faults_.front();
      faults_.pop_front();
      switch (f.kind) {
        case FaultKind::Drop: continue;
        // This keeps the kind in the low six bits and sets status bits 7..6 to 10 instead of
        // kSuccess's 01.
        case FaultKind::FailStatus: (*reply)[0] = static_cast<char>((u8(*reply, 0) & 0x3F) | 0x80); break;
        // A request numbered 7 is answered with 6.
        case FaultKind::StaleNumber: put16(*reply, 6, static_cast<uint16_t>(request->sequence - 1)); break;
        // A negative splitAt halves the reply: the 28-byte read reply (12 header bytes plus 16)
        // becomes 14 bytes.
        case FaultKind::Truncate: reply->truncate(f.splitAt < 0 ? reply->size() / 2 : f.splitAt); break;
        default: break;
      }
    }
    socket_.writeDatagram(*reply, d.senderAddress(), static_cast<quint16>(d.senderPort()));
  }
}

}  // namespace qlnf::sim

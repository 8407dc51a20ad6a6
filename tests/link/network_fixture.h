#pragma once
// A device link as over the network: network chosen, the read/write socket
// pointed at a device at 127.0.0.2 port 5000, with helpers that answer the
// latest request of a kind as the device does.
#include <QByteArray>
#include <QString>

#include "common/bytes.h"
#include "link/link_fixture.h"

namespace qlnf::test {

class NetworkLinkTest : public LinkTest {
 public:
  static constexpr quint16 kDevicePort = 5000;
  static inline const QString kDevice = QStringLiteral("127.0.0.2");

  void SetUp() override;

  FakeUdpSocket& socket();
  QByteArray lastDatagram();

  // A reply datagram: kind and status in byte 0, the sequence number at 6,
  // read data from byte 12.
  static QByteArray replyDatagram(uint8_t head, uint16_t sequence, const QByteArray& data = {}) {
    QByteArray d(12, '\0');
    put8(d, 0, head);
    put16(d, 4, static_cast<uint16_t>(12 + data.size()));
    put16(d, 6, sequence);
    return d + data;
  }
  void deliver(const QByteArray& datagram);
  // The sequence number of the latest read or write datagram sent to the
  // device (kNetReadKind, kNetWriteKind; 0 when none went).
  uint16_t lastSequence(uint8_t kind);
  // The device answers the latest read or write (head 0x4C / 0x4D: success).
  void readReply(const QByteArray& data = QByteArray(600, '\0'), uint8_t head = 0x4C);
  void writeReply(uint8_t head = 0x4D);
};

}  // namespace qlnf::test

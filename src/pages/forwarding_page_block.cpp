/*
 * Packs and unpacks the forwarding table. The table has an 8-byte header whose first two bytes
 * hold the count, followed by 24-byte entries. Each entry is a 12-byte source side followed by a
 * 12-byte destination side. A side stores the protocol at 0, the interface at 1, the address at
 * 4-7 and the port at 8-9; bytes 2-3 and 10-11 are left unused. The two fixed lists give the
 * captions whose index is the stored byte.
 */
#include "pages/forwarding_page_block.h"

#include "common/bytes.h"

namespace qlnf {

namespace {

ForwardingSide decodeForwardingSide(const QByteArray& block, qsizetype at) {
  ForwardingSide side;
  side.protocol = u8(block, at);
  side.interface = u8(block, at + 1);
  for (int k = 0; k < 4; ++k) side.address[k] = u8(block, at + 4 + k);
  side.port = i16(block, at + 8);
  return side;
}

void encodeForwardingSide(QByteArray& block, qsizetype at, const ForwardingSide& side) {
  put8(block, at, side.protocol);
  put8(block, at + 1, side.interface);
  for (int k = 0; k < 4; ++k) put8(block, at + 4 + k, side.address[k]);
  put16(block, at + 8, static_cast<uint16_t>(side.port));
}

}  // namespace

ForwardingTable decodeForwardingTable(const QByteArray& block) {
  ForwardingTable table;
  table.count = i16(block, 0);
  // A count outside 0..20 returns with no entries and skips the length check.
  if (table.count < 0 || table.count > kForwardingEntries) return table;
  // Example: a count of 3 needs 8 + 3*24 = 80 bytes.
  checkRange(block, 0, kForwardingHeaderLength + qsizetype{table.count} * kForwardingEntryLength);
  for (int i = 0; i < table.count; ++i) {
    const qsizetype e = kForwardingHeaderLength + qsizetype{i} * kForwardingEntryLength;
    // Example: entry 1 has its source at byte 32 and its destination at byte 44.
    table.entries.append({decodeForwardingSide(block, e), decodeForwardingSide(block, e + 12)});
  }
  return table;
}

QByteArray encodeForwardingTable(const QList<ForwardingEntry>& entries) {
  // Zero-filled, so header bytes 2-7 and the unused bytes of each side go out as 0.
  QByteArray block(kForwardingHeaderLength + entries.size() * kForwardingEntryLength, '\0');
  put16(block, 0, static_cast<uint16_t>(entries.size()));
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const qsizetype e = kForwardingHeaderLength + i * kForwardingEntryLength;
    encodeForwardingSide(block, e, entries[i].source);
    encodeForwardingSide(block, e + 12, entries[i].destination);
  }
  return block;
}

// The order of this list must not change, because each index is what is stored in the protocol
// byte.
const QStringList& forwardingProtocols() {
  static const QStringList list = {QStringLiteral("串口透明协议"), QStringLiteral("UDP透明协议"),
                                   QStringLiteral("TCP透明协议"),  QStringLiteral("Modbus TCP"),
                                   QStringLiteral("Modbus UDP"),   QStringLiteral("Modbus RTU"),
                                   QStringLiteral("Modbus ASCII")};
  return list;
}

const QStringList& forwardingInterfaces() {
  static const QStringList list = {QStringLiteral("以太网"), QStringLiteral("串口0"), QStringLiteral("串口1"),
                                   QStringLiteral("循环接口")};
  return list;
}

}  // namespace qlnf

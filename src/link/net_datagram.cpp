// The request datagrams of the read/write service.
#include "link/net_datagram.h"

#include "common/bytes.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"

namespace qlnf {

namespace {

// Only the low 16 bits go out, low byte first: 70000 is written as 4464.
void putField(QByteArray& datagram, qsizetype offset, int32_t value) {
  put16(datagram, offset, static_cast<uint16_t>(value & 0xFFFF));
}

// Zero-filled to the full header length, so the bytes no field covers (1..3, 8..9 and, in an
// 18-byte header, 16..17) go out as 0; the caller writes the length field at offset 4.
QByteArray header(uint8_t kind, qsizetype length, int32_t sequence, const NetRequestWords& w) {
  QByteArray d(length, '\0');
  put8(d, 0, kind);
  putField(d, 6, sequence);
  putField(d, 10, w.service);
  putField(d, 12, w.item);
  putField(d, 14, w.index);
  return d;
}

}  // namespace

// Wraps 65535 to 0; a counter starting at 0 numbers its first request 1.
int32_t advanceSequence(int32_t& counter) {
  counter = counter >= 65535 ? 0 : counter + 1;
  return counter;
}

QByteArray netReadDatagram(int32_t sequence, const NetRequestWords& words) {
  QByteArray d = header(kNetReadKind, kNetReadRequestLength, sequence, words);
  putField(d, 4, kNetReadRequestLength);
  return d;
}

QByteArray netWriteDatagram(int32_t sequence, const NetRequestWords& words, const QByteArray& block) {
  // With an 18-byte header, the largest block is 32767 - 18 = 32749 bytes.
  const qsizetype length = words.service == kIndexedReadService ? 16 : 18;
  // The length field is a signed 16-bit quantity.
  if (block.size() > 32767 - length) throw TrappedError::overflow();
  QByteArray d = header(kNetWriteKind, length, sequence, words);
  // Counts the header and the block together: a 10-byte block after an 18-byte header gives 28.
  putField(d, 4, static_cast<int32_t>(length + block.size()));
  d.append(block);
  return d;
}

}  // namespace qlnf

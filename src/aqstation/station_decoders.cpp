// The station's decoders, the reply acceptance and the range check.
#include "aqstation/station_requests.h"

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/vberror.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf::aq {

// A serial reply must have exactly the expected length, while a network reply only needs at least
// that much. The table is read as four blocks of eight 16-bit values, each block 32 bytes after
// the previous one: voltage zero at base+0, voltage full at base+32, current zero at base+64 and
// current full at base+96.
std::optional<ZeroFullTable> decodeZeroFull(const QByteArray& reply, bool serial) {
  if (serial ? reply.size() != kSerialZeroFullReply : reply.size() < kNetZeroFullReply) return std::nullopt;
  const qsizetype base = serial ? kSerialPayloadAt : kNetworkDataAt;
  ZeroFullTable t;
  for (int k = 0; k < 8; ++k) {
    t.voltageZero[k] = i16(reply, base + 2 * k);
    t.voltageFull[k] = i16(reply, base + 32 + 2 * k);
    t.currentZero[k] = i16(reply, base + 64 + 2 * k);
    t.currentFull[k] = i16(reply, base + 96 + 2 * k);
  }
  return t;
}

// Each channel's type is one byte, taken in channel order from the start of the payload.
std::optional<std::array<uint8_t, 8>> decodeTypes(const QByteArray& reply, bool serial) {
  if (serial ? reply.size() != kSerialTypesReply : reply.size() < kNetTypesReply) return std::nullopt;
  const qsizetype base = serial ? kSerialPayloadAt : kNetworkDataAt;
  std::array<uint8_t, 8> types{};
  for (int k = 0; k < 8; ++k) types[k] = u8(reply, base + k);
  return types;
}

std::optional<std::array<int16_t, 8>> decodeMeterCounts(const QByteArray& datagram) {
  if (datagram.size() < kMeterReply) return std::nullopt;
  std::array<int16_t, 8> counts{};
  for (int k = 0; k < 8; ++k) counts[k] = i16(datagram, kNetworkDataAt + 2 * k);
  return counts;
}

// A count stands for twice its value in thousandths, so 5000 gives "10.000". The multiplication is
// done in int, so no int16 overflow occurs. thousandthsText has no factor: 6500 gives "6.500".
QString countText(int16_t count) { return QString::number(count * 2 / 1000.0, 'f', 3); }
QString thousandthsText(int16_t value) { return QString::number(value / 1000.0, 'f', 3); }

// A reply is dropped when nothing is pending (kind 0) or it is shorter than 8 bytes. The low six
// bits of the first byte must name the read or write kind and equal the pending kind, and the
// 16-bit number at offset 6 must equal the pending sequence. Only then do the top two bits decide:
// 01 means success, and 00, 10 or 11 mean failure.
Acceptance acceptReply(const QByteArray& datagram, const PendingNet& pending) {
  if (pending.kind == 0 || datagram.size() < 8) return Acceptance::Dropped;
  const uint8_t head = u8(datagram, 0);
  const uint8_t kind = head & 0x3F;
  if ((kind != kReadKindByte && kind != kWriteKindByte) || kind != pending.kind) return Acceptance::Dropped;
  if (u16(datagram, 6) != pending.sequence) return Acceptance::Dropped;
  return (head & 0xC0) == 0x40 ? Acceptance::Success : Acceptance::Failure;
}

// The order in which CheckMVDQ walks each channel's rows: the calibration rows first, then the
// verification rows.
const std::array<Row, kRowCount>& checkOrder() {
  static const std::array<Row, kRowCount> order{Row::AQZ_M,   Row::AQF_M,   Row::AQZ_V,  Row::AQF_V,
                                                Row::AQ_M_0,  Row::AQ_M_10, Row::AQ_M_20, Row::AQ_V_5,
                                                Row::AQ_V_10, Row::AQ_V_20, Row::AQ_T_0,  Row::AQ_F_0};
  return order;
}

// Non-numeric text gives nullopt rather than false. Bounds are inclusive, so 7 in AQZ_M passes and
// 7.001 fails. Only the two DQ rows change with dedicatedDq: AQ_T_0 moves from -3.5..-1 to -1..2.
std::optional<bool> inRange(Row row, const QString& text, bool dedicatedDq) {
  if (!isNumeric(text)) return std::nullopt;
  const double v = strictNumber(text);
  double low = 0, high = 0;
  switch (row) {
    case Row::AQZ_M: low = 4; high = 7; break;
    case Row::AQF_M: low = 13.5; high = 17.5; break;
    case Row::AQZ_V: low = 5; high = 7; break;
    case Row::AQF_V: low = 15.5; high = 18.5; break;
    case Row::AQ_M_0: case Row::AQ_V_5: low = -0.1; high = 0.1; break;
    case Row::AQ_M_10: case Row::AQ_V_10: low = 9.9; high = 10.1; break;
    case Row::AQ_M_20: case Row::AQ_V_20: low = 19.9; high = 20.1; break;
    case Row::AQ_T_0: low = dedicatedDq ? -1 : -3.5; high = dedicatedDq ? 2 : -1; break;
    case Row::AQ_F_0: low = dedicatedDq ? 20 : 18; high = dedicatedDq ? 23.5 : 22; break;
  }
  return v >= low && v <= high;
}

// DQ has no third point, so (3, 2) is rejected even though the table keeps a filler entry there.
// Example: (3, 1) gives AQ_F_0.
std::optional<Row> resultRow(int kind, int point) {
  static const Row rows[3][3] = {{Row::AQ_M_0, Row::AQ_M_10, Row::AQ_M_20},
                                 {Row::AQ_V_5, Row::AQ_V_10, Row::AQ_V_20},
                                 {Row::AQ_T_0, Row::AQ_F_0, Row::AQ_T_0}};
  if (kind < 1 || kind > 3 || point < 0 || point > 2 || (kind == 3 && point == 2)) return std::nullopt;
  return rows[kind - 1][point];
}

}  // namespace qlnf::aq

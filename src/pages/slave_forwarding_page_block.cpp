/*
 * Packs and unpacks the 64-byte forwarding map, four bytes per slave. For example, slave 3's start
 * is at byte 12 and its end at byte 14.
 */
#include "pages/slave_forwarding_page_block.h"

#include "common/bytes.h"

namespace qlnf {

ForwardingMap decodeForwardingMap(const QByteArray& block) {
  checkRange(block, 0, kForwardingMapLength);
  ForwardingMap map{};
  for (int i = 0; i < kForwardingMapSlaves; ++i) map[i] = {u16(block, 4 * i), u16(block, 4 * i + 2)};
  return map;
}

QByteArray encodeForwardingMap(const ForwardingMap& map) {
  QByteArray block(kForwardingMapLength, '\0');
  for (int i = 0; i < kForwardingMapSlaves; ++i) {
    put16(block, 4 * i, map[i].start);
    put16(block, 4 * i + 2, map[i].end);
  }
  return block;
}

}  // namespace qlnf

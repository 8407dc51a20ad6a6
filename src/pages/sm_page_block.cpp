/*
 * Converts between the 512-byte SM block and 128 signed values, value i at byte 4i, and builds the
 * SMD captions.
 */
#include "pages/sm_page_block.h"

#include "common/bytes.h"

namespace qlnf {

SmValues decodeSmArea(const QByteArray& block) {
  checkRange(block, 0, kSmBlockLength);
  SmValues values{};
  for (int i = 0; i < kSmValueCount; ++i) values[i] = i32(block, 4 * i);
  return values;
}

QByteArray encodeSmArea(const SmValues& values) {
  QByteArray block(kSmBlockLength, '\0');
  for (int i = 0; i < kSmValueCount; ++i) put32(block, 4 * i, static_cast<uint32_t>(values[i]));
  return block;
}

// Value 127 gives SMD510.
QString smCaption(int i) { return QStringLiteral("SMD%1").arg(256 + 2 * i); }

}  // namespace qlnf

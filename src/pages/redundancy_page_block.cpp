/*
 * Converts the 220-byte redundancy block to and from RedundancyBlock, and formats the page's MAC
 * boxes and retained-area captions. Decode and encode use the same offsets and masks. Bytes that
 * neither one touches, such as the unused bytes of each slave entry, come back as zero after a
 * round trip.
 */
#include "pages/redundancy_page_block.h"

#include "common/bytes.h"

namespace qlnf {

namespace {
// Mask 0 keeps bits 0..22 (0x7FFFFF) for its 23 areas, and mask 1 keeps bits 0..16 for its 17.
constexpr uint32_t kKeepMask0Bits = (1u << kKeepAreas0) - 1;
constexpr uint32_t kKeepMask1Bits = (1u << kKeepAreas1) - 1;
// Slave i's entry starts at 16 + 12i, so slave 15's entry starts at 196 and ends before the MACs
// at 208.
constexpr int kRedundancySlaveOffset = 16;
constexpr int kRedundancySlaveLength = 12;
}  // namespace

RedundancyBlock decodeRedundancyBlock(const QByteArray& b) {
  checkRange(b, 0, kRedundancyBlockLength);
  RedundancyBlock v;
  v.started = u8(b, 0);
  v.type = u8(b, 1);
  v.role = u8(b, 2);
  v.level = u8(b, 3);
  v.keepMask0 = u32(b, 4) & kKeepMask0Bits;
  v.keepMask1 = u32(b, 8) & kKeepMask1Bits;
  for (int i = 0; i < kRedundancySlaves; ++i) {
    const int e = kRedundancySlaveOffset + kRedundancySlaveLength * i;
    v.slaves[i] = {static_cast<uint8_t>(u8(b, e) & 0x0F), i16(b, e + 2), i16(b, e + 4), i16(b, e + 6)};
  }
  for (int j = 0; j < 6; ++j) {
    v.mac[j] = u8(b, 208 + j);
    v.backupMac[j] = u8(b, 214 + j);
  }
  return v;
}

QByteArray encodeRedundancyBlock(const RedundancyBlock& v) {
  QByteArray b(kRedundancyBlockLength, '\0');
  put8(b, 0, v.started);
  put8(b, 1, v.type);
  put8(b, 2, v.role);
  put8(b, 3, v.level);
  put32(b, 4, v.keepMask0 & kKeepMask0Bits);
  put32(b, 8, v.keepMask1 & kKeepMask1Bits);
  for (int i = 0; i < kRedundancySlaves; ++i) {
    const int e = kRedundancySlaveOffset + kRedundancySlaveLength * i;
    put8(b, e, v.slaves[i].flags & 0x0F);
    // A negative value goes out as its two's-complement pattern: -1 is sent as 0xFFFF and decodes
    // back to -1.
    put16(b, e + 2, static_cast<uint16_t>(v.slaves[i].maxError));
    put16(b, e + 4, static_cast<uint16_t>(v.slaves[i].switchTime));
    put16(b, e + 6, static_cast<uint16_t>(v.slaves[i].address));
  }
  for (int j = 0; j < 6; ++j) {
    put8(b, 208 + j, v.mac[j]);
    put8(b, 214 + j, v.backupMac[j]);
  }
  return b;
}

std::optional<uint8_t> macByteFromText(const QString& text) {
  uint32_t value = 0;
  for (QChar c : text) {
    if (c == QLatin1Char(' ')) continue;
    const qsizetype digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
    // The value is checked after each digit, so it never exceeds 0xFFF and cannot wrap. For
    // example, "1 F" gives 31, "1G" stops at G and gives 1, and "100" gives nothing.
    if (value > 0xFF) return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

QString macByteText(uint8_t value) { return QString::number(value, 16).toUpper(); }

QStringList keepArea0Captions() {
  QStringList captions = {QStringLiteral("SMW0~255"), QStringLiteral("SMW256~511")};
  for (int k = 2; k < kKeepAreas0; ++k) {
    // k = 2 gives VW0~511 and k = 22 gives VW10240~10751, which makes 23 captions in all, one per
    // area of keepMask0.
    const int a = 512 * (k - 2);
    captions << QStringLiteral("VW%1~%2").arg(a).arg(a + 511);
  }
  return captions;
}

QStringList keepArea1Captions() {
  return {QStringLiteral("Q区 L区"),     QStringLiteral("M区前半段"),   QStringLiteral("M区后半段"),
          QStringLiteral("S区"),         QStringLiteral("T区"),         QStringLiteral("C区"),
          QStringLiteral("AI AQ区"),     QStringLiteral("XI区"),        QStringLiteral("XQ区"),
          QStringLiteral("XAI区前半段"), QStringLiteral("XAI区后半段"), QStringLiteral("XAQ区前半段"),
          QStringLiteral("XAQ区后半段"), QStringLiteral("PAI区"),       QStringLiteral("PAQ区"),
          QStringLiteral("从设备资源"),  QStringLiteral("EI EQ EAI EAQ")};
}

}  // namespace qlnf

/*
 * Builds and decodes the MAC and gateway blocks inside trapErrors named for each function. Each
 * lambda sets its optional only as its last step, so an error raised partway leaves it empty: a
 * MAC box above FF, a gateway box that strictNumber or toByte rejects, or a reply too short for
 * the block.
 */
#include "commands/network_settings_records.h"

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"

namespace qlnf {

namespace {

// Gives 0..15 for an ASCII hexadecimal digit in either case and -1 for any other character, which
// MacByte treats as the end of the number.
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

}  // namespace

uint8_t MacByte(const QString& text) {
  unsigned v = 0;
  for (const QChar c : text) {
    const int d = hexDigit(c);
    // Reading stops at the first non-hex character, so "1G" gives 1 and "" or "G" gives 0.
    if (d < 0) break;
    v = v * 16 + static_cast<unsigned>(d);
    // Checked after each digit: "FF" gives 255, while "100" reaches 256 on its third digit and
    // raises overflow.
    if (v > 0xFF) throw TrappedError::overflow();
  }
  return static_cast<uint8_t>(v);
}

std::optional<QByteArray> WriteMAC(const MacBoxes& boxes) {
  std::optional<QByteArray> block;
  trapErrors(QStringLiteral("WriteMAC(Form1)"), [&] {
    QByteArray b(6, '\0');
    for (int i = 0; i < 6; ++i) put8(b, i, MacByte(boxes.txt_MAC[static_cast<size_t>(i)]));
    block = b;
  });
  return block;
}

std::optional<QByteArray> WriteGateway(const GatewayBoxes& boxes) {
  std::optional<QByteArray> block;
  trapErrors(QStringLiteral("WriteGateway(Form1)"), [&] {
    QByteArray b(8, '\0');
    for (int i = 0; i < 4; ++i) {
      // Gateway octets fill bytes 0..3 and mask octets bytes 4..7, in box order.
      put8(b, i, toByte(strictNumber(boxes.txtGate[static_cast<size_t>(i)])));
      put8(b, 4 + i, toByte(strictNumber(boxes.txtSubNet[static_cast<size_t>(i)])));
    }
    block = b;
  });
  return block;
}

std::optional<MacShown> DistributeMAC(const QByteArray& bytes, qsizetype at) {
  std::optional<MacShown> shown;
  trapErrors(QStringLiteral("DistributeMAC(Form1)"), [&] {
    const QByteArray block = bytesAt(bytes, at, 6);
    MacShown s;
    // Base 16 has no leading zero and toUpper capitalises, so 0x0A shows as "A" and 0xB0 as "B0".
    for (int i = 0; i < 6; ++i) s.txt_MAC[static_cast<size_t>(i)] = QString::number(u8(block, i), 16).toUpper();
    shown = s;
  });
  return shown;
}

std::optional<GatewayShown> DistributeGateway(const QByteArray& bytes, qsizetype at) {
  std::optional<GatewayShown> shown;
  trapErrors(QStringLiteral("DistributeGateway(Form1)"), [&] {
    const QByteArray block = bytesAt(bytes, at, 8);
    GatewayShown s;
    for (int i = 0; i < 4; ++i) {
      s.txtGate[static_cast<size_t>(i)] = QString::number(u8(block, i));
      s.txtSubNet[static_cast<size_t>(i)] = QString::number(u8(block, 4 + i));
    }
    shown = s;
  });
  return shown;
}

}  // namespace qlnf

#include "common/numbers.h"

#include <cmath>
#include <limits>

#include "common/vberror.h"

namespace qlnf {

double roundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double fl = std::floor(v);
  const double diff = v - fl;
  if (diff > 0.5) return fl + 1.0;
  if (diff < 0.5) return fl;
  return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

namespace {
template <typename T>
T toIntegral(double v, double lo, double hi) {
  if (!std::isfinite(v)) throw TrappedError::overflow();
  const double r = roundHalfEven(v);
  if (r < lo || r > hi) throw TrappedError::overflow();
  return static_cast<T>(r);
}
}  // namespace

int16_t toInt16(double v) { return toIntegral<int16_t>(v, -32768.0, 32767.0); }
int32_t toInt32(double v) { return toIntegral<int32_t>(v, -2147483648.0, 2147483647.0); }
uint8_t toByte(double v) { return toIntegral<uint8_t>(v, 0.0, 255.0); }
uint16_t toUInt16(double v) { return toIntegral<uint16_t>(v, 0.0, 65535.0); }

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Parses the longest number at the start of `s` (blanks inside the number
// are skipped, as the classic leading-number conversion does). Returns the
// number of characters consumed (0 = no number) and the value.
qsizetype parseLeading(const QString& s, double& out) {
  QString digits;
  qsizetype i = 0;
  const qsizetype n = s.size();
  auto skipBlanks = [&] { while (i < n && isBlank(s[i])) ++i; };
  skipBlanks();
  // &H and &O prefixes: hexadecimal and octal integers.
  if (i + 1 < n && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h' || s[i + 1] == u'O' || s[i + 1] == u'o')) {
    const bool hex = s[i + 1] == u'H' || s[i + 1] == u'h';
    qsizetype j = i + 2;
    qint64 v = 0;
    bool any = false;
    while (j < n) {
      const QChar c = s[j];
      int d = -1;
      if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
      else if (hex && c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
      else if (hex && c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
      if (d < 0 || (!hex && d > 7)) break;
      v = v * (hex ? 16 : 8) + d;
      if (v > 0xFFFFFFFFLL) break;
      any = true;
      ++j;
    }
    if (!any) { out = 0; return 0; }
    // Up to four hex digits read as a signed 16-bit value, more as 32-bit.
    if (hex && j - (i + 2) <= 4) out = static_cast<int16_t>(static_cast<uint16_t>(v));
    else out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return j;
  }
  if (i < n && (s[i] == u'+' || s[i] == u'-')) { digits += s[i]; ++i; skipBlanks(); }
  bool mant = false;
  while (i < n && (s[i].isDigit() && s[i].unicode() < 128)) { digits += s[i]; ++i; mant = true; skipBlanks(); }
  if (i < n && s[i] == u'.') {
    digits += u'.'; ++i; skipBlanks();
    while (i < n && (s[i].isDigit() && s[i].unicode() < 128)) { digits += s[i]; ++i; mant = true; skipBlanks(); }
  }
  if (!mant) { out = 0; return 0; }
  qsizetype end = i;
  if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    qsizetype j = i + 1;
    QString exp = QStringLiteral("e");
    while (j < n && isBlank(s[j])) ++j;
    if (j < n && (s[j] == u'+' || s[j] == u'-')) { exp += s[j]; ++j; }
    bool expDigits = false;
    while (j < n && s[j].isDigit() && s[j].unicode() < 128) { exp += s[j]; ++j; expDigits = true; }
    if (expDigits) { digits += exp; end = j; }
  }
  bool ok = false;
  out = digits.toDouble(&ok);  // QString::toDouble always uses the C locale
  if (!ok) out = 0;
  return end;
}
}  // namespace

double leadingNumber(const QString& text) {
  double v = 0;
  parseLeading(text, v);
  return v;
}

bool isNumeric(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  double v = 0;
  const qsizetype used = parseLeading(t, v);
  return used > 0 && used == t.size();
}

double strictNumber(const QString& text) {
  const QString t = text.trimmed();
  double v = 0;
  const qsizetype used = t.isEmpty() ? 0 : parseLeading(t, v);
  if (used == 0 || used != t.size()) throw TrappedError::typeMismatch();
  return v;
}

namespace {
QString shortest(double v, int precision) {
  if (v == 0) return QStringLiteral("0");
  QString s = QString::number(v, 'g', precision);
  // Qt writes exponents as e+20; the tools show E+20.
  if (s.contains(u'e')) s.replace(u'e', u'E');
  return s;
}
}  // namespace

QString numText(double v) { return shortest(v, 15); }
QString numTextSingle(float v) { return shortest(static_cast<double>(v), 7); }

}  // namespace qlnf

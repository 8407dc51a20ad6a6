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
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Parses the number at the start of `s` and returns the number of characters
// it takes (0 = no number at the start). With `innerBlanks` the blanks before
// and inside the number are skipped ("1 2" is 12), so a value typed with
// blanks still counts; the strict conversion passes a trimmed text and
// allows none. A number too large for a double, decimal or "&H"/"&O",
// raises overflow rather than turning into some other value.
qsizetype parseNumber(const QString& s, bool innerBlanks, double& out) {
  out = 0;
  QString digits;
  qsizetype i = 0;
  const qsizetype n = s.size();
  auto skipBlanks = [&] {
    if (innerBlanks)
      while (i < n && isBlank(s[i])) ++i;
  };
  skipBlanks();
  // &H and &O prefixes: hexadecimal and octal integers. A value that fits
  // 16 bits is read as a signed 16-bit pattern (&HFFFF is -1), a larger one
  // as a signed 32-bit pattern (&HFFFFFFFF is -1).
  if (i + 1 < n && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h' || s[i + 1] == u'O' || s[i + 1] == u'o')) {
    const bool hex = s[i + 1] == u'H' || s[i + 1] == u'h';
    qsizetype j = i + 2;
    quint64 v = 0;
    bool any = false;
    while (j < n) {
      const QChar c = s[j];
      int d = -1;
      if (isAsciiDigit(c)) d = c.unicode() - u'0';
      else if (hex && c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
      else if (hex && c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
      if (d < 0 || (!hex && d > 7)) break;
      v = v * (hex ? 16 : 8) + static_cast<quint64>(d);
      if (v > 0xFFFFFFFFULL) throw TrappedError::overflow();
      any = true;
      ++j;
    }
    if (!any) return 0;
    out = v <= 0xFFFFULL ? static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)))
                         : static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return j;
  }
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    digits += s[i];
    ++i;
    skipBlanks();
  }
  bool mant = false;
  while (i < n && isAsciiDigit(s[i])) {
    digits += s[i];
    ++i;
    mant = true;
    skipBlanks();
  }
  if (i < n && s[i] == u'.') {
    digits += u'.';
    ++i;
    skipBlanks();
    while (i < n && isAsciiDigit(s[i])) {
      digits += s[i];
      ++i;
      mant = true;
      skipBlanks();
    }
  }
  if (!mant) return 0;
  qsizetype end = i;
  // Blanks skipped after the mantissa belong to the number only when an
  // exponent or more digits follow; a trailing blank is not part of it.
  while (end > 0 && isBlank(s[end - 1])) --end;
  if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    qsizetype j = i + 1;
    QString exp = QStringLiteral("e");
    if (innerBlanks)
      while (j < n && isBlank(s[j])) ++j;
    if (j < n && (s[j] == u'+' || s[j] == u'-')) {
      exp += s[j];
      ++j;
    }
    bool expDigits = false;
    while (j < n && isAsciiDigit(s[j])) {
      exp += s[j];
      ++j;
      expDigits = true;
    }
    if (expDigits) {
      digits += exp;
      end = j;
    }
  }
  bool ok = false;
  const double v = digits.toDouble(&ok);  // QString::toDouble always uses the C locale
  if (!ok) {
    if (std::isinf(v)) throw TrappedError::overflow();
    out = 0;  // below the smallest double: zero
  } else {
    out = v;
  }
  return end;
}
}  // namespace

double leadingNumber(const QString& text) {
  double v = 0;
  parseNumber(text, true, v);
  return v;
}

std::optional<double> leadingNumberIfAny(const QString& text) {
  double v = 0;
  if (parseNumber(text, true, v) == 0) return std::nullopt;
  return v;
}

bool isNumeric(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  double v = 0;
  try {
    const qsizetype used = parseNumber(t, false, v);
    return used > 0 && used == t.size();
  } catch (const TrappedError&) {
    return false;  // a number, but too large for any field
  }
}

double strictNumber(const QString& text) {
  const QString t = text.trimmed();
  double v = 0;
  const qsizetype used = t.isEmpty() ? 0 : parseNumber(t, false, v);
  if (used == 0 || used != t.size()) throw TrappedError::typeMismatch();
  return v;
}

namespace {
// The first character that is not a blank starts an "&H"/"&O" form.
bool startsWithRadixForm(const QString& text) {
  for (const QChar c : text) {
    if (isBlank(c)) continue;
    return c == u'&';
  }
  return false;
}
}  // namespace

bool isDecimalNumber(const QString& text) { return !startsWithRadixForm(text) && isNumeric(text); }

double strictDecimal(const QString& text) {
  if (startsWithRadixForm(text)) throw TrappedError::typeMismatch();
  return strictNumber(text);
}

double leadingDecimal(const QString& text) { return startsWithRadixForm(text) ? 0.0 : leadingNumber(text); }

std::optional<double> leadingDecimalIfAny(const QString& text) {
  if (startsWithRadixForm(text)) return std::nullopt;
  return leadingNumberIfAny(text);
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

#pragma once
// Number conventions of the device tools, all independent of the locale:
// - conversions to integers round to the nearest, a half to the even
//   neighbour, and raise TrappedError::overflow() outside the target range;
// - leadingNumber() takes the number at the start of a text (0 when none;
//   blanks inside the number are skipped, "&H"/"&O" forms are read);
// - strictNumber() reads a whole text (blanks around it allowed, none
//   inside) as a number or raises typeMismatch;
// - both raise overflow for a number too large for a double (1E400) or an
//   "&H"/"&O" form beyond 32 bits, never another value in its place;
// - numText() writes a value as its shortest decimal text (4, 12.345, -1.5).
#include <QString>
#include <cstdint>
#include <optional>

namespace qlnf {

double roundHalfEven(double v);
int16_t toInt16(double v);
int32_t toInt32(double v);
uint8_t toByte(double v);
uint16_t toUInt16(double v);  // 0..65535, for the unsigned 16-bit fields

double leadingNumber(const QString& text);
// The number at the start of a text as leadingNumber() reads it, or nothing
// when the text begins with none: a check tells "abc" from "0".
std::optional<double> leadingNumberIfAny(const QString& text);
// True when the whole text (blanks around it allowed) is a number.
bool isNumeric(const QString& text);
double strictNumber(const QString& text);

// The boxes of calibration values, points and parameters take decimal
// notation only: an optional sign, digits, a decimal point and an exponent.
// Hexadecimal and octal forms ("&H10") and separators ("1,000") are not
// numbers here, so a check and the builder after it agree.
bool isDecimalNumber(const QString& text);
// The whole text as a decimal number (blanks around it allowed); raises
// typeMismatch when it is not one.
double strictDecimal(const QString& text);
// The decimal number the text begins with (blanks skipped wherever they
// stand), 0 when it begins with none.
double leadingDecimal(const QString& text);
// The same, or nothing when the text begins with no decimal number.
std::optional<double> leadingDecimalIfAny(const QString& text);

QString numText(double v);      // 15 significant digits at most
QString numTextSingle(float v); // 7 significant digits at most, for 32-bit floats

}  // namespace qlnf

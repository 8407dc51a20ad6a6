#pragma once
// Small helpers shared by the device link, its receivers and the pages:
// the copy through which protocol fields pass, hexadecimal digits to bits,
// the operator texts of serial-port and socket error numbers, and readers
// of one or two little-endian bytes at a buffer position.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace qlnf {

// An independent copy of `bytes`, same order (the device protocol keeps the
// low byte first; nothing is swapped here).
QByteArray ChangeDataOrder(const QByteArray& bytes);

// Four binary digits per character, most significant first; a character that
// is not a hexadecimal digit gives "0000". For a two-digit text, character 1
// of the result is bit 7 and character 8 is bit 0. A text longer than 32767
// characters logs "Hex2Bin(Module1)" and gives an empty text.
QString Hex2Bin(const QString& hex);

// The operator text of a serial-port error number, or `description` (the
// port's own text) for a number without one.
QString GetCommErrorText(int16_t number, const QString& description);
// The operator text of a socket error number, or `description`.
QString GetWinsockErrorText(int32_t number, const QString& description);

// Readers at a position of a buffer, low byte first, over the bounds-checked
// readers of common/bytes.h: a read past the end raises
// TrappedError::subscript(), which the calling procedure traps as its error
// path.
uint32_t BytesToWord(std::span<const uint8_t> bytes, std::size_t offset = 0);     // unsigned 16-bit, 0..65535
int16_t BytesToInteger(std::span<const uint8_t> bytes, std::size_t offset = 0);   // same bits, signed
int16_t ByteToInteger(std::span<const uint8_t> bytes, std::size_t offset = 0);    // 0..255
uint8_t ReadByteAt(std::span<const uint8_t> bytes, std::size_t offset = 0);

uint32_t BytesToWord(const QByteArray& bytes, qsizetype offset);
int16_t BytesToInteger(const QByteArray& bytes, qsizetype offset);
int16_t ByteToInteger(const QByteArray& bytes, qsizetype offset);
uint8_t ReadByteAt(const QByteArray& bytes, qsizetype offset);

// The low 16 bits of a 32-bit variable as a signed 16-bit value: a typed
// value stored into a 16-bit setting without an overflow error (70000 gives
// 4464).
int16_t BytesToInteger(int32_t value);

}  // namespace qlnf

#pragma once
// Bounds-checked little-endian readers and writers over byte buffers. A
// read or write outside the buffer raises TrappedError::subscript(), which
// the calling procedure traps as its error path; nothing is read out of range.
#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace qlnf {

// Throws TrappedError::subscript(). Out of line, so that a header with
// inline readers does not bring the error type into everything that
// decodes a frame.
[[noreturn]] void raiseSubscript();

// Written so that no sum can overflow, whatever offset a decoder computes
// from a received length field.
inline void checkRange(const QByteArray& b, qsizetype off, qsizetype width) {
  if (off < 0 || width < 0 || off > b.size() || width > b.size() - off) raiseSubscript();
}

inline uint8_t u8(const QByteArray& b, qsizetype off) {
  checkRange(b, off, 1);
  return static_cast<uint8_t>(b[off]);
}
inline uint16_t u16(const QByteArray& b, qsizetype off) {
  checkRange(b, off, 2);
  return static_cast<uint16_t>(static_cast<uint8_t>(b[off]) | (static_cast<uint8_t>(b[off + 1]) << 8));
}
inline int16_t i16(const QByteArray& b, qsizetype off) { return static_cast<int16_t>(u16(b, off)); }
inline uint32_t u32(const QByteArray& b, qsizetype off) {
  checkRange(b, off, 4);
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + off);
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t i32(const QByteArray& b, qsizetype off) { return static_cast<int32_t>(u32(b, off)); }
inline float f32(const QByteArray& b, qsizetype off) {
  const uint32_t bits = u32(b, off);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

inline void put8(QByteArray& b, qsizetype off, uint8_t v) {
  checkRange(b, off, 1);
  b[off] = static_cast<char>(v);
}
inline void put16(QByteArray& b, qsizetype off, uint16_t v) {
  checkRange(b, off, 2);
  b[off] = static_cast<char>(v & 0xFF);
  b[off + 1] = static_cast<char>(v >> 8);
}
inline void put32(QByteArray& b, qsizetype off, uint32_t v) {
  checkRange(b, off, 4);
  for (int k = 0; k < 4; ++k) b[off + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
inline void putF32(QByteArray& b, qsizetype off, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(b, off, bits);
}
// Copies `src` into `b` at `off`; the whole range must lie inside `b`.
inline void putBytes(QByteArray& b, qsizetype off, const QByteArray& src) {
  checkRange(b, off, src.size());
  std::memcpy(b.data() + off, src.constData(), static_cast<size_t>(src.size()));
}
// `n` bytes of `b` from `off`; the whole range must lie inside `b`.
inline QByteArray bytesAt(const QByteArray& b, qsizetype off, qsizetype n) {
  checkRange(b, off, n);
  return b.mid(off, n);
}

}  // namespace qlnf

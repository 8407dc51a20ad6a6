/*
 * Checks the little-endian readers and writers over QByteArray. Any read or write that does not
 * fit inside the buffer must raise trapped error 9, and a write that fails must leave the buffer
 * untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/bytes.h"
#include "common/vberror.h"

using namespace qlnf;

namespace {
// Returns true only for a TrappedError numbered 9. A call that does not throw gives false, and
// other exceptions are not caught.
bool raisesSubscript(const std::function<void()>& f) {
  try {
    f();
  } catch (const TrappedError& e) {
    return e.number() == 9;
  }
  return false;
}
}  // namespace

TEST(Bytes, ReadersAreLittleEndianUpToTheLastByte) {
  const QByteArray b("\x34\x12\xFF\x80", 4);
  EXPECT_EQ(u8(b, 3), 0x80);
  EXPECT_EQ(u16(b, 0), 0x1234);
  EXPECT_EQ(u16(b, 2), 0x80FF);
  // 0x80FF as a signed 16-bit value is 0x80FF - 65536 = -32513.
  EXPECT_EQ(i16(b, 2), -32513);
  EXPECT_EQ(u32(b, 0), 0x80FF1234u);
  EXPECT_EQ(i32(b, 0), static_cast<int32_t>(0x80FF1234u));
  QByteArray f(4, '\0');
  putF32(f, 0, -1.5f);
  EXPECT_EQ(f, QByteArray("\x00\x00\xC0\xBF", 4));
  EXPECT_EQ(f32(f, 0), -1.5f);
}

// Offsets are checked for the full width of each access, so a negative offset, one past the end or
// a near-maximum offset or width is refused without overflowing.
TEST(Bytes, AnyAccessBeyondTheBufferRaisesSubscriptAndWritesNothing) {
  const QByteArray b("\x01\x02\x03\x04", 4);
  const qsizetype huge = std::numeric_limits<qsizetype>::max();
  struct Case {
    const char* what;
    std::function<void()> f;
  };
  const Case cases[] = {
      {"u8 at end", [&] { u8(b, 4); }},
      {"u8 negative", [&] { u8(b, -1); }},
      {"u16 last byte", [&] { u16(b, 3); }},
      {"u32 from 1", [&] { u32(b, 1); }},
      {"i32 huge offset", [&] { i32(b, huge); }},
      {"bytesAt huge width", [&] { bytesAt(b, 1, huge); }},
      {"empty buffer", [&] { u8(QByteArray(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(raisesSubscript(c.f));
  }
  EXPECT_EQ(bytesAt(b, 2, 2), QByteArray("\x03\x04", 2));
  // A zero-width read at the end of the buffer is allowed and gives an empty array.
  EXPECT_EQ(bytesAt(b, 4, 0), QByteArray());

  QByteArray w(4, '\0');
  EXPECT_TRUE(raisesSubscript([&] { put16(w, 3, 0xFFFF); }));
  EXPECT_TRUE(raisesSubscript([&] { put32(w, 1, 0xFFFFFFFF); }));
  EXPECT_TRUE(raisesSubscript([&] { putBytes(w, 2, QByteArray(3, 'x')); }));
  // All three failed writes left the buffer as it was, including putBytes, which had two of its
  // three bytes in range.
  EXPECT_EQ(w, QByteArray(4, '\0'));
  put16(w, 2, 0xBEEF);
  put8(w, 0, 0x7F);
  EXPECT_EQ(w, QByteArray("\x7F\x00\xEF\xBE", 4));
}

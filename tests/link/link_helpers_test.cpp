/*
 * Unit tests of the link's byte and text helpers: ChangeDataOrder as a plain copy, Hex2Bin's
 * expansion of hex text into bits and its length limit, the serial and socket error-number texts,
 * and the low-byte-first readers that raise error 9 when an offset runs past the data.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <array>

#include "common/vberror.h"
#include "link/link_helpers.h"

using namespace qlnf;

TEST(LinkHelpers, ChangeDataOrderCopiesWithoutSwapping) {
  QByteArray src("\x34\x12", 2);
  QByteArray copy = ChangeDataOrder(src);
  EXPECT_EQ(copy, QByteArray("\x34\x12", 2));
  copy[0] = '\x00';  // an independent copy: the source stays as it was
  EXPECT_EQ(src, QByteArray("\x34\x12", 2));
  EXPECT_TRUE(ChangeDataOrder(QByteArray()).isEmpty());
}

TEST(LinkHelpers, Hex2BinGivesFourBitsPerCharacterMostSignificantFirst) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Each character gives four bits: "3C" is 0011 then 1100, a character that isn't hex ("g") gives
  // 0000, and odd lengths are allowed.
  const Case cases[] = {
      {"3C", "00111100"}, {"0g", "00000000"}, {"", ""}, {"5", "0101"}, {"aA", "10101010"}, {"F0", "11110000"},
      {"12345678", "00010010001101000101011001111000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Hex2Bin(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
  }
  // Bit 7 of a byte is character 1 of its two-digit form, bit 0 character 8.
  const QString bits = Hex2Bin(QStringLiteral("81"));
  EXPECT_EQ(bits.at(0), u'1');
  EXPECT_EQ(bits.at(7), u'1');
  EXPECT_EQ(bits.mid(1, 6), "000000");
}

TEST(LinkHelpers, Hex2BinOfAnOverlongTextLogsAndGivesEmpty) {
  // The log is removed first so the check below sees only this call's entry.
  QFile::remove(QStringLiteral("ORV7000ErrorLog.ini"));
  EXPECT_TRUE(Hex2Bin(QString(32768, u'F')).isEmpty());
  QFile log(QStringLiteral("ORV7000ErrorLog.ini"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("Hex2Bin(Module1)"));
  // 32767 characters is the longest text accepted: it gives 131068 bits, while 32768 is refused.
  EXPECT_EQ(Hex2Bin(QString(32767, u'0')).size(), 32767 * 4);
}

TEST(LinkHelpers, ErrorNumbersGiveTheirTextsAndOthersKeepTheDescription) {
  struct Case {
    bool socket;
    int number;
    const char* text;  // nullptr: the description passed in
  };
  // Serial and socket numbers are looked up in separate tables: 10048 has a text only as a socket
  // error and 8005 only as a serial one; an unlisted number returns the description unchanged.
  const Case cases[] = {
      {false, 8005, "该端口已经被其他程序打开,请关闭相应的程序或选择其他串口"},
      {false, 8002, "无效的端口号,请选择存在的串口号"},
      {false, 383, "属性为只读"},
      {false, 394, "属性为只读"},
      {false, 8021, "为该端口检索设备控制块时的内部错误"},
      {false, 8017, nullptr},
      {false, 10048, nullptr},
      {true, 10048, "指定的端口被其他程序占用"},
      {true, 10053, "由于超时或者其它失败而中止连接"},
      {true, 10058, "已关闭套接字"},
      {true, 10060, "已关闭套接字"},
      {true, 7, "内存不足"},
      {true, 40026, "所请求的事务或请求本身的错误协议"},
      {true, 10059, nullptr},
      {true, 8005, nullptr},
  };
  const QString description = QStringLiteral("port's own text");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.socket ? "socket " : "serial ") << c.number);
    const QString got = c.socket ? GetWinsockErrorText(c.number, description)
                                 : GetCommErrorText(static_cast<int16_t>(c.number), description);
    EXPECT_EQ(got, c.text ? QString::fromUtf8(c.text) : description);
  }
}

TEST(LinkHelpers, ByteReadersReadLowByteFirstAndCheckTheirBounds) {
  const std::array<uint8_t, 3> a{0xFF, 0xFF, 0x7F};
  // Low byte first: FF FF is 65535 unsigned and -1 signed; from offset 1, FF 7F is 0x7FFF.
  EXPECT_EQ(BytesToWord(a), 65535u);
  EXPECT_EQ(BytesToInteger(a), -1);
  EXPECT_EQ(BytesToWord(a, 1), 0x7FFFu);
  EXPECT_EQ(ByteToInteger(a, 0), 255);
  EXPECT_EQ(ReadByteAt(a, 2), 0x7F);
  // An int keeps only its low 16 bits: 70000 is 0x11170, leaving 0x1170 = 4464.
  EXPECT_EQ(BytesToInteger(70000), 4464);
  EXPECT_EQ(BytesToInteger(-1), -1);

  const QByteArray b("\x00\x80", 2);
  EXPECT_EQ(BytesToWord(b, 0), 32768u);
  EXPECT_EQ(BytesToInteger(b, 0), -32768);
  EXPECT_EQ(ByteToInteger(b, 1), 128);

  // True only when a TrappedError with number 9 is thrown; returning normally gives false.
  auto subscript = [](auto f) {
    try {
      f();
    } catch (const TrappedError& e) {
      return e.number() == 9;
    }
    return false;
  };
  // A word at offset 2 needs byte 3 of a three-byte array, so it is out of range like offset 3, an
  // empty span and offset -1.
  EXPECT_TRUE(subscript([&] { BytesToWord(a, 2); }));
  EXPECT_TRUE(subscript([&] { ReadByteAt(a, 3); }));
  EXPECT_TRUE(subscript([&] { BytesToInteger(std::span<const uint8_t>{}, 0); }));
  EXPECT_TRUE(subscript([&] { BytesToWord(b, 1); }));
  EXPECT_TRUE(subscript([&] { ReadByteAt(b, -1); }));
}

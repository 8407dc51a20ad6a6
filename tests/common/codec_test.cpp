/*
 * Code page 936 must keep the Chinese text and the separator, which encodes as byte 0x80, both
 * ways; 0x80 alone decodes to the euro sign.
 */
#include <gtest/gtest.h>

#include "common/codec.h"

using namespace qlnf;

TEST(Codec, CodePage936RoundTripKeepsChineseAndTheEuroByte) {
  ASSERT_TRUE(ansiCodecAvailable());
  const QString text = QStringLiteral("员工编号") + mirrorSeparator() + QStringLiteral("A01|");
  const QByteArray bytes = toAnsi(text);
  EXPECT_EQ(bytes, QByteArray("\xD4\xB1\xB9\xA4\xB1\xE0\xBA\xC5\x80" "A01|"));
  EXPECT_EQ(fromAnsi(bytes), text);
  EXPECT_EQ(fromAnsi(QByteArray("\x80", 1)), QString(QChar(0x20AC)));
}

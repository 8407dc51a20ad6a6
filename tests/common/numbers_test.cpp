/*
 * Checks the numeric helpers that turn text and doubles into numbers and back: integer
 * conversions, reading a number at the start of a text, the optional and strict readers, and the
 * shortest decimal text. Failures come as a TrappedError carrying an error number. trapped turns
 * that into an optional, so each table row expects either a value or the error number 6 or 13.
 * SCOPED_TRACE names the input of any failing row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "common/numbers.h"
#include "common/vberror.h"

using namespace qlnf;

namespace {

// Runs `f`; the number of the TrappedError it raises, or nullopt.
std::optional<int> trapped(const std::function<void()>& f) {
  // Only TrappedError is caught; any other exception leaves the test as an error.
  try {
    f();
  } catch (const TrappedError& e) {
    return e.number();
  }
  return std::nullopt;
}

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;

}  // namespace

// Rounding, half to even, comes before the range check. 12.5 gives 12 and 13.5 gives 14, so
// 32767.4 fits Int16. 32767.5 rounds to 32768 and overflows, while -32768.5 rounds to -32768 and
// fits. NaN and infinity overflow, and Byte takes -0.5 as 0 but refuses -1.
TEST(Numbers, IntegerConversionsRoundHalfToEvenAndRaiseOverflowOutsideTheTarget) {
  struct Case {
    const char* target;
    double in;
    std::optional<double> out;  // nullopt: overflow
  };
  const Case cases[] = {
      {"Int16", 12.5, 12},         {"Int16", 13.5, 14},          {"Int16", -2.5, -2},
      {"Int16", -3.5, -4},         {"Int16", 0.4999, 0},         {"Int16", 32767, 32767},
      {"Int16", 32767.4, 32767},   {"Int16", 32767.5, {}},       {"Int16", -32768.5, -32768},
      {"Int16", -32769, {}},       {"Int32", 2147483647, 2147483647}, {"Int32", 2147483647.5, {}},
      {"Int32", -2147483648.0, -2147483648.0}, {"Int32", -2147483649.0, {}},
      {"Int32", std::nan(""), {}}, {"Int32", INFINITY, {}},     {"Byte", 255, 255},
      {"Byte", 255.5, {}},         {"Byte", 254.5, 254},         {"Byte", -0.5, 0},
      {"Byte", -1, {}},            {"UInt16", 65535, 65535},     {"UInt16", 65535.5, {}},
      {"UInt16", -1, {}},          {"UInt16", 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.in));
    double got = 0;
    const auto err = trapped([&] {
      const std::string t = c.target;
      if (t == "Int16") got = toInt16(c.in);
      else if (t == "Int32") got = toInt32(c.in);
      else if (t == "Byte") got = toByte(c.in);
      else got = toUInt16(c.in);
    });
    if (c.out) {
      EXPECT_FALSE(err);
      EXPECT_EQ(got, *c.out);
    } else {
      EXPECT_EQ(err, kOverflow);
    }
  }
}

// Spaces inside the number are skipped, so "1 2 3" is 123 and "- 5" is -5. Reading stops at the
// first character that cannot continue the number, "d" works as "e", and an exponent without
// digits is dropped. &H text of up to four digits reads as signed 16-bit, so "&HFFFF" is -1;
// longer text reads as 32-bit, so "&H10000" is 65536. "&O8" has no octal digit and gives 0.
TEST(Numbers, LeadingNumberTakesTheNumberAtTheStartAndNeverFailsOnText) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},           {"abc", 0},          {"  12abc", 12},      {"-3.5x", -3.5},     {"+7", 7},
      {"1 2 3", 123},    {"- 5", -5},         {"1.2.3", 1.2},       {".5", 0.5},         {"-", 0},
      {".", 0},          {"1e3", 1000},       {"2.5E-1x", 0.25},    {"1d2", 100},        {"1e", 1},
      {"1e+", 1},        {"12 ", 12},         {"\t7\r\n", 7},       {"&HFF", 255},       {"&hff junk", 255},
      {"&HFFFF", -1},    {"&H8000", -32768},  {"&H10000", 65536},   {"&HFFFFFFFF", -1},  {"&O17", 15},
      {"&O8", 0},        {"&H", 0},           {"&HZ1", 0},          {"1e-400", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value);
  }
  // Digits of other scripts are no digits here.
  EXPECT_EQ(leadingNumber(QStringLiteral("１２")), 0);
}

// The IfAny forms give nullopt where no digit is read, so "abc" differs from "0abc". The decimal
// form reads no &H prefix: "&HFF" is 255 for leadingNumberIfAny and nullopt for
// leadingDecimalIfAny.
TEST(Numbers, TheIfAnyFormsTellATextWithoutANumberFromZero) {
  struct Case {
    const char* text;
    std::optional<double> number, decimal;  // leadingNumberIfAny, leadingDecimalIfAny
  };
  const Case cases[] = {
      {"", {}, {}},           {"abc", {}, {}},      {"-", {}, {}},          {".", {}, {}},
      {"  ", {}, {}},         {"&H", {}, {}},       {"&O8", {}, {}},        {"x12", {}, {}},
      {"0", 0, 0},            {"0abc", 0, 0},       {" -0.0 ", 0, 0},       {"12abc", 12, 12},
      {"1 2", 12, 12},        {"&HFF", 255, {}},    {"&H0", 0, {}},         {"-3.5e1x", -35, -35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString t = QString::fromLatin1(c.text);
    EXPECT_EQ(leadingNumberIfAny(t), c.number);
    EXPECT_EQ(leadingDecimalIfAny(t), c.decimal);
    // Where there is a number, it is the one the plain forms read.
    if (c.number) {
      EXPECT_EQ(*c.number, leadingNumber(t));
    }
    if (c.decimal) {
      EXPECT_EQ(*c.decimal, leadingDecimal(t));
    }
  }
}

TEST(Numbers, ANumberTooLargeRaisesOverflowInsteadOfBecomingAnotherValue) {
  // Each text lies beyond double range or, for the &H and &O texts, beyond 32 bits; isNumeric
  // answers false rather than raising.
  for (const char* text : {"1e400", "-1e400", "&H123456789", "&O77777777777"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(trapped([&] { leadingNumber(QString::fromLatin1(text)); }), kOverflow);
    EXPECT_EQ(trapped([&] { strictNumber(QString::fromLatin1(text)); }), kOverflow);
    EXPECT_FALSE(isNumeric(QString::fromLatin1(text)));
  }
}

// Apart from surrounding spaces, the whole text must be the number. "1 2", which leadingNumber
// reads as 12, fails here, and isNumeric agrees with strictNumber on every case.
TEST(Numbers, StrictNumberReadsTheWholeTextOrRaisesTypeMismatch) {
  struct Case {
    const char* text;
    std::optional<double> value;  // nullopt: type mismatch
  };
  const Case cases[] = {
      {" 12 ", 12},   {"-1.5e2", -150}, {"+.5", 0.5},   {"&H10", 16},  {"2.5", 2.5},  {"1D3", 1000},
      {"12abc", {}},  {"", {}},         {"   ", {}},    {"1 2", {}},   {".", {}},     {"1e", {}},
      {"- 5", {}},    {"abc", {}},      {"1,5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString t = QString::fromLatin1(c.text);
    EXPECT_EQ(isNumeric(t), c.value.has_value());
    double got = 0;
    const auto err = trapped([&] { got = strictNumber(t); });
    if (c.value) {
      EXPECT_FALSE(err);
      EXPECT_EQ(got, *c.value);
    } else {
      EXPECT_EQ(err, kTypeMismatch);
    }
  }
}

TEST(Numbers, NumTextWritesTheShortestDecimalText) {
  EXPECT_EQ(numText(4), "4");
  EXPECT_EQ(numText(12.345), "12.345");
  EXPECT_EQ(numText(-1.5), "-1.5");
  EXPECT_EQ(numText(0.0), "0");
  // Negative zero is written as "0", with no sign.
  EXPECT_EQ(numText(-0.0), "0");
  EXPECT_EQ(numText(2.5), "2.5");
  EXPECT_EQ(numText(1e20), "1E+20");
  // A 32-bit float keeps its own shortest text; widened to double it would not.
  EXPECT_EQ(numTextSingle(0.1f), "0.1");
  EXPECT_EQ(numTextSingle(-273.15f), "-273.15");
  EXPECT_NE(numText(static_cast<double>(0.1f)), "0.1");
}

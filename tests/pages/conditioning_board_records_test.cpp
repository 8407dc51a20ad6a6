// The conditioning board's records and export texts from byte fixtures: the
// conversions of typed texts, the whole table both ways, a standard pair,
// the standards table, the running and present values, and the two files.
#include <gtest/gtest.h>

#include <cstring>

#include "common/bytes.h"
#include "common/codec.h"
#include "pages/conditioning_board_records.h"

namespace qlnf::test {
namespace {

// Reads a UTF-8 literal as a QString, so the Chinese keys compare as text.
QString utf(const char* text) { return QString::fromUtf8(text); }

// Wraps a payload between two 0x55 bytes plus the reply code, and two zero bytes plus two 0xAA
// bytes. The payload therefore starts at byte 3 and the frame is 7 bytes longer than it.
QByteArray boardFrame(uint8_t code, const QByteArray& payload) {
  return QByteArray("\x55\x55", 2) + char(code) + payload + QByteArray("\0\0\xAA\xAA", 4);
}

// Fills every one of the kBoardItems boxes with the same text.
QStringList allItems(const QString& text) { return QStringList(kBoardItems, text); }

TEST(ConditioningBoardRecords, TypedTextsConvertPerFieldAndRefuseWhatDoesNotFit) {
  struct Case {
    const char* text;
    std::optional<int16_t> shortValue;
    std::optional<uint8_t> byteValue;
  };
  // Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14 and 254.5 gives 254.
  // Surrounding spaces are trimmed. The short field takes -32768..32767, the byte field 0..255,
  // and blank or non-numeric text gives no value in either.
  const Case cases[] = {
      {"12.5", 12, 12},      {"13.5", 14, 14},         {" -7 ", -7, std::nullopt}, {"32767", 32767, std::nullopt},
      {"-32768", -32768, std::nullopt}, {"40000", std::nullopt, std::nullopt}, {"255", 255, 255},
      {"300", 300, std::nullopt}, {"-1", -1, std::nullopt}, {"254.5", 254, 254}, {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt}, {"1a", std::nullopt, std::nullopt}, {"0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(boardShortValue(utf(c.text)), c.shortValue);
    EXPECT_EQ(boardByteValue(utf(c.text)), c.byteValue);
  }
  // Standards are single floats, so 1E40, beyond float range, is refused, like blank text.
  EXPECT_EQ(boardStandardValue(QStringLiteral("-3.25")), -3.25f);
  EXPECT_EQ(boardStandardValue(QStringLiteral("1E40")), std::nullopt);
  EXPECT_EQ(boardStandardValue(QStringLiteral(" ")), std::nullopt);
}

TEST(ConditioningBoardRecords, TheWholeTableGoesOutAndComesBackUnchanged) {
  QStringList items = allItems(QStringLiteral("0"));
  items[0] = QStringLiteral("-2");
  items[5] = QStringLiteral("4660");
  items[29] = QStringLiteral("12.5");
  items[30] = QStringLiteral("127");
  items[53] = QStringLiteral("255");
  const auto table = encodeCalibrationTable(items);
  ASSERT_TRUE(table);
  // Items 0 to 29 take two little-endian bytes each (60 bytes) and items 30 to 53 take four (96
  // bytes), 156 in all. So -2 gives FE FF, 4660 (0x1234) gives 34 12, and 12.5 rounds to 12,
  // giving 0C 00.
  ASSERT_EQ(table->size(), 156);
  EXPECT_EQ(table->mid(0, 2), QByteArray("\xFE\xFF", 2));
  EXPECT_EQ(table->mid(10, 2), QByteArray("\x34\x12", 2));
  EXPECT_EQ(table->mid(58, 2), QByteArray("\x0C\x00", 2));
  // Power-factor items: a whole number in a little-endian 32-bit field.
  EXPECT_EQ(table->mid(60, 4), QByteArray("\x7F\x00\x00\x00", 4));
  EXPECT_EQ(table->mid(152, 4), QByteArray("\xFF\x00\x00\x00", 4));

  // The decoded text carries the rounded value, so item 29 is compared as "12". Encoding that
  // decode reproduces the same bytes.
  items[29] = QStringLiteral("12");
  EXPECT_EQ(decodeCalibrationTable(*table), items);
  EXPECT_EQ(encodeCalibrationTable(*decodeCalibrationTable(*table)), table);
}

TEST(ConditioningBoardRecords, ATableWithOneBoxThatDoesNotConvertIsNotBuilt) {
  // One failed box is enough to refuse the table. The cases are 40000 in a short field, blank
  // text, 300 or -1 in a four-byte field (which takes byte conversion), and text that is no
  // number.
  for (const auto& [index, text] : {std::pair{0, "40000"}, {12, ""}, {30, "300"}, {53, "-1"}, {40, "x"}}) {
    SCOPED_TRACE(index);
    QStringList items = allItems(QStringLiteral("1"));
    items[index] = utf(text);
    EXPECT_EQ(encodeCalibrationTable(items), std::nullopt);
  }
  // The item count must be exactly kBoardItems, and a table to decode exactly 156 bytes; one less
  // or one more is refused.
  EXPECT_EQ(encodeCalibrationTable(QStringList(53, QStringLiteral("1"))), std::nullopt);
  EXPECT_EQ(decodeCalibrationTable(QByteArray(155, '\0')), std::nullopt);
  EXPECT_EQ(decodeCalibrationTable(QByteArray(157, '\0')), std::nullopt);
}

TEST(ConditioningBoardRecords, AStandardPairIsItsNumberAndTwoSingles) {
  // The first byte is the standard's index plus one, followed by the two values as little-endian
  // single floats. Index 14 gives 15, while index 15 is refused, which bounds the index at 0 to
  // 14.
  const auto pair = encodeStandardPair(3, QStringLiteral("12.5"), QStringLiteral("-3.25"));
  ASSERT_TRUE(pair);
  EXPECT_EQ(*pair, QByteArray("\x04\x00\x00\x48\x41\x00\x00\x50\xC0", 9));
  EXPECT_EQ(encodeStandardPair(14, QStringLiteral("0"), QStringLiteral("1"))->at(0), 15);
  EXPECT_EQ(encodeStandardPair(3, QStringLiteral(""), QStringLiteral("1")), std::nullopt);
  EXPECT_EQ(encodeStandardPair(3, QStringLiteral("1"), QStringLiteral("abc")), std::nullopt);
  EXPECT_EQ(encodeStandardPair(15, QStringLiteral("1"), QStringLiteral("1")), std::nullopt);
}

TEST(ConditioningBoardRecords, TheStandardsTableShowsSinglesWithSevenDigits) {
  // 120 bytes are 30 singles, each shown with at most seven significant digits: 1/3 gives
  // 0.3333333 and zero gives "0". A buffer of 119 bytes is refused.
  QByteArray table(120, '\0');
  putF32(table, 0, 12.5f);
  putF32(table, 4, -3.25f);
  putF32(table, 116, 1.0f / 3.0f);
  const auto standards = decodeStandardTable(table);
  ASSERT_TRUE(standards);
  ASSERT_EQ(standards->size(), 30);
  EXPECT_EQ((*standards)[0], QStringLiteral("12.5"));
  EXPECT_EQ((*standards)[1], QStringLiteral("-3.25"));
  EXPECT_EQ((*standards)[2], QStringLiteral("0"));
  EXPECT_EQ((*standards)[29], QStringLiteral("0.3333333"));
  EXPECT_EQ(decodeStandardTable(QByteArray(119, '\0')), std::nullopt);
}

TEST(ConditioningBoardRecords, RunningAndPresentValuesComeFromTheirPlaceInTheFrame) {
  // Item 5 reads the signed 16-bit 0x1234 at the payload start. Item 31 reads a 32-bit value at
  // its own place two bytes later. FF FF for item 0 reads as -1.
  const QByteArray running = boardFrame(82, QByteArray("\x34\x12\x7F\x00\x00\x00", 6));
  EXPECT_EQ(runningValueText(5, running), QStringLiteral("4660"));
  EXPECT_EQ(runningValueText(31, running), QStringLiteral("127"));
  EXPECT_EQ(runningValueText(0, boardFrame(82, QByteArray("\xFF\xFF\x00\x00\x00\x00", 6))), QStringLiteral("-1"));
  // Dropping one trailing byte of the frame gives no value, as does index 54, past the last item.
  EXPECT_EQ(runningValueText(5, running.left(12)), std::nullopt);
  EXPECT_EQ(runningValueText(54, running), std::nullopt);

  // The present value is the first payload byte, 0xC8 = 200. A payload of three bytes instead of
  // four is refused.
  EXPECT_EQ(presentValueText(boardFrame(86, QByteArray("\xC8\x01\x02\x03", 4))), QStringLiteral("200"));
  EXPECT_EQ(presentValueText(boardFrame(86, QByteArray("\xC8\x01\x02", 3))), std::nullopt);
}

// Keys of the zero/full file, as the operator's files carry them.
QStringList zeroFullKeys(bool standards) {
  QStringList keys{utf("调理板序列号")};
  const char* inputs[] = {"电压", "电流0", "电流1", "电流2", "电流3"};
  for (const char* phase : {"A", "B", "C"})
    for (const char* input : inputs)
      for (const char* end : {"零点", "满度"}) keys << utf(phase) + utf("相") + utf(input) + utf(end);
  for (const char* phase : {"A", "B", "C"})
    for (int k = 0; k < 4; ++k)
      for (const char* end : {"零点", "满度"}) keys << utf(phase) + utf("相功率因数") + QString::number(k) + utf(end);
  if (standards)
    for (const char* phase : {"A", "B", "C"})
      for (const char* input : inputs)
        for (const char* end : {"零点", "满度"}) keys << utf(phase) + utf("相") + utf(input) + utf("标定标准") + utf(end);
  return keys;
}

// Each key becomes key, separator U+20AC, value, '|' and CRLF, and a "~" key becomes a bare "~"
// line. The text is then converted with toAnsi, as the export files are.
QByteArray linesOf(const QStringList& keys, const QStringList& values) {
  QString text;
  for (qsizetype i = 0; i < keys.size(); ++i)
    text += keys[i] == QStringLiteral("~") ? QStringLiteral("~\r\n")
                                           : keys[i] + QChar(0x20AC) + values[i] + QStringLiteral("|\r\n");
  return toAnsi(text);
}

TEST(ConditioningBoardRecords, TheZeroFullFileHas55LinesOr85WithTheStandards) {
  QStringList items;
  for (int i = 0; i < kBoardItems; ++i) items << QString::number(i * 3);
  // A blank item goes out as "0", so the expected value one place further on (after the serial
  // number) is "0". An empty serial number goes out as "0" too.
  items[7] = QString();
  QStringList standards;
  for (int i = 0; i < kBoardStandards; ++i) standards << QStringLiteral("%1.5").arg(i);

  QStringList values{QStringLiteral("0")};
  values << items;
  values[8] = QStringLiteral("0");
  // Without a standards list, the file stops after the 55 item lines.
  const QByteArray without = zeroFullExport(QString(), items, nullptr);
  EXPECT_EQ(without.count("\r\n"), 55);
  EXPECT_EQ(without, linesOf(zeroFullKeys(false), values));

  values[0] = QStringLiteral("SN-01");
  values << standards;
  const QByteArray with = zeroFullExport(QStringLiteral("SN-01"), items, &standards);
  EXPECT_EQ(with.count("\r\n"), 85);
  EXPECT_EQ(with, linesOf(zeroFullKeys(true), values));
  // Code page 936 with the raw separator byte 0x80.
  EXPECT_TRUE(with.startsWith(QByteArray::fromHex("b5f7c0edb0e5d0f2c1d0bac580") + "SN-01|\r\n"));
  EXPECT_TRUE(with.contains(QByteArray::fromHex("41cfe0b5e7d1b9c1e3b5e380") + "0|\r\n"));
}

TEST(ConditioningBoardRecords, TheWatchFileNumbersTheFilledBoxesBeforeTheNamedLines) {
  const char* named[] = {"A相电压当前值", "A相电流0当前值", "A相电流1当前值", "A相电流2当前值", "A相电流3当前值",
                         "B相电压当前值", "B相电流0当前值", "B相电流1当前值", "B相电流2当前值", "B相电流3当前值",
                         "C相电压当前值", "C相电流0当前值", "C相电流1当前值", "C相电流2当前值", "C相电流3当前值",
                         "A相功率因数0当前值", "A相功率因数1当前值", "A相功率因数2当前值", "A相功率因数3当前值",
                         "B相功率因数0当前值", "B相功率因数1当前值", "B相功率因数2当前值", "B相功率因数3当前值",
                         "C相功率因数0当前值", "C相功率因数1当前值", "C相功率因数2当前值", "C相功率因数3当前值"};
  // Blank or all-space boxes count as unfilled. The file is then the serial line, "~", the 27
  // named lines with 0 and a closing "~", 30 lines in all.
  QStringList empty(kBoardWatched, QString());
  empty[4] = QStringLiteral("  ");
  QStringList keys{utf("调理板序列号"), QStringLiteral("~")};
  QStringList values{QStringLiteral("SN"), QString()};
  for (const char* key : named) keys << utf(key), values << QStringLiteral("0");
  keys << QStringLiteral("~");
  values << QString();
  const QByteArray none = watchExport(QStringLiteral("SN"), empty);
  EXPECT_EQ(none.count("\r\n"), 30);
  EXPECT_EQ(none, linesOf(keys, values));

  QStringList filled;
  for (int i = 0; i < kBoardWatched; ++i) filled << QString::number(200 + i);
  QStringList fullKeys{utf("调理板序列号"), QStringLiteral("~")};
  QStringList fullValues{QStringLiteral("SN"), QString()};
  // Each filled box also gets a numbered line ahead of the named lines: 1 + 1 + 27 + 27 + 1 = 57
  // lines.
  for (int i = 0; i < kBoardWatched; ++i)
    fullKeys << QString::number(i) + utf("号调理板当前值(一共0~26号)"), fullValues << filled[i];
  for (int i = 0; i < kBoardWatched; ++i) fullKeys << utf(named[i]), fullValues << filled[i];
  fullKeys << QStringLiteral("~");
  fullValues << QString();
  const QByteArray all = watchExport(QStringLiteral("SN"), filled);
  EXPECT_EQ(all.count("\r\n"), 57);
  EXPECT_EQ(all, linesOf(fullKeys, fullValues));
  // The raw bytes expected for box 5's numbered line, ending with its value 205.
  EXPECT_TRUE(all.contains(QByteArray::fromHex("35bac5b5f7c0edb0e5b5b1c7b0d6b528d2bbb9b2307e3236bac52980") + "205|\r\n"));
}

}  // namespace
}  // namespace qlnf::test

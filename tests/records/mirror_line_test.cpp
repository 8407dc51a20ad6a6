/*
 * Tests the mirror-line format from both sides. Atlas_Write and Trans_Param emit lines of key,
 * separator, value, bar and CR LF. splitParameterText cuts decoded text back into records, and
 * AnalysisParam applies those records through a callback. Cases pass through code-page-936 bytes
 * with toAnsi and fromAnsi, so multibyte characters whose trail bytes equal the bar, "~" or the
 * separator byte are tested. The round-trip test writes with Atlas_Write and reads with the
 * splitter, which fixes what a reader gets back from blank and empty input.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "common/codec.h"
#include "records/mirror_line.h"
#include "records/texts.h"
#include "support/log_files.h"

using namespace qlnf;

namespace qlnf {
// Lets gtest print a ParameterRecord as "key = value" when EXPECT_EQ on record vectors fails. It
// must sit in namespace qlnf so argument-dependent lookup finds it.
void PrintTo(const ParameterRecord& r, std::ostream* os) {
  *os << r.key.toStdString() << " = " << r.value.toStdString();
}
}  // namespace qlnf
using qlnf::test::logCount;
using qlnf::test::removeLogs;

using qlnf::test::u;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the expected bytes below can be
// spaced into key, separator, value, bar and line-end groups.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

}  // namespace

TEST(MirrorLine, WritesOneLineInCodePage936WithTheWritersStandIns) {
  // A blank or empty key is written as 其它信息 and a blank or empty value as 0. A key that is 换行符
  // once its blanks are trimmed writes only the group line "~" and drops its value. Other keys and
  // values keep their surrounding blanks.
  const struct {
    const char* key;
    const char* value;
    const char* bytes;
  } cases[] = {
      {"模块地址", "1", "C4A3BFE9B5D8D6B7 80 31 7C 0D0A"},
      {"换行符", "", "7E 0D0A"},
      {" 换行符  ", "whatever", "7E 0D0A"},
      {"", "", "C6E4CBFCD0C5CFA2 80 30 7C 0D0A"},     // 其它信息, 0
      {"   ", "   ", "C6E4CBFCD0C5CFA2 80 30 7C 0D0A"},
      {" a b ", " 1 ", "2061206220 80 203120 7C 0D0A"},  // surrounding blanks are written
      {"k", "億", "6B 80 837C 7C 0D0A"},                 // a trail byte 0x7C inside a value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Seeding the stream with "before" shows that Atlas_Write appends to the stream rather than
    // replacing it.
    QByteArray stream("before");
    Atlas_Write(stream, u(c.key), u(c.value));
    EXPECT_EQ(stream, QByteArray("before") + hex(c.bytes));
  }
}

TEST(MirrorLine, UploadLinesKeepTheSeparatorAsTheEuroSign) {
  QString text = u("x");
  // Trans_Param appends to text in the same line shape but keeps Unicode, so the separator stays
  // the character € until the text is encoded. 换行符 again gives "~", and the blank value " "
  // becomes 0.
  Trans_Param(text, u("员工编号"), u("A01"));
  Trans_Param(text, u("换行符"), QString());
  Trans_Param(text, u("Bin版本号"), u(" "));
  EXPECT_EQ(text, u("x员工编号€A01|\r\n~\r\nBin版本号€0|\r\n"));
}

// Every case goes through the file's road: code-page-936 bytes, decoded,
// then cut on characters. 億 (83 7C), 亊 (81 7E) and 個 (82 80) carry "|",
// "~" and the separator byte as trail bytes and must not cut anything.
TEST(MirrorLine, SplitsDecodedTextIntoRecords) {
  using R = std::vector<ParameterRecord>;
  const struct {
    const char* name;
    const char* text;
    R records;
    SplitEnd end;
  } cases[] = {
      {"lines and group lines", "模块地址€1|\r\n~\r\n硬地址€2|\r\n~\r\n", {{u("模块地址"), u("1")}, {u("硬地址"), u("2")}},
       SplitEnd::Complete},
      {"no bar, no record", "模块地址€1\r\n", {}, SplitEnd::Complete},
      {"empty text", "", {}, SplitEnd::Complete},
      {"piece after the last bar dropped", "a€1|b€2", {{u("a"), u("1")}}, SplitEnd::Complete},
      {"two separators or none skipped", "a€1€2|abc||b€3|", {{u("b"), u("3")}}, SplitEnd::Complete},
      {"a value with a bar is cut there", "a€x|y|\r\nb€2|", {{u("a"), u("x")}, {u("b"), u("2")}}, SplitEnd::Complete},
      {"only blanks trimmed", "  a b  €  1 2  |\r\n\ta\t€\t1\t|",
       {{u("a b"), u("1 2")}, {u("\ta\t"), u("\t1\t")}}, SplitEnd::Complete},
      {"CR, LF and ~ leave the key's front, then no trim", "|~b€2|\r\n~~\r\n ~ c€3|",
       {{u("b"), u("2")}, {u(" ~ c"), u("3")}}, SplitEnd::Complete},
      {"a value keeps its line ends", "a€1\r\n2|", {{u("a"), u("1\r\n2")}}, SplitEnd::Complete},
      {"group lines only", "~\r\n~\r\n|~|\r\n", {}, SplitEnd::Complete},
      {"an empty key stops, earlier records stay", "a€1|\r\n~€2|c€3|", {{u("a"), u("1")}}, SplitEnd::EmptyKey},
      {"a blank key stops", " ~ €2|c€3|", {}, SplitEnd::EmptyKey},
      {"億 in key and value", "億€億億|\r\n", {{u("億"), u("億億")}}, SplitEnd::Complete},
      {"亊 after a bar stays", "a€1|亊€亊|", {{u("a"), u("1")}, {u("亊"), u("亊")}}, SplitEnd::Complete},
      {"個 is no separator", "個€個|a€個1個|", {{u("個"), u("個")}, {u("a"), u("個1個")}}, SplitEnd::Complete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Encoding with toAnsi and then decoding with fromAnsi sends each case through the same bytes
    // a file holds, so a codec that split a trail byte would show as a changed record.
    const QByteArray bytes = toAnsi(u(c.text));
    const SplitResult r = splitParameterText(fromAnsi(bytes));
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.end, c.end);
  }
  // The trail bytes are really there.
  EXPECT_EQ(toAnsi(u("億亊個")), hex("837C 817E 8280"));
}

TEST(MirrorLine, WrittenLinesReadBackAsTheReaderSeesThem) {
  const struct {
    const char* key;
    const char* value;
    const char* readKey;
    const char* readValue;
  } cases[] = {
      {"模块地址", "1", "模块地址", "1"},   {"a", "", "a", "0"},        {"", "v", "其它信息", "v"},
      // the line end before it shields a key's leading blanks from the trim
      {"  a b ", " 1 2 ", "  a b", "1 2"},   {"~\r\nk", "v", "k", "v"},   {"k", "億亊個", "k", "億亊個"},
  };
  QByteArray file;
  for (const auto& c : cases) {
    Atlas_Write(file, u(c.key), u(c.value));
    // Following each record with a 换行符 line puts CR LF and "~" before the next key. The splitter
    // strips those from the key's front, as "~\r\nk" reading back as k shows, and that line end
    // keeps the leading blanks of "  a b".
    Atlas_Write(file, u("换行符"), u("x"));
  }
  const SplitResult r = splitParameterText(fromAnsi(file));
  ASSERT_EQ(r.end, SplitEnd::Complete);
  // Exactly one record per case shows that no written line was lost or cut apart by the trail
  // bytes of 億亊個.
  ASSERT_EQ(r.records.size(), std::size(cases));
  for (std::size_t i = 0; i < r.records.size(); ++i) {
    EXPECT_EQ(r.records[i].key, u(cases[i].readKey));
    EXPECT_EQ(r.records[i].value, u(cases[i].readValue));
  }
}

TEST(MirrorLine, AnalysisParamRefusesMoreThan32768RecordsBeforeApplyingAny) {
  QString text;
  // kMaxParameterRecords pieces sit exactly at the limit, so every one is applied and nothing is
  // logged.
  for (int i = 0; i < kMaxParameterRecords; ++i) text += u("k€v|");
  int applied = 0;
  removeLogs();
  AnalysisParam(text, [&](const QString&, const QString&) { ++applied; });
  EXPECT_EQ(applied, kMaxParameterRecords);
  EXPECT_EQ(logCount(u("AnalysisParam(Form1)")), 0);

  applied = 0;
  // The extra bar adds only an empty piece, which gives no record, yet the whole text is refused
  // and nothing is applied. The refusal therefore does not depend on the number of records kept.
  AnalysisParam(text + u("|"), [&](const QString&, const QString&) { ++applied; });
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(logCount(u("AnalysisParam(Form1)")), 1);
}

TEST(MirrorLine, AnalysisParamAppliesInOrderUpToAnEmptyKeyAndLogsIt) {
  QStringList seen;
  removeLogs();
  // Both records for the duplicate key a are applied in order. The "€3" piece has an empty key
  // once its leading CR LF and "~" are stripped, so applying stops there with one log line, and
  // b=4 is never applied.
  AnalysisParam(u("a€1|a€2|\r\n~\r\n€3|b€4|"), [&](const QString& k, const QString& v) { seen << k + u("=") + v; });
  EXPECT_EQ(seen, (QStringList{u("a=1"), u("a=2")}));
  EXPECT_EQ(logCount(u("AnalysisParam(Form1)")), 1);

  seen.clear();
  AnalysisParam(u("   "), [&](const QString& k, const QString&) { seen << k; });
  EXPECT_TRUE(seen.isEmpty());
  // The count is still 1 from the call above, so blank text applies nothing and adds no log line.
  EXPECT_EQ(logCount(u("AnalysisParam(Form1)")), 1);
}

/*
 * Checks lblNUM_ChangeCore against a table of serial numbers and product tags: the model text that
 * each leading model number and tag give, the four-digit series, the year, month and day fields,
 * and one system-log line for each refused date. It then builds numbers with SerialNumberText and
 * DeviceIdText and decodes one back to its parts.
 */
#include <gtest/gtest.h>

#include "mainwindow/serial_number.h"
#include "support/log_files.h"

using namespace qlnf;

namespace {
// Counts the system-log lines that carry the decoder's marker. Each case compares the count before
// and after the call, so lines left by earlier cases do not matter.
int qwSystemLines() { return test::logCount(QStringLiteral("lblNUM_Change(Form1)"), test::kSystemLog); }
}  // namespace

TEST(SerialNumber, DecoderSplitsModelTextSeriesAndDate) {
  struct Case {
    const char* number;
    const char* pdTag;
    const char* model;   // nullptr: the decoder does not apply
    const char* series;
    int year, month, day;  // 0: not set
  };
  // Fourteen-character numbers start with a two-digit model and fifteen-character ones with a
  // three-digit model; the series is always the last four characters. The tag changes the text
  // only for 69 and 143, where it is read from its start.
  const Case cases[] = {
      {"68202304150012", "anything", "BVF100", "0012", 2023, 4, 15},
      {"69202304150012", "KTZ210-A", "KTZ210", "0012", 2023, 4, 15},
      {"69202304150012", "XKTZ210", "不识别", "0012", 2023, 4, 15},
      {"69202304150012", "KTZ", "KTZ", "0012", 2023, 4, 15},  // a short tag gives all it has
      {"143202304150012", "WQ121 A", "WQ121", "0012", 2023, 4, 15},
      {"143202304150012", "WUX160", "WUX160", "0012", 2023, 4, 15},
      {"140202304150012", "", "WUX100", "0012", 2023, 4, 15},
      {"145202304150012", "KTZ200", "KTZ100", "0012", 2023, 4, 15},  // 15 digits: KTZ tags not used
      {"145202304150012", "wq121", "KTZ100", "0012", 2023, 4, 15},   // case-sensitive
      {"999202304150012", "", "不识别", "0012", 2023, 4, 15},
      {"68202302290007", "", "BVF100", "0007", 2023, 2, 0},  // no 29 February in 2023
      {"68202402290007", "", "BVF100", "0007", 2024, 2, 29},
      {"145202313150012", "", "KTZ100", "0012", 2023, 0, 0},  // month 13 refused, day not set
      {"14520A304150012", "", "KTZ100", "0012", 0, 0, 0},     // year is no number
      {"68000004150012", "", "BVF100", "0012", 0, 0, 0},      // year outside the control
      {"0202304150012", "", nullptr, "", 0, 0, 0},             // unrecognised model: 13 characters
      {"", "", nullptr, "", 0, 0, 0},
      {"1452023041500123", "", nullptr, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " / " << c.pdTag);
    const int before = qwSystemLines();
    const SerialNumberFields f = lblNUM_ChangeCore(QString::fromUtf8(c.number), QString::fromUtf8(c.pdTag));
    ASSERT_EQ(f.applies, c.model != nullptr);
    if (!f.applies) {
      EXPECT_EQ(qwSystemLines(), before);
      continue;
    }
    EXPECT_EQ(f.modelText, QString::fromUtf8(c.model));
    EXPECT_EQ(f.series, QString::fromUtf8(c.series));
    EXPECT_EQ(f.year.value_or(0), c.year);
    EXPECT_EQ(f.month.value_or(0), c.month);
    EXPECT_EQ(f.day.value_or(0), c.day);
    // A bad year or month also leaves the day unset, so each such case counts as exactly one
    // refusal.
    const bool refused = c.day == 0;
    EXPECT_EQ(f.refused, refused);
    EXPECT_EQ(qwSystemLines(), before + (refused ? 1 : 0));  // one line in QWSystem.ini per refusal
  }
}

TEST(SerialNumber, BuiltNumberAndDeviceIdDecodeBackToTheirParts) {
  const QString number = SerialNumberText(145, 2023, 4, 15, QStringLiteral("12345"));
  // The number is the model, the year, two-digit month and day, and the last four characters of
  // the series text. Shorter series text is padded with zeros, as "12" becomes "0012".
  EXPECT_EQ(number, "145202304152345");
  // DeviceIdText left-pads with '0' to 32 characters: 17 zeros before a fifteen-digit number, 32
  // zeros for an empty one.
  EXPECT_EQ(DeviceIdText(number), QString(17, u'0') + number);
  EXPECT_EQ(SerialNumberText(68, 2023, 12, 1, QStringLiteral("12")), "68202312010012");
  // Model 0 gives a thirteen-character number, a length the decoder does not apply to.
  EXPECT_EQ(SerialNumberText(0, 1900, 1, 1, QStringLiteral("7")).size(), 13);  // unrecognised model
  EXPECT_EQ(DeviceIdText(QString()), QString(32, u'0'));

  const SerialNumberFields f = lblNUM_ChangeCore(number, QString());
  EXPECT_EQ(f.modelText, "KTZ100");
  EXPECT_EQ(f.series, "2345");
  EXPECT_EQ(f.year, 2023);
  EXPECT_EQ(f.month, 4);
  EXPECT_EQ(f.day, 15);
}

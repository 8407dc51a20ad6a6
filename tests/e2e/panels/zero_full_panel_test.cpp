// The zero/full calibration mode from the keyboard: entering it, the cursor
// walk over the channel set, taking live codes, saving and cancelling; and
// the stored kind points a sensor choice shows.
#include <QRadioButton>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "e2e/panels/panel_fixture.h"
#include "link/page_port.h"
#include "panels/zero_full_panel.h"
#include "support/fake_dialogs.h"
#include "support/indicator_colours.h"

namespace qlnf::test {
namespace {

// Each code goes to Form_KeyUp with a zero second argument; the names give the key each number is
// read as.
constexpr int16_t kEnter = 13, kEsc = 27, kLeft = 37, kRight = 39, kF2 = 113, kF8 = 119, kF9 = 120;

// The panel's 48 ChnlDis boxes: 0..15 hold live readings, 16 + channel is a channel's zero box and
// 32 + channel its full-scale box, so channel 12's full box is 44.
class ZeroFull : public PanelTest {
 public:
  // A device with AI channels 0..aiMax and the extra range given; live box
  // i holds 1000 + i.
  void channels(int16_t aiMax, int16_t extraStart = 0, int16_t extraCount = 0) {
    device.AiMaxIndex = aiMax;
    device.ExtraAiStart = extraStart;
    device.ExtraAiCount = extraCount;
    // Only the 16 live boxes are filled; zero and full boxes keep whatever a test writes into
    // them.
    for (int i = 0; i < 16; ++i) form->ChnlDis[i]->setText(QString::number(1000 + i));
  }
  void key(int16_t code) { form->Form_KeyUp(code, 0); }
  // The cursor's box is shown by a blue background, not by focus.
  bool highlighted(int box) { return backColor(form->ChnlDis[box]) == kBlue; }
  // Scans only the zero and full boxes, in ascending order, so a one-element result means exactly
  // one of them is marked.
  QList<int> highlightedBoxes() {
    QList<int> boxes;
    for (int i = 16; i < 48; ++i)
      if (highlighted(i)) boxes << i;
    return boxes;
  }
  QString box(int i) { return form->ChnlDis[i]->text(); }
};

TEST_F(ZeroFull, CursorWalksPastTheLastChannelToFifteenAndBack) {
  channels(3);
  // F8 enters zero mode with the cursor on channel 0.
  key(kF8);
  EXPECT_EQ(device.ZfMode, 1);
  EXPECT_EQ(device.MeasurementKind, 1);  // live boxes on A/D codes
  EXPECT_EQ(highlightedBoxes(), QList<int>{16});
  EXPECT_EQ(form->ChnlDis[16]->palette().color(QPalette::Text), kWhite);

  // Enter copies the cursor channel's live box, channel 0's 1000, into its zero box.
  key(kEnter);
  EXPECT_EQ(box(16), QStringLiteral("1000"));
  key(kRight);
  EXPECT_EQ(highlightedBoxes(), QList<int>{17});
  // From channel 1 three Rights go to 2, then 3, then past AiMaxIndex 3 straight to 15, which has
  // no marked box.
  for (int i = 0; i < 3; ++i) key(kRight);
  EXPECT_EQ(device.ZfChannel, 15);
  EXPECT_TRUE(highlightedBoxes().isEmpty());
  key(kEnter);
  EXPECT_EQ(box(31), QStringLiteral("1015"));
  // Left from 15 returns to the last AI channel, 3, marking box 16 + 3 = 19.
  key(kLeft);
  EXPECT_EQ(device.ZfChannel, 3);
  EXPECT_EQ(highlightedBoxes(), QList<int>{19});
}

TEST_F(ZeroFull, CursorJumpsOverTheGapToTheExtraRangeAndStopsAtChannelZero) {
  // AI channels 0..7 plus the extra range 12..15; the cursor skips 8..11.
  channels(7, 12, 4);
  key(kF9);
  EXPECT_EQ(highlightedBoxes(), QList<int>{32});
  for (int i = 0; i < 7; ++i) key(kRight);
  EXPECT_EQ(device.ZfChannel, 7);
  // Right from 7 jumps the gap to 12, whose full box is 32 + 12 = 44.
  key(kRight);
  EXPECT_EQ(device.ZfChannel, 12);
  EXPECT_EQ(highlightedBoxes(), QList<int>{44});
  key(kLeft);
  EXPECT_EQ(device.ZfChannel, 7);
  EXPECT_EQ(highlightedBoxes(), QList<int>{39});

  // Eight Lefts from 7 leave the cursor on 0 with no box marked, yet Enter still writes live box 0
  // into full box 32.
  for (int i = 0; i < 8; ++i) key(kLeft);
  EXPECT_EQ(device.ZfChannel, 0);
  EXPECT_TRUE(highlightedBoxes().isEmpty());
  key(kEnter);
  EXPECT_EQ(box(32), QStringLiteral("1000"));
}

TEST_F(ZeroFull, WithTheModeOffOrWithoutAiTheKeysChangeNothing) {
  channels(3);
  form->ChnlDis[16]->setText(QStringLiteral("7"));
  // None of these keys acts before F8 or F9 has set ZfMode.
  for (int16_t code : {kLeft, kRight, kEnter, kF2}) key(code);
  EXPECT_EQ(device.ZfChannel, 0);
  EXPECT_EQ(box(16), QStringLiteral("7"));
  EXPECT_TRUE(highlightedBoxes().isEmpty());

  // With no AI channel, F8 leaves both the mode and the measurement kind at 0.
  device.AiMaxIndex = -1;
  key(kF8);
  EXPECT_EQ(device.ZfMode, 0);
  EXPECT_EQ(device.MeasurementKind, 0);
}

TEST_F(ZeroFull, SaveAskedNoKeepsTheModeYesStoresByKindAndQueuesWriteThenReadBack) {
  channels(3);
  // Boxes 16..19 are channels 0..3; box 20 is channel 4, beyond AiMaxIndex 3, and is not read.
  for (int i = 16; i < 20; ++i) form->ChnlDis[i]->setText(QString::number(100 + i));
  form->ChnlDis[17]->setText(QStringLiteral("12.5"));
  form->ChnlDis[18]->setText(QStringLiteral("13.5"));
  form->ChnlDis[20]->setText(QStringLiteral("not in the set"));
  // The sensor type of each channel picks the kind table it is filed in; -1 marks the kind entries
  // that the save leaves alone.
  device.SysInfo.SensorTypes = {4, 13, 25, 1};
  device.VoltageZero.fill(-1);
  device.CurrentZero.fill(-1);
  key(kF8);

  // The first F2 is answered No: the prompt shows, but the mode, the tables and the command stack
  // stay as they were.
  dialogs().answers.push_back(MsgAnswer::No);
  key(kF2);
  EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("确实要保存零点？")});
  EXPECT_EQ(device.ZfMode, 1);
  EXPECT_EQ(device.ZeroPoints[0], 0);
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  key(kF2);
  // "12.5" stores 12 and "13.5" stores 14, each half going to the even neighbour; ZeroPoints[4]
  // stays 0 because channel 4 is outside the set.
  EXPECT_EQ((std::vector<int32_t>(device.ZeroPoints.begin(), device.ZeroPoints.begin() + 5)),
            (std::vector<int32_t>{116, 12, 14, 119, 0}));
  EXPECT_EQ(device.VoltageZero[0], -1);  // type 4: only the zero table
  EXPECT_EQ(device.VoltageZero[1], 12);  // PT100 is filed with the voltage kinds
  EXPECT_EQ(device.CurrentZero[2], 14);
  EXPECT_EQ(device.VoltageZero[3], 119);
  EXPECT_EQ(device.CurrentZero[3], -1);
  EXPECT_EQ(runOrder(), (QList<int>{6, 2}));
  EXPECT_EQ(device.ZfMode, 0);
  EXPECT_TRUE(highlightedBoxes().isEmpty());
  // Saving keeps the A/D display, unlike cancelling.
  EXPECT_EQ(device.MeasurementKind, 1);
}

TEST_F(ZeroFull, FullScaleSaveWritesTheFullTables) {
  channels(1);
  form->ChnlDis[32]->setText(QStringLiteral("60000"));
  // INT32_MIN is accepted unchanged; type 24 files channel 0 under voltage and type 2 files
  // channel 1 under current.
  form->ChnlDis[33]->setText(QStringLiteral("-2147483648"));
  device.SysInfo.SensorTypes = {24, 2};
  key(kF9);
  key(kF2);
  EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("确实要保存满度？")});
  EXPECT_EQ(device.FullPoints[0], 60000);
  EXPECT_EQ(device.VoltageFull[0], 60000);
  EXPECT_EQ(device.CurrentFull[1], INT32_MIN);
  EXPECT_EQ(runOrder(), (QList<int>{7, 3}));
}

TEST_F(ZeroFull, ABoxTheDeviceCannotTakeRefusesTheSaveBeforeAnyTableChanges) {
  // Each text goes into box 17 (channel 1), between two valid boxes; 2147483648 is one past
  // INT32_MAX.
  const std::pair<const char*, const char*> cases[] = {
      {"", "1号零点数据错误！"}, {"ab", "1号零点数据错误！"}, {"2147483648", "1号零点数据错误！"},
      // The point builders read decimal only: what they refuse, the save refuses.
      {"&H10", "1号零点数据错误！"}, {" &O7", "1号零点数据错误！"}};
  channels(2);
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    dialogs().transcript.clear();
    form->ChnlDis[16]->setText(QStringLiteral("5"));
    form->ChnlDis[17]->setText(QString::fromLatin1(text));
    form->ChnlDis[18]->setText(QStringLiteral("6"));
    // The -7 fill shows that the valid box 16 is not stored either once any box fails.
    device.ZeroPoints.fill(-7);
    // F8 is pressed again in each round; a refused save keeps ZfMode at 1.
    key(kF8);
    key(kF2);
    // Two dialogs: the save prompt, then the error that names channel 1.
    ASSERT_EQ(dialogs().transcript.size(), 2u);
    EXPECT_EQ(dialogs().transcript[1].text, QString::fromUtf8(message));
    EXPECT_EQ(dialogs().transcript[1].title, QStringLiteral("提示"));
    EXPECT_EQ(device.ZeroPoints[0], -7);
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(device.ZfMode, 1);
    EXPECT_EQ(form->ChnlDis[17]->selectedText(), form->ChnlDis[17]->text());
  }
}

TEST_F(ZeroFull, EscapeLeavesWithoutWritingAndBackToTemperatures) {
  channels(3);
  key(kF8);
  key(kRight);
  key(kEnter);
  // Escape clears the mode, the cursor and the A/D display, but leaves the text that Enter copied.
  key(kEsc);
  EXPECT_EQ(device.ZfMode, 0);
  EXPECT_EQ(device.ZfChannel, 0);
  EXPECT_EQ(device.MeasurementKind, 0);
  EXPECT_TRUE(highlightedBoxes().isEmpty());
  EXPECT_EQ(box(17), QStringLiteral("1001"));  // the copied value stays in its box
  EXPECT_EQ(device.ZeroPoints[1], 0);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_FALSE(form->cmdEnter->isEnabled());
}

TEST_F(ZeroFull, SwitchingModesMovesTheHighlightToTheOtherKind) {
  channels(3);
  key(kF8);
  key(kRight);
  // Right put the cursor on channel 1; F9 marks that channel's full box, 32 + 1 = 33.
  key(kF9);
  // The old cursor channel's full-scale box is highlighted, the cursor is back on 0.
  EXPECT_EQ(device.ZfMode, 2);
  EXPECT_EQ(device.ZfChannel, 0);
  EXPECT_TRUE(highlighted(33));
  EXPECT_FALSE(form->cmdSetZero->isEnabled());
  EXPECT_FALSE(form->cmdSetFull->isEnabled());
}

TEST_F(ZeroFull, SensorChoiceShowsTheStoredKindPointsOfChannelsUpToTwelve) {
  device.VoltageZero[3] = 111;
  device.VoltageFull[3] = 999;
  device.CurrentZero[4] = 4000;
  device.CurrentFull[4] = 20000;
  device.VoltageZero[14] = 5;
  form->ChnlSensor[3]->setCurrentIndex(24);  // "0~5V"
  EXPECT_EQ(box(19), QStringLiteral("111"));
  EXPECT_EQ(box(35), QStringLiteral("999"));
  form->ChnlSensor[4]->setCurrentIndex(2);  // "I"
  EXPECT_EQ(box(20), QStringLiteral("4000"));
  EXPECT_EQ(box(36), QStringLiteral("20000"));
  // Channel 14 gets nothing, even with a voltage type and a stored VoltageZero of 5.
  form->ChnlSensor[14]->setCurrentIndex(24);
  EXPECT_EQ(box(30), QString());
  // A box that a PT100 choice must leave alone, although the save files PT100 among the voltage
  // kinds.
  form->ChnlDis[21]->setText(QStringLiteral("kept"));
  form->ChnlSensor[5]->setCurrentIndex(13);  // PT100: not a kind with stored points
  EXPECT_EQ(box(21), QStringLiteral("kept"));
}

}  // namespace
}  // namespace qlnf::test

// Progress and clock displays.
#include <QDateTime>

#include "e2e/window/serial_window_fixture.h"
#include "mainwindow/display_text.h"
#include "support/fake_timer.h"

namespace qlnf::test {

using ProgressTest = SerialWindowTest;

// StartProgress(9, 1) starts a timed run that the one-second timer advances. The first fire
// already shows 2 of 9 (22.2%), the eighth shows 9 of 9 as "100%", and the ninth hides the bar and
// its label and stops the timer.
TEST_F(ProgressTest, TimedRunOfNineAdvancesEverySecondAndHides) {
  form->StartProgress(9, 1);
  EXPECT_TRUE(form->ProgressBar->isVisibleTo(form.get()));
  EXPECT_EQ(form->lb_ProgProc->text(), QStringLiteral("0.0%"));
  auto& timer = fake(form->ProgressTimer);
  EXPECT_TRUE(timer.isEnabled());
  EXPECT_EQ(timer.interval(), 1000);
  QStringList texts;
  for (int second = 0; second < 8; ++second) {
    timer.fire();
    texts << form->lb_ProgProc->text();
  }
  EXPECT_EQ(texts, (QStringList{" 22.2%", " 33.3%", " 44.4%", " 55.6%", " 66.7%", " 77.8%", " 88.9%", "100%"}));
  EXPECT_TRUE(form->ProgressBar->isVisibleTo(form.get()));
  timer.fire();
  EXPECT_FALSE(form->ProgressBar->isVisibleTo(form.get()));
  EXPECT_FALSE(form->lb_ProgProc->isVisibleTo(form.get()));
  EXPECT_FALSE(timer.isEnabled());
}

// With 0 as the second argument no timer runs and each StepProgress(1) advances the bar. As in the
// timed run, the first step shows 2 of the maximum: 2/5 is " 40%", and from 5/5 on, the bar stays
// at 5 and shows "100%".
TEST_F(ProgressTest, StepsOfAnUntimedRunEndAtOneHundredPercent) {
  form->StartProgress(5, 0);  // an upgrade of two blocks
  EXPECT_FALSE(fake(form->ProgressTimer).isEnabled());
  QStringList texts;
  for (int step = 0; step < 5; ++step) {
    form->StepProgress(1);
    texts << form->lb_ProgProc->text();
  }
  // A step at the maximum shows "100%" again.
  EXPECT_EQ(texts, (QStringList{" 40%", " 60%", " 80%", "100%", "100%"}));
  EXPECT_EQ(form->ProgressBar->value(), 5);
  // A new run starts afresh whatever the previous one did.
  form->StartProgress(8, 0);
  form->StepProgress(1);
  EXPECT_EQ(form->lb_ProgProc->text(), QStringLiteral(" 25%"));
}

// A whole percentage has no decimals (4/8 gives " 50%"), any other has one, rounded (1/3 gives "
// 33.3%"), each after a leading space. The clock is zero-padded year, month and day with Chinese
// unit marks, four spaces, then 24-hour time.
TEST(DisplayText, PercentAndClock) {
  EXPECT_EQ(progressPercentText(1, 8), QStringLiteral(" 12.5%"));
  EXPECT_EQ(progressPercentText(4, 8), QStringLiteral(" 50%"));
  EXPECT_EQ(progressPercentText(1, 3), QStringLiteral(" 33.3%"));
  EXPECT_EQ(clockText(QDateTime(QDate(2025, 2, 1), QTime(9, 5, 3))), QStringLiteral("2025年02月01日    09:05:03"));
  EXPECT_EQ(clockText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("2024年03月05日    14:07:09"));
}

// The tick writes the real current time, so only the year mark and the fixed length of the clock
// text are compared.
TEST_F(ProgressTest, ClockTickShowsTheTime) {
  auto* label = new QLabel(QStringLiteral("显示时间"), form.get());
  form->NowDis = label;
  fake(form->DisTimer).setInterval(1000);
  fake(form->DisTimer).setEnabled(true);
  fake(form->DisTimer).fire();
  EXPECT_TRUE(label->text().contains(QStringLiteral("年"))) << label->text().toStdString();
  EXPECT_EQ(label->text().size(), QStringLiteral("2025年02月01日    09:05:03").size());
}

}  // namespace qlnf::test

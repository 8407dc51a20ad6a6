// The clock panel: its reads and writes by transport, the PC's time put
// into the panel, and the weekday that follows the date.
#include "common/pc_clock.h"
#include "panels/clock_panel.h"
#include "e2e/panels/panel_fixture.h"

namespace qlnf::test {
namespace {

class Clock : public PanelTest {
 public:
  void TearDown() override {
    setPcClock({});
    PanelTest::TearDown();
  }
  ClockPanel& panel() { return form.root().clockPanel(); }
};

TEST_F(Clock, ReadAndWriteQueueTheirCommandsByTransport) {
  panel().cmdReclock_Click();
  EXPECT_EQ(runOrder(), QList<int>{18});
  linkState().CommandStackTop = 0;
  panel().cmdWrclock_Click();
  EXPECT_EQ(runOrder(), (QList<int>{19, 18}));

  useNetwork();
  linkState().CommandStackTop = 0;
  panel().cmdReclock_Click();
  EXPECT_EQ(runOrder(), (QList<int>{63, 12}));
  linkState().CommandStackTop = 0;
  panel().cmdWrclock_Click();
  // Weekday write, clock write, then both read back.
  EXPECT_EQ(runOrder(), (QList<int>{64, 17, 63, 12}));
}

TEST_F(Clock, InitialisePutsThePcsTimeAndWeekdayIntoThePanelAndWritesIt) {
  struct Case {
    QDate date;
    int weekday;
  };
  const Case cases[] = {{QDate(2024, 3, 10), 6}, {QDate(2024, 3, 11), 0}, {QDate(2024, 3, 16), 5}};
  useNetwork();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    setPcClock([&c] { return QDateTime(c.date, QTime(13, 14, 15, 678)); });
    linkState().CommandStackTop = 0;
    panel().cmdNowclock_Click();
    EXPECT_EQ(form->clkDate->date(), c.date);
    EXPECT_EQ(form->clkTime->time(), QTime(13, 14, 15));
    EXPECT_EQ(form->Combo_WeekDay->currentIndex(), c.weekday);
    EXPECT_EQ(runOrder(), (QList<int>{64, 17, 63, 12}));
  }
}

TEST_F(Clock, WeekdayFollowsADateTheOperatorChangesOverAWholeWeek) {
  const QStringList days = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                            QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
  for (int i = 0; i < 7; ++i) {
    const QDate date = QDate(2024, 12, 30).addDays(i);  // a Monday, then on into the next year
    form->clkDate->setDate(date);
    panel().clkDate_Change();
    EXPECT_EQ(form->Combo_WeekDay->currentText(), days[i]) << date.toString().toStdString();
  }
  EXPECT_EQ(linkState().CommandStackTop, 0);
}

TEST_F(Clock, ADateSetByTheProgramLeavesTheWeekdayAlone) {
  // A clock read puts the device's date and its own weekday into the panel.
  form->Combo_WeekDay->setCurrentIndex(2);
  form->clkDate->setDate(QDate(2024, 3, 10));
  EXPECT_EQ(form->Combo_WeekDay->currentIndex(), 2);
}

}  // namespace
}  // namespace qlnf::test

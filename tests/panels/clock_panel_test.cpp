// The clock panel on its own frame: its reads and writes by transport, the
// PC's time put into the panel, and the weekday that follows the date.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTimeEdit>

#include "common/list_texts.h"
#include "common/pc_clock.h"
#include "controls/window_frames.h"
#include "panels/clock_panel.h"
#include "panels/panel_on_frames.h"

namespace qlnf::test {
namespace {

// SetUp gives every control of the frame the group box as parent, so the box, destroyed with the
// fixture, deletes them too. The panel is a member built with the fixture, before SetUp runs, so
// at its construction the frame's control pointers are not yet assigned.
class Clock : public PanelOnFrames {
 public:
  void SetUp() override {
    PanelOnFrames::SetUp();
    frame.fraClock = box.get();
    frame.clkDate = new QDateEdit(box.get());
    frame.clkTime = new QTimeEdit(box.get());
    frame.Combo_WeekDay = new QComboBox(box.get());
    // Index 0 of this list is Monday: the cases below expect Sunday 2024-03-10 at index 6 and
    // Monday 2024-03-11 at index 0.
    frame.Combo_WeekDay->addItems(weekDayList());
    frame.cmdReclock = new QPushButton(box.get());
    frame.cmdWrclock = new QPushButton(box.get());
    frame.cmdNowclock = new QPushButton(box.get());
  }
  // An empty function drops the clock a test set, so the next test does not read that fixed time.
  void TearDown() override { setPcClock({}); }

  std::unique_ptr<QGroupBox> box = std::make_unique<QGroupBox>();
  ClockFrame frame;
  ClockPanel panel{frame, services};
};

// runOrder reads from the top of the stack down, so its first value is the one that runs first.
// clearStack between clicks keeps each expectation to one handler's commands, and the same two
// buttons queue other commands once the transport is the network.
TEST_F(Clock, ReadAndWriteQueueTheirCommandsByTransport) {
  panel.cmdReclock_Click();
  EXPECT_EQ(runOrder(), QList<int>{18});
  clearStack();
  panel.cmdWrclock_Click();
  EXPECT_EQ(runOrder(), (QList<int>{19, 18}));

  useNetwork();
  clearStack();
  panel.cmdReclock_Click();
  EXPECT_EQ(runOrder(), (QList<int>{63, 12}));
  clearStack();
  panel.cmdWrclock_Click();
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
    // The PC's time carries 678 milliseconds, yet the time edit is expected at 13:14:15, so the
    // milliseconds do not reach the panel.
    setPcClock([&c] { return QDateTime(c.date, QTime(13, 14, 15, 678)); });
    clearStack();
    panel.cmdNowclock_Click();
    EXPECT_EQ(frame.clkDate->date(), c.date);
    EXPECT_EQ(frame.clkTime->time(), QTime(13, 14, 15));
    EXPECT_EQ(frame.Combo_WeekDay->currentIndex(), c.weekday);
    EXPECT_EQ(runOrder(), (QList<int>{64, 17, 63, 12}));
  }
}

TEST_F(Clock, WeekdayFollowsADateTheOperatorChangesOverAWholeWeek) {
  const QStringList days = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                            QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
  for (int i = 0; i < 7; ++i) {
    // Starting at Monday 2024-12-30, i runs 0 to 6, so the week ends on 2025-01-05 and days[i]
    // lines up with the weekday.
    const QDate date = QDate(2024, 12, 30).addDays(i);  // a Monday, then on into the next year
    frame.clkDate->setDate(date);
    panel.clkDate_Change();
    EXPECT_EQ(frame.Combo_WeekDay->currentText(), days[i]) << date.toString().toStdString();
  }
  // Changing the date only updates the weekday and queues nothing.
  EXPECT_EQ(slots().commandStackTop(), 0);
}

}  // namespace
}  // namespace qlnf::test

// The clock panel in the window: only the operator's change of the date
// moves the weekday. The panel's own handlers are tested on their frame
// alone (tests/panels/clock_panel_test.cpp).
#include "e2e/panels/panel_fixture.h"

namespace qlnf::test {
namespace {

class Clock : public PanelTest {};

TEST_F(Clock, ADateSetByTheProgramLeavesTheWeekdayAlone) {
  // A clock read puts the device's date and its own weekday into the panel.
  form->Combo_WeekDay->setCurrentIndex(2);
  form->clkDate->setDate(QDate(2024, 3, 10));
  EXPECT_EQ(form->Combo_WeekDay->currentIndex(), 2);
}

}  // namespace
}  // namespace qlnf::test

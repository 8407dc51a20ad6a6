#include "panels/clock_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>

#include "common/pc_clock.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"

namespace qlnf {

void ClockPanel::showWeekdayOf(const QDate& date) {
  // The list runs Monday ("一") to Sunday ("日").
  if (date.isValid()) f_.Combo_WeekDay->setCurrentIndex(date.dayOfWeek() - 1);
}

void ClockPanel::cmdReclock_Click() {
  trapErrors(QStringLiteral("cmdReclock_Click(Form1)"), [&] { pushByTransport(s_, {18}, {12, 63}); });
}

void ClockPanel::cmdWrclock_Click() {
  // The writes take the panel's values when they run; each is read back.
  trapErrors(QStringLiteral("cmdWrclock_Click(Form1)"), [&] { pushByTransport(s_, {18, 19}, {12, 63, 17, 64}); });
}

void ClockPanel::cmdNowclock_Click() {
  trapErrors(QStringLiteral("cmdNowclock_Click(Form1)"), [&] {
    const QDateTime now = pcNow();
    f_.clkDate->setDate(now.date());
    const QTime time = now.time();
    f_.clkTime->setTime(QTime(time.hour(), time.minute(), time.second()));
    showWeekdayOf(f_.clkDate->date());
    cmdWrclock_Click();
  });
}

void ClockPanel::clkDate_Change() { showWeekdayOf(f_.clkDate->date()); }

}  // namespace qlnf

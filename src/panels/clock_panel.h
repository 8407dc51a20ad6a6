#pragma once
// The device's real-time clock: read it, write the panel's date, time and
// weekday and read them back, or set the panel to the PC's time and write
// that. Over the network the weekday travels apart from the clock, so each
// network operation is a pair.
#include <QDate>

namespace qlnf {

struct ClockFrame;
struct PanelServices;

class ClockPanel {
 public:
  ClockPanel(ClockFrame& controls, const PanelServices& services) : f_(controls), s_(services) {}

  void cmdReclock_Click();
  void cmdWrclock_Click();
  void cmdNowclock_Click();
  // The operator changed the date: the weekday list follows it.
  void clkDate_Change();

 private:
  void showWeekdayOf(const QDate& date);

  ClockFrame& f_;
  const PanelServices& s_;
};

}  // namespace qlnf

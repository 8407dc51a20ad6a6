/*
 * Connects the window's identity and settings controls to the window port. Each provide gives the
 * port a function that reads the boxes or pickers when a write takes them. Each display gives it a
 * function that puts a decoded reply on the controls. Every function captures the window by
 * reference. The clock display calls clockReported, which makes the clock write usable for the
 * device now connected.
 */
#include "mainwindow/identity_display.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

#include "commands/clock_records.h"
#include "commands/identity_operations.h"
#include "commands/identity_records.h"
#include "commands/network_settings_records.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"
#include "mainwindow/window_lists.h"

namespace qlnf {

namespace {

// A box missing from the list leaves its slot an empty QString, because QList::value returns a
// null pointer past the end; for example, five MAC boxes give a sixth empty text.
template <size_t N>
std::array<QString, N> textsOf(const QList<QLineEdit*>& boxes) {
  std::array<QString, N> texts;
  for (size_t i = 0; i < N; ++i)
    if (QLineEdit* box = boxes.value(static_cast<qsizetype>(i))) texts[i] = box->text();
  return texts;
}

// Texts beyond the list's size are dropped instead of being indexed out of range.
template <size_t N>
void showTexts(const QList<QLineEdit*>& boxes, const std::array<QString, N>& texts) {
  for (size_t i = 0; i < N; ++i)
    if (QLineEdit* box = boxes.value(static_cast<qsizetype>(i))) box->setText(texts[i]);
}

// Only the fields present in the reply overwrite their box, so a reply with just the hardware
// number leaves the DeviceID and PD-tag boxes as they were.
void showIdentity(Form1& f, const IdentityShown& shown) {
  if (shown.txtDevID) f.txtDevID->setText(*shown.txtDevID);
  if (shown.txthardwarenum) f.txthardwarenum->setText(*shown.txthardwarenum);
  if (shown.txtPD_Tag) f.txtPD_Tag->setText(*shown.txtPD_Tag);
  if (shown.ktz200Port3Lists) {
    // A KTZ200's third port runs at the eight rates up to 115200.
    if (QComboBox* baud = f.Combo9.value(2)) fillList(baud, baudRateList().mid(0, 8) << QString());
    if (QComboBox* masterSlave = f.ComboMS.value(2)) fillList(masterSlave, masterSlaveList() << QString());
  }
}

// The weekday is taken only when it names an existing entry of Combo_WeekDay; a larger index
// leaves the current choice in place.
void showClock(Form1& f, const ClockShown& shown) {
  if (shown.enableControls)
    for (QWidget* w : std::initializer_list<QWidget*>{f.clkDate, f.clkTime, f.cmdReclock, f.cmdNowclock})
      w->setEnabled(true);
  if (shown.date) f.clkDate->setDate(*shown.date);
  if (shown.time) f.clkTime->setTime(*shown.time);
  if (shown.weekdayIndex && *shown.weekdayIndex < f.Combo_WeekDay->count())
    f.Combo_WeekDay->setCurrentIndex(*shown.weekdayIndex);
  // "设置" writes the pickers back: usable once they show this device's
  // date and time. A refused record leaves it as it was.
  if (shown.date && shown.time) f.clockReported();
}

}  // namespace

void connectIdentityDisplays(Form1& f, WindowPort& port) {
  port.provide<IdentityTexts>([&f] { return IdentityTexts{f.txtDevID->text(), f.txtPD_Tag->text()}; });
  port.provide<MacBoxes>([&f] { return MacBoxes{textsOf<6>(f.txt_MAC)}; });
  port.provide<GatewayBoxes>([&f] { return GatewayBoxes{textsOf<4>(f.txtGate), textsOf<4>(f.txtSubNet)}; });
  port.provide<ClockPickers>(
      [&f] { return ClockPickers{f.clkDate->date(), f.clkTime->time(), f.Combo_WeekDay->currentIndex()}; });

  port.display<IdentityShown>([&f](const IdentityShown& shown) { showIdentity(f, shown); });
  // The refused tag's box gets the focus with its whole text selected, so the operator's typing
  // replaces it.
  port.display<PdTagRefused>([&f](const PdTagRefused&) {
    f.txtPD_Tag->setFocus();
    f.txtPD_Tag->selectAll();
  });
  port.display<ClockShown>([&f](const ClockShown& shown) { showClock(f, shown); });
  port.display<MacShown>([&f](const MacShown& shown) { showTexts(f.txt_MAC, shown.txt_MAC); });
  port.display<GatewayShown>([&f](const GatewayShown& shown) {
    showTexts(f.txtGate, shown.txtGate);
    showTexts(f.txtSubNet, shown.txtSubNet);
  });
  // Set by the program, not clicked: the box's own handler must not queue
  // a write of what was just read.
  port.display<ProfibusShown>([&f](const ProfibusShown& shown) {
    const QSignalBlocker quiet(f.ckProfibus);
    f.ckProfibus->setChecked(shown.on);
    f.ckProfibus->setText(shown.on ? QStringLiteral("开启") : QStringLiteral("关闭"));
  });
}

}  // namespace qlnf

#pragma once
// What the main window holds, control by control, for a test that compares
// the window after a change of device with the window as it had loaded: a
// box's text, a list's entries, entry and text, a check box, a picker's
// date and time, the captions that show a device value, and every
// control's colour and bold face. The controls that are the operator's (the
// communication, port, model and device lists, the status line, counters
// and progress, the radio buttons of the modes, the restore selection, the
// files chosen) are compared apart: a change of device keeps them.
#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QString>
#include <map>
#include <set>
#include <string>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "mainwindow/form1.h"

namespace qlnf::test {

using WindowValues = std::map<std::string, std::string>;

inline bool operatorsControl(const QWidget* w) {
  static const QRegularExpression names(QStringLiteral(
      "^(ComPort|cmbDevice|txtDeviceType|Text2|Text3|Text4|ProgressBar|lb_ProgProc|NowDis|txt_UpdataAddr|"
      "txtISOAddr|Check_SysParam\\(\\d+\\))$"));
  return qobject_cast<const QRadioButton*>(w) || names.match(w->objectName()).hasMatch();
}

// Captions that show a device value; the others are the layout's.
inline bool deviceCaption(const QWidget* w) {
  static const QRegularExpression names(QStringLiteral("^(lblVersion|lb_BookNo|lbl_unit0\\(\\d+\\)|cmdChnlEnable\\(\\d+\\))$"));
  return names.match(w->objectName()).hasMatch();
}

// One control's value, as windowValues and operatorsValues list it.
inline std::string controlValue(const QWidget* w) {
  QString v;
  if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
    v = QStringLiteral("text '%1'").arg(box->text());
  } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
    QStringList entries;
    for (int k = 0; k < list->count(); ++k) entries << list->itemText(k);
    v = QStringLiteral("entry %1 '%2' of [%3]").arg(list->currentIndex()).arg(list->currentText(), entries.join(u'|'));
  } else if (const auto* check = qobject_cast<const QAbstractButton*>(w); check && check->isCheckable()) {
    v = QStringLiteral("checked %1").arg(check->isChecked());
  } else if (const auto* picker = qobject_cast<const QDateTimeEdit*>(w)) {
    v = picker->dateTime().toString(Qt::ISODate);
  } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
    v = QStringLiteral("caption '%1'").arg(label->text());
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
    v = QStringLiteral("caption '%1'").arg(button->text());
  } else if (const auto* progress = qobject_cast<const QProgressBar*>(w)) {
    v = QStringLiteral("progress %1 of %2").arg(progress->value()).arg(progress->maximum());
  }
  return v.toStdString();
}

// The operator's controls, by name: what a change of device keeps.
inline WindowValues operatorsValues(const Form1& f) {
  WindowValues values;
  for (const QWidget* w : f.controls())
    if (operatorsControl(w)) values[w->objectName().toStdString()] = controlValue(w);
  return values;
}

inline WindowValues windowValues(const Form1& f) {
  WindowValues values;
  for (const QWidget* w : f.controls()) {
    if (operatorsControl(w)) continue;
    // A caption is the layout's unless it shows a device value.
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    const bool caption = qobject_cast<const QLabel*>(w) || (button && !button->isCheckable());
    QString v = caption && !deviceCaption(w) ? QString() : QString::fromStdString(controlValue(w));
    v += QStringLiteral(" colour %1%2 bold %3")
             .arg(backColor(w).name(), w->autoFillBackground() ? QStringLiteral(" filled") : QString())
             .arg(w->font().bold());
    values[w->objectName().toStdString()] = v.toStdString();
  }
  return values;
}

// The controls whose values differ between `now` and `loaded`, apart from
// those matching `roadsOwn` (what the road itself puts there afterwards),
// one line each: "name: now / loaded".
inline std::string valuesLeft(const WindowValues& now, const WindowValues& loaded, const QString& roadsOwn = {}) {
  const QRegularExpression own(roadsOwn.isEmpty() ? QStringLiteral("$^") : roadsOwn);
  std::string left;
  for (const auto& [name, value] : now) {
    const auto it = loaded.find(name);
    if (it != loaded.end() && it->second == value) continue;
    if (own.match(QString::fromStdString(name)).hasMatch()) continue;
    left += name + ": " + value + " / " + (it == loaded.end() ? std::string("(none)") : it->second) + "\n";
  }
  return left;
}

// The device's state as the loaded program held it, with what a change of
// device keeps of `before` (the state before the change): the operator's
// modes, the model code chosen and the restore selection. The model applied
// is the device's. A road that sets the measurement kind itself (the stop
// chooses the temperatures) leaves the loaded program's.
inline DeviceState loadedStateKeeping(const DeviceState& loaded, const DeviceState& before,
                                      bool roadSetsMeasurementKind = false) {
  DeviceState expected = loaded;
  static_cast<OperatorModes&>(expected) = before;
  expected.ZfMode = loaded.ZfMode;  // a zero/full calibration ends with its device
  expected.ZfChannel = loaded.ZfChannel;
  if (roadSetsMeasurementKind) expected.MeasurementKind = loaded.MeasurementKind;
  expected.ModelCode = before.ModelCode;
  expected.RestoreGroupMask = before.RestoreGroupMask;
  return expected;
}

// The operator's own choices, each one the loaded window does not hold:
// the port, the files, the restore selection, the modes (one by one or
// together for the sensor and AQ types, manual MAC, the voltages shown),
// and the progress on show. Clicked where the operator clicks, so that
// their handlers run. The model text, which the transports treat apart,
// is the caller's.
inline void makeTheOperatorsChoices(Form1& f) {
  if (f.ComPort->count() > 1) f.ComPort->setCurrentIndex(f.ComPort->count() - 1);
  f.txt_UpdataAddr->setText(QStringLiteral("/opt/固件/主程序.bin"));
  f.txtISOAddr->setText(QStringLiteral("/opt/镜像/设备.txt"));
  for (QCheckBox* group : f.Check_SysParam) group->click();
  for (QRadioButton* option : {f.opUnion, f.OpAqUnion, f.ophandornot[0], f.Option3}) option->click();
  f.ProgressBar->setMaximum(10);
  f.ProgressBar->setValue(4);
  f.lb_ProgProc->setText(QStringLiteral("40%"));
}

// Every control that shows a device value given a value the loaded window
// does not hold, as a device before could have left it: another text,
// entry, check, date and time, caption, colour and face; but for those
// matching `spared`. Nothing runs on these changes: they are no operator's.
inline void giveEveryDeviceControlAValue(Form1& f, const QString& spared = {}) {
  const QRegularExpression sparedNames(spared.isEmpty() ? QStringLiteral("$^") : spared);
  for (QWidget* w : f.controls()) {
    if (operatorsControl(w) || sparedNames.match(w->objectName()).hasMatch()) continue;
    const QSignalBlocker quiet(w);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
      box->setText(box->text() + QStringLiteral("7"));
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      if (list->isEditable()) list->setEditText(list->currentText() + QStringLiteral("7"));
      else if (list->count() > 1) list->setCurrentIndex((list->currentIndex() + 1) % list->count());
      else list->setCurrentIndex(list->currentIndex() == 0 ? -1 : 0);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      check->setChecked(!check->isChecked());
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
      picker->setDateTime(picker->dateTime().addDays(-3).addSecs(-7));
    } else if (deviceCaption(w)) {
      if (auto* label = qobject_cast<QLabel*>(w)) label->setText(label->text() + QStringLiteral("7"));
      if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(button->text() + QStringLiteral("7"));
    }
    setBackColor(w, QColor(1, 2, 3));
    setBold(w, !w->font().bold());
  }
}

// Which areas of the device's state differ from `expected`, by name.
inline std::string areasLeft(const DeviceState& now, const DeviceState& expected) {
  std::string left;
  auto check = [&](bool same, const char* area) {
    if (!same) left += std::string(area) + " ";
  };
  check(static_cast<const DeviceRecord&>(now) == expected, "record");
  check(now.SysInfo == expected.SysInfo, "(system information)");
  check(static_cast<const OperatorModes&>(now) == expected, "modes");
  check(static_cast<const AiTables&>(now) == expected, "AI tables");
  check(static_cast<const IoTables&>(now) == expected, "I/O tables");
  check(static_cast<const AqTables&>(now) == expected, "AQ tables");
  check(now.Zigbee == expected.Zigbee, "ZigBee");
  return left;
}

}  // namespace qlnf::test

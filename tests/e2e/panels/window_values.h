#pragma once
// What the main window holds, control by control, for a test that compares
// the window after a change of device with the window as it had loaded: a
// box's text, a list's entry and text, a check box, a picker's date and
// time, the captions that show a device value, and every control's colour
// and bold face. The controls that are the operator's (the communication,
// port, model and device lists, the status line, counters and progress, the
// radio buttons of the modes, the restore selection, the files chosen) are
// left out.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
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

inline WindowValues windowValues(const Form1& f) {
  WindowValues values;
  for (const QWidget* w : f.controls()) {
    if (operatorsControl(w)) continue;
    QString v;
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
      v = QStringLiteral("text '%1'").arg(box->text());
    } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
      v = QStringLiteral("entry %1 '%2'").arg(list->currentIndex()).arg(list->currentText());
    } else if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
      v = QStringLiteral("checked %1").arg(check->isChecked());
    } else if (const auto* picker = qobject_cast<const QDateTimeEdit*>(w)) {
      v = picker->dateTime().toString(Qt::ISODate);
    } else if (deviceCaption(w)) {
      if (const auto* label = qobject_cast<const QLabel*>(w)) v = QStringLiteral("caption '%1'").arg(label->text());
      if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        v = QStringLiteral("caption '%1'").arg(button->text());
    }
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
// device keeps of `now`: the model applied (layout and serial ports), the
// operator's modes, the model code chosen and the restore selection.
inline DeviceState loadedStateKeeping(const DeviceState& loaded, const DeviceState& now) {
  DeviceState expected = loaded;
  static_cast<DeviceConfiguration&>(expected) = now;
  expected.SysInfo.SerialPortCount = now.SysInfo.SerialPortCount;
  static_cast<OperatorModes&>(expected) = now;
  expected.ZfMode = loaded.ZfMode;  // a zero/full calibration ends with its device
  expected.ZfChannel = loaded.ZfChannel;
  expected.ModelCode = now.ModelCode;
  expected.RestoreGroupMask = now.RestoreGroupMask;
  return expected;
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

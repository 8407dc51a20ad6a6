#pragma once
// What the loaded window held of the device's values, taken once at the end
// of Form_Load, before any device was connected; Form1::forgetDevice puts it
// back at every change of device (mainwindow/device_values.cpp).
#include <QDateTime>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/device_state.h"
#include "mainwindow/form1.h"

namespace qlnf {

// One control as the loaded window held it: its value (the kind it holds)
// and its look (colour, bold face).
struct Form1::FreshControl {
  QWidget* control = nullptr;
  std::optional<QString> text;        // a box's text, an editable list's text, a device caption
  std::optional<int> choice;          // a list's entry
  std::optional<QStringList> entries; // the entries of a list the load filled
  std::optional<bool> checked;        // a check box
  std::optional<QDateTime> dateTime;  // a date or time picker
  QPalette palette;
  bool autoFill = false;
  QFont font;
};

struct Form1::FreshWindow {
  DeviceState device;
  std::vector<FreshControl> controls;
};

}  // namespace qlnf

// The one step that forgets the device: at every change of device the
// window's device values go back to what they were when the program had
// loaded, before any device was connected. Those values are the device
// areas of DeviceState and every control that shows them or that a write
// sends: the boxes, lists (their entries too), pickers, check boxes and
// colours of the window's controls, and the few captions that show a
// device value; and the model the device reported, with the layout it gave
// the window. A control added to the window later is covered by being a
// control; only the operator's own controls are left out, by name, below.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>

#include "common/device_state.h"
#include "common/model_table.h"
#include "mainwindow/form1.h"
#include "mainwindow/fresh_window.h"

namespace qlnf {

namespace {

// The window's controls that belong to the operator or to the program, not
// to a device: the communication and port chosen, the model list, the
// device list, the status line, the counters and the progress, the
// operator's modes (measurement kind, one-by-one or all together, manual or
// automatic MAC), the restore selection and the files chosen. Radio buttons
// are all the operator's modes, so none is taken.
QSet<const QWidget*> operatorsControls(const Form1& f) {
  QSet<const QWidget*> own{f.ComPort, f.cmbDevice, f.txtDeviceType, f.Text2,         f.Text3,
                           f.Text4,   f.ProgressBar, f.lb_ProgProc,  f.NowDis,        f.txt_UpdataAddr,
                           f.txtISOAddr};
  for (const QCheckBox* box : f.Check_SysParam) own.insert(box);
  return own;
}

// Captions that show a device value; every other caption is a label of the
// layout and keeps what the model applied gave it.
bool showsDeviceValue(const Form1& f, const QWidget* w) {
  if (w == f.lblVersion || w == f.lb_BookNo) return true;
  for (const QLabel* unit : f.lbl_unit0)
    if (w == unit) return true;
  for (const QPushButton* enable : f.cmdChnlEnable)
    if (w == enable) return true;
  return false;
}

QStringList entriesOf(const QComboBox* list) {
  QStringList entries;
  entries.reserve(list->count());
  for (int k = 0; k < list->count(); ++k) entries << list->itemText(k);
  return entries;
}

}  // namespace

void Form1::takeFreshWindow() {
  auto fresh = std::make_unique<FreshWindow>();
  fresh->device = device_;
  const QSet<const QWidget*> own = operatorsControls(*this);
  for (QWidget* w : controls_) {
    if (own.contains(w) || qobject_cast<QRadioButton*>(w)) continue;
    FreshControl c;
    c.control = w;
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
      c.text = box->text();
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      c.choice = list->currentIndex();
      if (list->isEditable()) c.text = list->currentText();
      // A device's reply may cut a list the load filled (a KTZ200's port 3
      // takes fewer rates); lists each start fills are the start's.
      if (list->count() > 0) c.entries = entriesOf(list);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      c.checked = check->isChecked();
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
      c.dateTime = picker->dateTime();
    } else if (showsDeviceValue(*this, w)) {
      if (auto* label = qobject_cast<QLabel*>(w)) c.text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) c.text = button->text();
    }
    c.palette = w->palette();
    c.autoFill = w->autoFillBackground();
    c.font = w->font();
    fresh->controls.push_back(std::move(c));
  }
  fresh_ = std::move(fresh);
}

void Form1::forgetDevice() {
  forgetDeviceReports();
  if (!fresh_) return;
  forgetDeviceValues(device_, fresh_->device);
  // Lists first: a list's change handler may fill boxes, which then take
  // their own fresh values. Nothing here is the operator's change, so no
  // handler runs.
  for (const FreshControl& c : fresh_->controls) {
    auto* list = qobject_cast<QComboBox*>(c.control);
    if (!list || !c.choice) continue;
    const QSignalBlocker quiet(list);
    if (c.entries && entriesOf(list) != *c.entries) {
      list->clear();
      list->addItems(*c.entries);
    }
    const int choice = *c.choice < list->count() ? *c.choice : -1;
    if (list->currentIndex() != choice) list->setCurrentIndex(choice);
    if (c.text && list->currentText() != *c.text) list->setEditText(*c.text);
  }
  for (const FreshControl& c : fresh_->controls) {
    QWidget* w = c.control;
    const QSignalBlocker quiet(w);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
      if (box->text() != *c.text) box->setText(*c.text);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      if (check->isChecked() != *c.checked) check->setChecked(*c.checked);
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
      if (picker->dateTime() != *c.dateTime) picker->setDateTime(*c.dateTime);
    } else if (c.text) {
      if (auto* label = qobject_cast<QLabel*>(w); label && label->text() != *c.text) label->setText(*c.text);
      if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text() != *c.text)
        button->setText(*c.text);
    }
    // Colours and bold faces mark device states (outputs, lamps, alarms,
    // enabled channels, a zero/full column being calibrated).
    if (w->palette() != c.palette || w->palette().resolveMask() != c.palette.resolveMask()) w->setPalette(c.palette);
    if (w->autoFillBackground() != c.autoFill) w->setAutoFillBackground(c.autoFill);
    if (w->font() != c.font || w->font().resolveMask() != c.font.resolveMask()) w->setFont(c.font);
  }
  // Over the network the model text names the model the serial-number
  // decoder found for the device before; the operator's own is the one the
  // start found. Over the serial line it is the operator's, and the start
  // sends its model code.
  if (!serialChosen() && txtDeviceType->currentText() != operatorsModelText_)
    txtDeviceType->setEditText(operatorsModelText_);
  // The layout is the model's, and the model the device's: until the new
  // device's own system information applies its model, the window is laid
  // out as before any device, and no write is built in the layout of the
  // device before (its channels, ranges, outputs or MAC byte).
  layOutWithoutModel();
}

void Form1::layOutWithoutModel() {
  ApplyModelLayout(unrecognisedModelName(), 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("0"));
  bt_ElBoardAdjust->setVisible(false);
}

}  // namespace qlnf

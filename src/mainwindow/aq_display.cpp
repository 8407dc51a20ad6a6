/*
 * Ties the AQ panel to the window port: a provider hands the panel's types, zero/full texts and
 * switching layout to requests, and four displays write decoded replies back. Only the optional
 * fields a reply carries change a control, so a partial reply leaves the rest as it was. The
 * lambdas hold the form by reference, so it must outlive the port's use of them.
 */
#include "mainwindow/aq_display.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "commands/aq_panel.h"
#include "common/backcolor.h"
#include "common/control_array.h"
#include "common/vberror.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"

namespace qlnf {

namespace {

const QColor kDqOn(0, 255, 0);
const QColor kDqOff(212, 208, 200);

// Index of the full-scale boxes and unit labels of channel i: i + 8.
constexpr int kFullScale = 8;

// Each channel owns boxes i and i + kFullScale, which is why the box loop is doubled. QList::value
// gives null past the end, so a missing control leaves its entry at the default.
AqPanelValues panelValues(const Form1& f) {
  AqPanelValues v;
  for (int i = 0; i < kAqChannelLimit; ++i) {
    const auto k = static_cast<size_t>(i);
    if (const QComboBox* type = f.ComboType2.value(i)) v.ComboType2[k] = type->currentIndex();
    v.cmdDQ3Enabled[k] = f.aqDqButtonLaidOut(i);
  }
  for (int j = 0; j < 2 * kAqChannelLimit; ++j) {
    const auto k = static_cast<size_t>(j);
    if (const QLineEdit* box = f.txt_AQV.value(j)) v.txt_AQV[k] = box->text();
    if (const QLineEdit* box = f.txt_AQM.value(j)) v.txt_AQM[k] = box->text();
  }
  return v;
}

void showZeroFull(Form1& f, const AqZeroFullTexts& t) {
  for (int j = 0; j < 2 * kAqChannelLimit; ++j) {
    const auto k = static_cast<size_t>(j);
    if (t.txt_AQV[k]) controlAt(f.txt_AQV, j)->setText(*t.txt_AQV[k]);
    if (t.txt_AQM[k]) controlAt(f.txt_AQM, j)->setText(*t.txt_AQM[k]);
  }
}

void showTypes(Form1& f, const AqTypeReply& r) {
  for (int i = 0; i < kAqChannelLimit; ++i) {
    const auto k = static_cast<size_t>(i);
    if (r.ComboType2[k]) {
      // A refused index throws after the earlier channels were already set, so a bad reply can
      // leave the lists partly updated.
      QComboBox* list = controlAt(f.ComboType2, i);
      // A list without the entry (communication not started) refuses it.
      if (*r.ComboType2[k] >= list->count()) throw TrappedError::invalidPropertyValue();
      list->setCurrentIndex(*r.ComboType2[k]);
    }
    if (r.txt_AQjust[k]) controlAt(f.txt_AQjust, i)->setText(*r.txt_AQjust[k]);
  }
}

void showLayout(Form1& f, const AqDqLayout& layout) {
  // Channel 2 of the layout sets box 2 and box 10 alike: the same unit text, the voltage or the
  // current box shown, and both disabled.
  for (int i = 0; i < static_cast<int>(layout.channels.size()); ++i) {
    const AqChannelLayout& c = layout.channels[static_cast<size_t>(i)];
    f.layOutAqDqButton(i, c.dqEnabled);
    for (const int box : {i, i + kFullScale}) {
      controlAt(f.lbl_unit0, box)->setText(c.unit);
      QLineEdit* voltage = controlAt(f.txt_AQV, box);
      QLineEdit* current = controlAt(f.txt_AQM, box);
      if (c.voltageShown) {
        voltage->setVisible(*c.voltageShown);
        current->setVisible(!*c.voltageShown);
      }
      // The boxes only show what was read.
      voltage->setEnabled(false);
      current->setEnabled(false);
    }
  }
  // After a layout the write/out buttons and the DQ refresh start disabled; only reading zero/full
  // follows the layout.
  f.bt_ReadAQZeroFull->setEnabled(layout.zeroFullReadable);
  for (QPushButton* b : f.bt_WriteOrOut) b->setEnabled(false);
  f.bt_FreshDQ->setEnabled(false);
}

void showDqColours(Form1& f, const AqDqColours& colours) {
  // A channel absent from the reply keeps its colour. When statesRead is set, aqDqStatesReported
  // enables, only the first time, the buttons laid out as switching outputs.
  for (int i = 0; i < kAqChannelLimit; ++i)
    if (const auto on = colours.on[static_cast<size_t>(i)]) setBackColor(controlAt(f.cmdDQ3, i), *on ? kDqOn : kDqOff);
  if (colours.statesRead) f.aqDqStatesReported();
}

}  // namespace

void connectAqDisplays(Form1& f, WindowPort& port) {
  port.provide<AqPanelValues>([&f] { return panelValues(f); });
  port.display<AqZeroFullTexts>([&f](const AqZeroFullTexts& t) { showZeroFull(f, t); });
  port.display<AqTypeReply>([&f](const AqTypeReply& r) { showTypes(f, r); });
  port.display<AqDqLayout>([&f](const AqDqLayout& l) { showLayout(f, l); });
  port.display<AqDqColours>([&f](const AqDqColours& c) { showDqColours(f, c); });
}

}  // namespace qlnf

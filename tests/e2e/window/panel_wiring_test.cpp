// The panels' controls reach their handlers: buttons, options, lists, the
// number boxes' focus and the operator's change of the clock's date.
#include <QApplication>
#include <QRadioButton>

#include "common/device_state.h"
#include "common/list_texts.h"
#include "e2e/panels/panel_fixture.h"
#include "mainwindow/window_lists.h"

namespace qlnf::test {
namespace {

class PanelWiring : public PanelTest {};

// Each case clears the stack, clicks one button and compares runOrder() with the command codes
// that button's handler queued, in their order. The type lists, single options, manual MAC mode
// and the MAC, gateway and subnet boxes are all filled first, so the handlers that read them find
// values.
TEST_F(PanelWiring, EachButtonQueuesWhatItsHandlerQueues) {
  Form1& f = *form;
  for (QComboBox* type : f.ComboType2) fillList(type, aqTypeList());
  f.ComboType2[0]->setCurrentIndex(0);
  f.ComboType2[1]->setCurrentIndex(1);
  f.OpAqSingle->setChecked(true);
  f.opSingle->setChecked(true);
  f.ophandornot[0]->setChecked(true);
  for (QLineEdit* box : f.txt_MAC) box->setText(QStringLiteral("1"));
  for (QLineEdit* box : f.txtGate) box->setText(QStringLiteral("1"));
  for (QLineEdit* box : f.txtSubNet) box->setText(QStringLiteral("1"));
  struct Case {
    QPushButton* button;
    QList<int> run;
  };
  const Case cases[] = {
      {f.cmdGetSys, {2, 3, 15, 1, 13, 75, 37, 39, 35, 50, 62, 9, 8}},
      {f.cmdReclock, {18}},
      {f.cmdWrclock, {19, 18}},
      {f.Command3, {5}},
      {f.bt_NetGate, {76}},
      {f.bt_MAC, {36}},
      {f.bt_WriteAQType, {38, 39}},
      {f.Cmd_ResumeParam, {56}},
      {f.Cmd_SetDefault, {52, 15, 75, 37, 1, 9, 2, 3, 79, 18, 62, 50, 8, 39, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    // Cleared before every click, so runOrder() holds only this button's codes and not the
    // previous case's.
    clearStack();
    // A disabled QPushButton ignores click(), and several of these start disabled.
    c.button->setEnabled(true);
    c.button->click();
    EXPECT_EQ(runOrder(), c.run);
  }
}

TEST_F(PanelWiring, CalibrationButtonsChannelButtonsAndOptionsReachTheirHandlers) {
  Form1& f = *form;
  for (QPushButton* b : {f.cmdSetZero, f.cmdEnter, f.cmdRight, f.cmdZFCancel, f.cmdChnlEnable[2]}) b->setEnabled(true);
  f.ChnlDis[0]->setText(QStringLiteral("31100"));
  // "31100" typed into the first channel box is the value the enter step is expected to carry
  // over: after cmdEnter it shows in ChnlDis[16].
  f.cmdSetZero->click();
  EXPECT_EQ(device.ZfMode, 1);
  f.cmdEnter->click();
  EXPECT_EQ(f.ChnlDis[16]->text(), QStringLiteral("31100"));
  // cmdRight moves the calibration to the next channel, 0 to 1; cmdZFCancel then drops ZfMode back
  // to 0.
  f.cmdRight->click();
  EXPECT_EQ(device.ZfChannel, 1);
  f.cmdZFCancel->click();
  EXPECT_EQ(device.ZfMode, 0);

  // The channel button toggles the enable flag: 1 before the click, 0 after.
  device.SysInfo.ChannelEnable[2] = 1;
  f.cmdChnlEnable[2]->click();
  EXPECT_EQ(device.SysInfo.ChannelEnable[2], 0);

  for (QComboBox* list : f.ChnlSensor) list->setEnabled(true);
  // The union option disables the second sensor list and the single option enables it again.
  f.opUnion->setChecked(true);
  EXPECT_FALSE(f.ChnlSensor[1]->isEnabled());
  f.opSingle->setChecked(true);
  EXPECT_TRUE(f.ChnlSensor[1]->isEnabled());
}

TEST_F(PanelWiring, NumberBoxSelectsItsTextOnFocusAndTheOperatorsDateSetsTheWeekday) {
  Form1& f = *form;
  f.show();
  // Focus only lands in an active window; where the platform gives none, the test is skipped
  // rather than failed.
  QApplication::setActiveWindow(&f);
  f.ChnlDis[20]->setEnabled(true);
  f.ChnlDis[20]->setText(QStringLiteral("12345"));
  f.ChnlDis[20]->setFocus(Qt::TabFocusReason);
  if (!f.ChnlDis[20]->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
  EXPECT_EQ(f.ChnlDis[20]->selectedText(), QStringLiteral("12345"));

  f.clkDate->setEnabled(true);
  f.clkDate->setFocus(Qt::TabFocusReason);
  // Qt counts Sunday as day 7, and the list is expected at index 6, that is, Monday at index 0.
  f.clkDate->setDate(QDate(2024, 3, 10));  // a Sunday
  EXPECT_EQ(f.Combo_WeekDay->currentIndex(), 6);
}

}  // namespace
}  // namespace qlnf::test

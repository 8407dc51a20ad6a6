// The communication choice, the display options, the MAC entry mode and the
// keyboard shortcuts outside the zero/full calibration mode.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

using Options = WindowTest;

void key(QWidget* to, QEvent::Type type, int qtKey) {
  QKeyEvent event(type, qtKey, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}
void press(QWidget* to, int qtKey) {
  key(to, QEvent::KeyPress, qtKey);
  key(to, QEvent::KeyRelease, qtKey);
}

TEST_F(Options, CommunicationChoiceSwitchesPortListAndStatus) {
  Form1& f = open({}, {2, 5});
  f.ComPort->setCurrentIndex(1);
  f.txtDevID->setText(QStringLiteral("id"));
  f.txtPD_Tag->setText(QStringLiteral("tag"));

  f.optComm[1]->setChecked(true);
  EXPECT_FALSE(shown(f.ComPort));
  EXPECT_FALSE(f.ComPort->isEnabled());
  EXPECT_FALSE(shown(f.bt_CheckRAM));
  EXPECT_TRUE(f.StartRun->isEnabled());
  EXPECT_EQ(f.Text2->text(), QStringLiteral("点击“开始”后，请选择设备IP"));
  EXPECT_EQ(f.txtDevID->text(), QString());
  EXPECT_EQ(f.txtPD_Tag->text(), QString());
  EXPECT_EQ(aqStation.SerialMode, 0);

  f.optComm[0]->setChecked(true);
  EXPECT_TRUE(shown(f.ComPort));
  EXPECT_TRUE(f.ComPort->isEnabled());
  EXPECT_EQ(f.ComPort->currentText(), QStringLiteral("COM2"));  // the first port again
  EXPECT_TRUE(shown(f.bt_CheckRAM));
  EXPECT_FALSE(f.bt_CheckRAM->isEnabled());
  EXPECT_EQ(f.Text2->text(), QStringLiteral("确保接线无误后，选择通信方式，点击“开始”按钮"));
  EXPECT_EQ(aqStation.SerialMode, -1);
}

TEST_F(Options, SerialChoiceWithNoPortShowsAnEmptyPortList) {
  Form1& f = open({}, {99});
  f.optComm[1]->setChecked(true);
  f.optComm[0]->setChecked(true);
  EXPECT_EQ(f.ComPort->currentText(), QString());
  EXPECT_EQ(f.ComPort->currentIndex(), -1);
}

TEST_F(Options, DisplayKeysSelectTheMeasurementAlsoWhileTheOptionsAreDisabled) {
  Form1& f = open();
  ASSERT_FALSE(f.Option2->isEnabled());
  struct Case {
    int16_t key;
    uint8_t kind;
    QRadioButton* selected;
  };
  const Case cases[] = {{116, 1, f.Option2}, {117, 2, f.Option3}, {114, 2, f.Option3},  // F3: nothing
                        {115, 0, f.Option1}, {116, 1, f.Option2}, {65, 1, f.Option2}};
  for (const Case& c : cases) {
    f.Form_KeyUp(c.key, 0);
    EXPECT_EQ(device.MeasurementKind, c.kind) << c.key;
    EXPECT_TRUE(c.selected->isChecked()) << c.key;
  }
  // Clicking an option does the same.
  f.Option3->setEnabled(true);
  f.Option3->click();
  EXPECT_EQ(device.MeasurementKind, 2);
}

TEST_F(Options, TheWindowSeesKeysBeforeTheFocusedControl) {
  Form1& f = open();
  f.show();
  press(f.txtSeries, Qt::Key_F5);
  EXPECT_EQ(device.MeasurementKind, 1);
  press(f.ChnlSensor[4], Qt::Key_F6);
  EXPECT_EQ(device.MeasurementKind, 2);

  // A key whose press went elsewhere (a message box or a drop-down list
  // closing on Esc) does nothing when it is released here.
  key(f.txtSeries, QEvent::KeyRelease, Qt::Key_F4);
  EXPECT_EQ(device.MeasurementKind, 2);
  key(f.txtSeries, QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());

  // A disabled window (the AQ station owns the device) takes no keys.
  f.setEnabled(false);
  press(&f, Qt::Key_F4);
  EXPECT_EQ(device.MeasurementKind, 2);
  f.setEnabled(true);

  // Esc outside the calibration mode closes the window, wherever the focus is.
  press(f.txtSeries, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Options, EscInTheCalibrationModeNeverClosesTheWindow) {
  Form1& f = open();
  f.show();
  for (uint8_t mode : {1, 2}) {
    device.ZfMode = mode;
    f.Form_KeyUp(27, 0);
    EXPECT_TRUE(f.isVisible());
  }
  device.ZfMode = 0;
  f.Form_KeyUp(27, 0);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Options, AutomaticMacLocksTheByteBoxesManualGivesThemBack) {
  Form1& f = open();
  f.ophandornot[0]->setEnabled(true);
  f.ophandornot[1]->setEnabled(true);
  f.ophandornot[1]->setChecked(true);
  for (QLineEdit* box : f.txt_MAC) EXPECT_FALSE(box->isEnabled());
  f.ophandornot[0]->setChecked(true);
  for (QLineEdit* box : f.txt_MAC) EXPECT_TRUE(box->isEnabled());

  f.txt_MAC[4]->setText(QStringLiteral("1F"));
  f.txt_MAC_GotFocus(4);
  EXPECT_EQ(f.txt_MAC[4]->selectedText(), QStringLiteral("1F"));
}

}  // namespace
}  // namespace qlnf::test

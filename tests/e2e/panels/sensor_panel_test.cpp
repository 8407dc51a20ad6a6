// Sensor types set one by one or in common, and their write.
#include <QRadioButton>

#include "common/device_state.h"
#include "e2e/panels/panel_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/panel_support.h"
#include "panels/sensor_panel.h"

namespace qlnf::test {
namespace {

// Fixture for the sensor-type panel: each test sets up the channels with channels(), chooses an
// option or a list entry, and then calls Command3_Click.
class Sensors : public PanelTest {
 public:
  SensorPanel& panel() { return form.root().sensorPanel(); }
  // AI channels 0..aiMax and the extra range, every list enabled, stored
  // codes 9 (so that a change shows).
  void channels(int16_t aiMax, int16_t extraStart = 0, int16_t extraCount = 0) {
    device.AiMaxIndex = aiMax;
    device.ExtraAiStart = extraStart;
    device.ExtraAiCount = extraCount;
    device.SysInfo.SensorTypes.fill(9);
    // Every list starts enabled, so the assertions show which lists the option's handler disables
    // and which it enables.
    for (QComboBox* list : form->ChnlSensor) list->setEnabled(true);
  }
};

TEST_F(Sensors, InCommonTheFirstListSetsChannelsUpToTheLastAiAndShowsTheirStoredPoints) {
  // With AI 0..3 and no extra range, the channels 0..3 are the ones the first list sets in common.
  channels(3);
  for (int i = 0; i < 4; ++i) {
    device.VoltageZero[i] = 10 + i;
    device.VoltageFull[i] = 50 + i;
  }
  // Choosing "in common" leaves only the first list enabled.
  form->opUnion->setChecked(true);
  EXPECT_TRUE(form->ChnlSensor[0]->isEnabled());
  EXPECT_FALSE(form->ChnlSensor[1]->isEnabled());
  form->ChnlSensor[0]->setCurrentIndex(24);  // "0~5V"
  // The typed text in ChnlDis[16] must be replaced by channel 0's stored zero point, 10.
  form->ChnlDis[16]->setText(QStringLiteral("typed"));
  panel().Command3_Click();
  // Channels 0..3 take entry 24 and channels 4..15 keep the stored 9.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(device.SysInfo.SensorTypes[i], i <= 3 ? 24 : 9) << i;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form->ChnlSensor[i]->currentIndex(), 24);
    EXPECT_EQ(form->ChnlDis[16 + i]->text(), QString::number(10 + i));
    EXPECT_EQ(form->ChnlDis[32 + i]->text(), QString::number(50 + i));
  }
  // The single click queues exactly one command, 5.
  EXPECT_EQ(runOrder(), QList<int>{5});
}

TEST_F(Sensors, InCommonTheExtraRangeKeepsItsCodesAndAnEmptyFirstListStoresNothingButWrites) {
  // AI 0..7 plus an extra range of 12..15.
  channels(7, 12, 4);
  form->opUnion->setChecked(true);
  form->ChnlSensor[0]->setCurrentIndex(2);
  form->ChnlSensor[13]->setCurrentIndex(5);
  panel().Command3_Click();
  EXPECT_EQ(device.SysInfo.SensorTypes[7], 2);
  // Channel 12 lies in the extra range, so it keeps 9 even though it is set in common.
  EXPECT_EQ(device.SysInfo.SensorTypes[12], 9);
  EXPECT_EQ(form->ChnlSensor[13]->currentIndex(), 5);

  device.SysInfo.SensorTypes.fill(9);
  // An index of -1 means no entry is chosen.
  form->ChnlSensor[0]->setCurrentIndex(-1);
  panel().Command3_Click();
  EXPECT_EQ(device.SysInfo.SensorTypes[0], 9);
  // The empty click stores nothing but still queues a 5.
  EXPECT_EQ(runOrder(), (QList<int>{5, 5}));
}

TEST_F(Sensors, OneByOneTakesTheChannelSetsChosenTypesOnly) {
  channels(3, 8, 2);
  form->opSingle->setChecked(true);
  form->ChnlSensor[0]->setCurrentIndex(3);
  // With no entry chosen, channel 1 keeps its stored code.
  form->ChnlSensor[1]->setCurrentIndex(-1);
  form->ChnlSensor[8]->setCurrentIndex(25);
  form->ChnlSensor[5]->setCurrentIndex(1);  // outside the channel set
  panel().Command3_Click();
  EXPECT_EQ(device.SysInfo.SensorTypes[0], 3);
  EXPECT_EQ(device.SysInfo.SensorTypes[1], 9);
  EXPECT_EQ(device.SysInfo.SensorTypes[8], 25);
  EXPECT_EQ(device.SysInfo.SensorTypes[5], 9);
  EXPECT_EQ(runOrder(), QList<int>{5});
}

TEST_F(Sensors, NeitherOptionOrNoAiQueuesNothing) {
  channels(3);
  form->ChnlSensor[0]->setCurrentIndex(3);
  // A new window has neither option selected; the program can also turn the
  // selected one off.
  panel().Command3_Click();
  form->opSingle->setChecked(true);
  // The option is turned off by code, not by a click.
  deselectOption(form->opSingle);
  ASSERT_FALSE(form->opSingle->isChecked() || form->opUnion->isChecked());
  panel().Command3_Click();
  EXPECT_EQ(device.SysInfo.SensorTypes[0], 9);
  // A stack top of 0 means nothing was queued.
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // With aiMax -1 there are no AI channels, so "in common" leaves list 1 enabled and the click
  // queues nothing.
  channels(-1);
  form->opUnion->setChecked(true);
  EXPECT_TRUE(form->ChnlSensor[1]->isEnabled());
  panel().Command3_Click();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(Sensors, OneByOneEnablesTheListsOfTheChannelSet) {
  channels(3, 8, 2);
  for (QComboBox* list : form->ChnlSensor) list->setEnabled(false);
  form->opSingle->setChecked(true);
  // The channel set here is 0..3 plus the extra channels 8 and 9.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(form->ChnlSensor[i]->isEnabled(), i <= 3 || i == 8 || i == 9) << i;
}

}  // namespace
}  // namespace qlnf::test

// The AQ type write as the parameter write and the downloads run it.
#include <QRadioButton>

#include "common/device_state.h"
#include "common/list_texts.h"
#include "e2e/panels/panel_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_lists.h"
#include "panels/aq_type_panel.h"
#include "panels/panel_support.h"

namespace qlnf::test {
namespace {

// Fills every type list with the AQ type list and stores 9 as each channel's type, a value no
// expectation uses, so any channel a write leaves untouched would still show 9.
class AqTypes : public PanelTest {
 public:
  void SetUp() override {
    PanelTest::SetUp();
    for (QComboBox* type : form->ComboType2) fillList(type, aqTypeList());
    device.AqTypes.fill(9);
  }
  AqTypePanel& panel() { return form.root().aqTypePanel(); }
  // Copies all 16 stored types so a whole write compares in one expectation.
  std::vector<int> types() { return {device.AqTypes.begin(), device.AqTypes.end()}; }
};

// Only channels 0..3 take their list's choice: channel 2, with nothing chosen, is stored as 0, and
// channel 4's choice of 2 is not stored, like every channel above 3.
TEST_F(AqTypes, OneByOneWritesEachChannelsTypeAChannelWithoutOneAsVoltage) {
  form->OpAqSingle->setChecked(true);
  const int chosen[] = {1, 2, -1, 1, 2};
  for (int i = 0; i < 5; ++i) form->ComboType2[i]->setCurrentIndex(chosen[i]);
  panel().bt_WriteAQType_Click();
  EXPECT_EQ(types(), (std::vector<int>{1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(runOrder(), (QList<int>{38, 39}));

  useNetwork();
  // Emptied so the second click's order is read alone; over the network the same write queues a
  // different pair of commands.
  clearStack();
  panel().bt_WriteAQType_Click();
  EXPECT_EQ(runOrder(), (QList<int>{29, 28}));
}

// List 0's choice of 1 goes to channels 0..3 although list 1 holds 0.
TEST_F(AqTypes, InCommonTheFirstListStandsForAll) {
  form->OpAqUnion->setChecked(true);
  form->ComboType2[0]->setCurrentIndex(1);
  form->ComboType2[1]->setCurrentIndex(0);
  panel().bt_WriteAQType_Click();
  EXPECT_EQ(types(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(runOrder(), (QList<int>{38, 39}));
}

TEST_F(AqTypes, WithoutATypeInTheFirstTwoListsOrWithoutOptionNothingIsQueued) {
  form->OpAqUnion->setChecked(true);
  form->ComboType2[0]->setCurrentIndex(1);
  form->ComboType2[1]->setCurrentIndex(-1);  // disabled in common, but still looked at
  // An empty second list refuses the write in common, even with list 0 chosen.
  panel().bt_WriteAQType_Click();
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  deselectOption(form->OpAqUnion);
  for (QComboBox* type : form->ComboType2) type->setCurrentIndex(1);
  panel().bt_WriteAQType_Click();
  EXPECT_EQ(device.AqTypes[0], 1);  // from the run above; this one did nothing
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  form->OpAqSingle->setChecked(true);
  // With no AQ channels the one-by-one write queues nothing either.
  device.AqMaxIndex = -1;
  panel().bt_WriteAQType_Click();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

}  // namespace
}  // namespace qlnf::test

namespace qlnf::test {
namespace {

class AqTypeOptions : public PanelTest {
 public:
  // Enables all eight lists first so each expectation shows what the option change disabled.
  void SetUp() override {
    PanelTest::SetUp();
    for (QComboBox* type : form->ComboType2) type->setEnabled(true);
  }
  std::vector<bool> usable() {
    std::vector<bool> on;
    for (QComboBox* type : form->ComboType2) on.push_back(type->isEnabled());
    return on;
  }
};

TEST_F(AqTypeOptions, InCommonOnlyTheFirstListIsUsableOneByOneEveryChannelsList) {
  // AQ channels 0..3; the lists above them are the model layout's to set.
  form->OpAqUnion->setChecked(true);
  EXPECT_EQ(usable(), (std::vector<bool>{true, false, false, false, true, true, true, true}));
  form->OpAqSingle->setChecked(true);
  EXPECT_EQ(usable(), (std::vector<bool>(8, true)));

  // Without AQ channels neither option changes anything.
  device.AqMaxIndex = -1;
  // Checking common again with no AQ channels leaves all eight lists enabled.
  form->OpAqUnion->setChecked(true);
  EXPECT_EQ(usable(), (std::vector<bool>(8, true)));
}

TEST_F(AqTypeOptions, TheTypeReadIsQueuedByTransportAlsoWithoutAq) {
  device.AqMaxIndex = -1;
  // Enabled by hand, because a disabled button's click reaches no handler.
  form->bt_ReadAQType->setEnabled(true);
  form->bt_ReadAQType->click();
  EXPECT_EQ(runOrder(), (QList<int>{39}));
}

TEST_F(AqTypeOptions, AWriteInCommonLeavesThePanelInCommon) {
  // Both first lists are filled and chosen, because an empty second list would refuse the write
  // before anything is stored.
  for (QComboBox* type : form->ComboType2) fillList(type, aqTypeList());
  form->OpAqUnion->setChecked(true);
  form->ComboType2[0]->setCurrentIndex(1);
  form->ComboType2[1]->setCurrentIndex(1);
  form.root().aqTypePanel().bt_WriteAQType_Click();
  EXPECT_TRUE(form->OpAqUnion->isChecked());
  EXPECT_FALSE(form->OpAqSingle->isChecked());
}

}  // namespace
}  // namespace qlnf::test

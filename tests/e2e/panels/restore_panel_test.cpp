// Restoring groups and defaults, and switching one AI channel on or off.
#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/panels/panel_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/restore_panel.h"
#include "support/fake_dialogs.h"

namespace qlnf::test {
namespace {

// Each test drives the restore panel reached through the window root; the shared fixture provides
// the device record, command stack and scripted dialogs.
class Restore : public PanelTest {
 public:
  RestorePanel& panel() { return form.root().restorePanel(); }
};

// Each checked or greyed box i sets bit i of the mask: boxes 1 and 6 give 0x42, and boxes 0 and 5
// give 0x21. The queued command is 56 on serial and 65 on the network.
TEST_F(Restore, SelectedGroupsGiveTheMaskAndQueueTheRestoreByTransport) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, Qt::CheckState>> boxes;
    bool network;
    uint8_t mask;
    int command;
  };
  const Case cases[] = {
      {"SM area and redundancy", {{1, Qt::Checked}, {6, Qt::Checked}}, false, 0x42, 56},
      {"nothing chosen", {}, false, 0, 56},
      {"a greyed box counts", {{0, Qt::PartiallyChecked}, {5, Qt::Checked}}, true, 0x21, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // useNetwork is not undone, so the network case comes last.
    if (c.network) useNetwork();
    for (QCheckBox* box : form->Check_SysParam) box->setCheckState(Qt::Unchecked);
    for (const auto& [i, state] : c.boxes) form->Check_SysParam[i]->setCheckState(state);
    // Starting from 0xFF shows that the click writes the mask itself, including 0 when nothing is
    // chosen.
    device.RestoreGroupMask = 0xFF;
    clearStack();
    panel().Cmd_ResumeParam_Click();
    EXPECT_EQ(device.RestoreGroupMask, c.mask);
    EXPECT_EQ(runOrder(), QList<int>{c.command});
  }
  // Each of the three clicks asked for confirmation once.
  EXPECT_EQ(shownTexts(), QStringList(3, QStringLiteral("是否要恢复选中参数？")));

  // Cancel changes nothing.
  clearStack();
  dialogs().answers.push_back(MsgAnswer::Cancel);
  panel().Cmd_ResumeParam_Click();
  // The cancelled click leaves the last case's 0x21 in place and queues nothing.
  EXPECT_EQ(device.RestoreGroupMask, 0x21);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

// The stack is listed from the bottom up, so 52 is on top; runOrder below confirms that it runs
// first. The 4, 47, 47 pushed before the click do not appear in the result.
TEST_F(Restore, DefaultsReplaceTheStackWithTheWholeRestoreScript) {
  push({4, 47, 47});  // the rest of an earlier script: dropped
  panel().Cmd_SetDefault_Click();
  ASSERT_EQ(dialogs().transcript.size(), 1u);
  EXPECT_EQ(dialogs().transcript[0].kind, QStringLiteral("okcancel"));
  EXPECT_EQ(dialogs().transcript[0].text, QStringLiteral("是否确定要恢复默认参数？"));
  EXPECT_EQ(stack(), (QList<int>{13, 35, 39, 8, 50, 62, 18, 79, 3, 2, 9, 1, 37, 75, 15, 52}));

  // Cancel leaves what is queued.
  clearStack();
  push({42});
  dialogs().answers.push_back(MsgAnswer::Cancel);
  panel().Cmd_SetDefault_Click();
  // After a cancel, the stack is exactly what it held before the click.
  EXPECT_EQ(stack(), (QList<int>{13, 42}));

  // In the production run, after the main program, nobody is asked.
  dialogs().transcript.clear();
  // With UpgradeState 5, the script is queued without any dialog.
  production.UpgradeState = 5;
  panel().Cmd_SetDefault_Click();
  EXPECT_TRUE(dialogs().transcript.empty());
  EXPECT_EQ(runOrder().first(), 52);
}

// Over the network, only a plain "ok" notice appears, and the stack keeps its 42.
TEST_F(Restore, DefaultsOverTheNetworkAskNothingSayWhyAndQueueNothing) {
  useNetwork();
  push({42});
  panel().Cmd_SetDefault_Click();
  EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("恢复默认参数需要串行通信")});
  EXPECT_EQ(dialogs().transcript[0].kind, QStringLiteral("ok"));
  EXPECT_EQ(stack(), (QList<int>{13, 42}));
}

// The enable byte that a button toggles depends on AiMaxIndex. With 5, button 9 toggles byte 7 and
// button 5 toggles byte 5. With 11, button 14 toggles byte 13 and button 12 toggles byte 12. With
// 7, button 9 toggles byte 9.
TEST_F(Restore, ChannelButtonTogglesItsEnableByteByTheModelsLayoutThenWrites) {
  struct Case {
    int16_t aiMax;
    int button;
    int position;
  };
  const Case cases[] = {{5, 9, 7}, {5, 5, 5}, {11, 14, 13}, {11, 12, 12}, {7, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AiMaxIndex " << c.aiMax << ", button " << c.button);
    device.AiMaxIndex = c.aiMax;
    device.SysInfo.ChannelEnable.fill(1);
    QPushButton* button = form->cmdChnlEnable[c.button];
    // Setting the button bold first shows that the click clears the bold.
    setBold(button, true);
    panel().cmdChnlEnable_Click(static_cast<int16_t>(c.button));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(device.SysInfo.ChannelEnable[k], k == c.position ? 0 : 1) << k;
    EXPECT_EQ(button->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(backColor(button), buttonFaceColor());
    EXPECT_FALSE(button->font().bold());
    panel().cmdChnlEnable_Click(static_cast<int16_t>(c.button));
    EXPECT_EQ(device.SysInfo.ChannelEnable[c.position], 1);
    EXPECT_EQ(button->text(), QStringLiteral("Enabled"));
    EXPECT_EQ(backColor(button), QColor(0, 255, 0));
  }
}

// The 13-digit hardware number is refused before anything is queued, yet byte 3 and the button
// text already show the toggle.
TEST_F(Restore, ARefusedWriteKeepsTheToggleAndAByteOfTwoIsLeftButStillWritten) {
  form->txthardwarenum->setText(QStringLiteral("1234567890123"));
  device.SysInfo.ChannelEnable[3] = 1;
  panel().cmdChnlEnable_Click(3);
  EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("硬件版号位数不正确")});
  EXPECT_EQ(device.SysInfo.ChannelEnable[3], 0);
  EXPECT_EQ(form->cmdChnlEnable[3]->text(), QStringLiteral("Disabled"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  readyToWrite();
  // A byte of 2 is neither 0 nor 1, so the click leaves both the byte and the text untouched. The
  // parameter write's script is queued at the bottom of the stack all the same.
  device.SysInfo.ChannelEnable[4] = 2;
  form->cmdChnlEnable[4]->setText(QStringLiteral("as read"));
  panel().cmdChnlEnable_Click(4);
  EXPECT_EQ(device.SysInfo.ChannelEnable[4], 2);
  EXPECT_EQ(form->cmdChnlEnable[4]->text(), QStringLiteral("as read"));
  EXPECT_EQ(stack().mid(0, 3), (QList<int>{13, 1, 15}));  // the parameter write's script
}

}  // namespace
}  // namespace qlnf::test

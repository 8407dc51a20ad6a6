// What "设置", "统一" and "校准设置" take from their boxes and what they
// refuse: a refused value tells the operator why, puts the focus into its
// box and queues nothing; values stored before it stay.
#include <QApplication>
#include <optional>

#include "common/device_state.h"
#include "common/errorlog.h"
#include "e2e/panels/panel_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/aq_output_panel.h"
#include "support/fake_dialogs.h"

namespace qlnf::test {
namespace {

class AqOutputs : public PanelTest {
 public:
  void SetUp() override {
    PanelTest::SetUp();
    form->show();
    QApplication::setActiveWindow(form.get());
    device.AqSetPoints.fill(-1);
    device.SysInfo.AqCalibration.fill(-1);
    // As a device with four AQ channels leaves them.
    for (int i = 0; i <= 3; ++i) {
      form->txtAQ_Set[i]->setEnabled(true);
      form->txt_AQjust[i]->setEnabled(true);
    }
  }
  AqOutputPanel& panel() { return form.root().aqOutputPanel(); }
  // The focus where the operator could see it; some platforms give none.
  bool focusIn(QWidget* box) { return box->hasFocus() || !QApplication::focusWidget(); }
};

TEST_F(AqOutputs, SetValuesAreTakenFrom0To20AndAnythingElseIsRefusedWithTheReason) {
  const QString range = QStringLiteral("数值范围为0～20之间");
  struct Case {
    const char* text;
    std::optional<double> stored;
  };
  const Case cases[] = {{"0", 0}, {"20", 20}, {" 7 ", 7}, {"12.5", 12.5}, {"", {}},
                        {"-0.5", {}}, {"20.001", {}}, {"abc", {}}, {"1,5", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clearStack();
    dialogs().transcript.clear();
    device.AqSetPoints.fill(-1);
    for (QLineEdit* box : form->txtAQ_Set) box->setText(QStringLiteral("3"));
    form->txtAQ_Set[2]->setText(QString::fromUtf8(c.text));
    panel().cmdSetAO_Click();
    // Channels 0 and 1 come before the box looked at: stored either way.
    EXPECT_EQ(device.AqSetPoints[0], 3);
    EXPECT_EQ(device.AqSetPoints[1], 3);
    if (c.stored) {
      EXPECT_EQ(device.AqSetPoints[2], *c.stored);
      EXPECT_EQ(device.AqSetPoints[3], 3);
      EXPECT_EQ(runOrder(), (QList<int>{16, 13}));
      EXPECT_TRUE(shownTexts().isEmpty());
    } else {
      EXPECT_EQ(device.AqSetPoints[2], -1);
      EXPECT_EQ(device.AqSetPoints[3], -1);
      EXPECT_EQ(pagePort().commandStackTop(), 0);
      EXPECT_EQ(shownTexts(), QStringList{range});
      EXPECT_EQ(dialogs().transcript.back().title, applicationTitle());
      EXPECT_TRUE(focusIn(form->txtAQ_Set[2]));
    }
  }
  // "统一" tests the first box the same way.
  form->txtAQ_Set[0]->setText(QStringLiteral("abc"));
  dialogs().transcript.clear();
  panel().Cmd_AQ_Unit_Click();
  EXPECT_EQ(shownTexts(), QStringList{range});
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(AqOutputs, InCommonTheFirstValueGoesIntoEveryBoxInItsShortestForm) {
  for (QLineEdit* box : form->txtAQ_Set) box->setText(QStringLiteral("9"));
  form->txtAQ_Set[0]->setText(QStringLiteral("5.50"));
  panel().Cmd_AQ_Unit_Click();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(form->txtAQ_Set[i]->text(), i <= 3 ? QStringLiteral("5.5") : QStringLiteral("9"));
    EXPECT_EQ(device.AqSetPoints[i], i <= 3 ? 5.5 : -1);
  }
  EXPECT_EQ(runOrder(), (QList<int>{16, 13}));

  // A device without AQ still queues both: the sequencer skips the write.
  device.AqMaxIndex = -1;
  clearStack();
  panel().Cmd_AQ_Unit_Click();
  EXPECT_EQ(runOrder(), (QList<int>{16, 13}));
}

TEST_F(AqOutputs, CalibrationValuesAreTheLeadingNumberRoundedHalfToEvenWithin16Bits) {
  struct Case {
    const char* text;
    std::optional<int> stored;
    const char* refusal = "1号AQ工程校准值超出范围!";
  };
  // A box with no number in it is refused, not written as 0.
  const Case cases[] = {{"2.5", 2},       {"3.5", 4},          {"-7", -7},
                        {"12abc", 12},    {" 32767 ", 32767},  {"-32768", -32768},
                        {"40000", {}},    {"-32769", {}},      {"abc", {}, "1号AQ工程校准值错误！"},
                        {"", {}, "1号AQ工程校准值错误！"}, {" - ", {}, "1号AQ工程校准值错误！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clearStack();
    dialogs().transcript.clear();
    device.SysInfo.AqCalibration.fill(-1);
    for (QLineEdit* box : form->txt_AQjust) box->setText(QStringLiteral("1"));
    form->txt_AQjust[1]->setText(QString::fromUtf8(c.text));
    panel().bt_AQAdjust_Click();
    EXPECT_EQ(device.SysInfo.AqCalibration[0], 1);
    if (c.stored) {
      EXPECT_EQ(device.SysInfo.AqCalibration[1], *c.stored);
      EXPECT_EQ(runOrder(), (QList<int>{10}));
      EXPECT_TRUE(shownTexts().isEmpty());
    } else {
      EXPECT_EQ(device.SysInfo.AqCalibration[1], -1);
      EXPECT_EQ(pagePort().commandStackTop(), 0);
      ASSERT_EQ(dialogs().transcript.size(), 1u);
      EXPECT_EQ(dialogs().transcript[0].title, QStringLiteral("提示"));
      EXPECT_EQ(dialogs().transcript[0].text, QString::fromUtf8(c.refusal));
      EXPECT_TRUE(focusIn(form->txt_AQjust[1]));
    }
  }
}

TEST_F(AqOutputs, TheCalibrationWriteIsUsableAgainOnceADeviceWithAqIsShown) {
  // "停止通信" disables it; nothing else enabled it again.
  struct Case {
    uint8_t deviceType;
    bool usable;
  };
  for (const Case c : {Case{53, true}, Case{104, false}}) {  // NYT1800 has AQ 0..1, WQ100 none
    SCOPED_TRACE(c.deviceType);
    form->cmdStop_Click();
    ASSERT_FALSE(form->bt_AQAdjust->isEnabled());
    device.SysInfo.DeviceTypeCode = c.deviceType;
    form->ShowSysInfo();
    EXPECT_EQ(form->bt_AQAdjust->isEnabled(), c.usable);
  }
}

}  // namespace
}  // namespace qlnf::test

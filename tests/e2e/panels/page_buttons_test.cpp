// The buttons that open the AQ station and the pages, with a recording
// window in each registry entry: the read first (the ZigBee page shows
// first), the slave view's steps in their order and its reads; with an
// empty entry the operator is told and nothing else happens.
#include <QStringList>
#include <memory>

#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/slave_page_control.h"
#include "common/window_registry.h"
#include "e2e/panels/panel_fixture.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/page_buttons.h"
#include "support/fake_dialogs.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

class PageButtonsTest : public PanelTest {
 public:
  PageButtons& buttons() { return form.root().pageButtons(); }
  QString mainWindow() { return form->isEnabled() ? QStringLiteral("main on") : QStringLiteral("main off"); }

  // A window that notes what is done to it; its read pushes `readCommand`
  // as the page's own read does.
  void registerRecorder(WindowId id, int16_t readCommand = 0) {
    WindowEntry entry;
    entry.show = [this] { steps << QStringLiteral("show"); };
    if (readCommand != 0)
      entry.read = [this, readCommand] {
        steps << QStringLiteral("read");
        linkControl().pushCommand(readCommand);
      };
    form.root().windows().add(id, std::move(entry));
    if (id == WindowId::SlavePage) buttons().setSlavePage(slaveControl);
  }

  // The slave page's control, noting what is done to it among the steps.
  class SlaveControlRecorder : public SlavePageControl {
   public:
    explicit SlaveControlRecorder(PageButtonsTest& test) : test_(test) {}
    void startCheckTimer(int ms) override {
      test_.steps << QStringLiteral("timer %1 ").arg(ms) + test_.mainWindow();
    }
    void enableWriteButton(bool on) override {
      test_.steps << (on ? QStringLiteral("write on") : QStringLiteral("write off"));
    }
    void enablePage(bool on) override { test_.steps << (on ? QStringLiteral("page on") : QStringLiteral("page off")); }

   private:
    PageButtonsTest& test_;
  };

  QStringList steps;
  std::shared_ptr<SlaveControlRecorder> slaveControl = std::make_shared<SlaveControlRecorder>(*this);
};

TEST_F(PageButtonsTest, EachPageReadsFirstThenShowsTheZigBeePageShowsFirst) {
  struct Case {
    WindowId id;
    void (PageButtons::*press)();
    int16_t read;
    QStringList steps;
  };
  const Case cases[] = {
      {WindowId::ControlPage, &PageButtons::bt_Ctrl_Click, 66, {"read", "show"}},
      {WindowId::ForwardingPage, &PageButtons::bt_Resend_Click, 70, {"read", "show"}},
      {WindowId::RedundancyPage, &PageButtons::bt_Rongyu_Click, 73, {"read", "show"}},
      {WindowId::SmAreaPage, &PageButtons::bt_SM_Click, 68, {"read", "show"}},
      {WindowId::ZigBeePage, &PageButtons::ShowZigBeeForm, 57, {"show", "read"}},
      {WindowId::AqStation, &PageButtons::bt_AQAuto_Click, 0, {"show"}},
      {WindowId::ConditioningBoard, &PageButtons::bt_ElBoardAdjust_Click, 0, {"show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    registerRecorder(c.id, c.read);
    steps.clear();
    clearStack();
    (buttons().*c.press)();
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(runOrder(), c.read ? QList<int>{c.read} : QList<int>{});
    EXPECT_TRUE(shownTexts().isEmpty());
  }
}

// A page opened without its read would show the blocks it loads with and
// write them as the device's: on a full stack the click opens nothing.
TEST_F(PageButtonsTest, OnAFullStackAPageThatReadsFirstIsNotOpened) {
  registerRecorder(WindowId::RedundancyPage, 73);
  setCommandStackTop(kCommandStackSlots - 1);
  removeLogs();
  buttons().bt_Rongyu_Click();
  EXPECT_TRUE(steps.isEmpty());
  EXPECT_EQ(pagePort().commandStackTop(), kCommandStackSlots - 1);
  EXPECT_EQ(logCount(QStringLiteral("bt_Rongyu_Click(Form1)")), 1);
  EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(PageButtonsTest, TheSlaveViewQueuesItsRowsAndHoldsThePageUntilTheyCome) {
  registerRecorder(WindowId::SlavePage);
  struct Case {
    const char* name;
    bool network;
    uint8_t typeCode;
    int reads;
    int firstRow;  // the argument of the first read; each next read the next row
  };
  const Case cases[] = {{"KTZ200 (0x31)", false, 0x31, 2, 0},
                        {"KTZ210 (0x54)", false, 0x54, 2, 0},
                        {"another model", false, 0x20, 16, 0},
                        {"network", true, 0x31, 16, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.network) useNetwork();
    device.SysInfo.DeviceTypeCode = c.typeCode;
    clearStack();
    operations().setRequestIndex(77);
    steps.clear();
    form->btSlaveShow->setEnabled(true);
    form->btSlaveShow->click();
    EXPECT_EQ(runOrder(), QList<int>(c.reads, c.network ? 19 : 32));
    QList<std::optional<int32_t>> rows;
    for (int k = 0; k < c.reads; ++k) rows << c.firstRow + k;
    EXPECT_EQ(runArguments(), rows);
    EXPECT_EQ(pagePort().requestIndex(), 77);
    EXPECT_EQ(steps, (QStringList{"timer 5000 main off", "write off", "show", "page off"}));
    EXPECT_TRUE(form->isEnabled());
  }
}

TEST_F(PageButtonsTest, AButtonWhoseWindowIsNotThereSaysSoAndDoesNothingElse) {
  struct Case {
    QPushButton* Form1::*button;
    void (PageButtons::*press)();
    const char* text;
  };
  const Case cases[] = {
      {&Form1::bt_AQAuto, nullptr, "自动校准AQ窗口尚未提供"}, {&Form1::bt_Ctrl, nullptr, "控制窗口尚未提供"},
      {&Form1::bt_Resend, nullptr, "转发窗口尚未提供"},       {&Form1::bt_Rongyu, nullptr, "冗余窗口尚未提供"},
      {&Form1::bt_SM, nullptr, "SM窗口尚未提供"},             {&Form1::bt_ElBoardAdjust, nullptr, "电力监控窗口尚未提供"},
      {&Form1::btSlaveShow, nullptr, "查看从设备窗口尚未提供"},
      {nullptr, &PageButtons::ShowZigBeeForm, "ZigBee参数窗口尚未提供"},
  };
  // The root has entered every window built so far: take them out again.
  form.root().windows().clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs().transcript.clear();
    clearStack();
    operations().setRequestIndex(77);
    if (c.button) {
      (form.get()->*c.button)->setEnabled(true);
      (form.get()->*c.button)->click();
    } else {
      (buttons().*c.press)();
    }
    ASSERT_EQ(dialogs().transcript.size(), 1u);
    EXPECT_EQ(dialogs().transcript[0].kind, QStringLiteral("ok"));
    EXPECT_EQ(dialogs().transcript[0].title, applicationTitle());
    EXPECT_EQ(dialogs().transcript[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(pagePort().requestIndex(), 77);
    EXPECT_TRUE(form->isEnabled());
  }
}

}  // namespace
}  // namespace qlnf::test

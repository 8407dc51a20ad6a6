// The page-window base: the load step builds a window once, whether a show
// or a reply comes first, and the window stands on its own beside the main
// window; the slave and ZigBee pages, which build their controls in that
// step, take a reply that reaches them before they were ever shown.
#include "common/device_state.h"
#include "pages/page_window.h"

#include <QComboBox>
#include <QLineEdit>

#include "link/link_control.h"
#include "pages/page_fixture.h"
#include "pages/slave_page.h"
#include "pages/zigbee_page.h"

namespace qlnf::test {

namespace {

class CountingPage : public PageWindow {
 public:
  CountingPage() : PageWindow(QStringLiteral("页"), kFixedPageFlags) {}
  int loads = 0;
  int closes = 0;

 protected:
  void load() override {
    ++loads;
    new QLineEdit(this);
  }
  void closed() override { ++closes; }
};

}  // namespace

TEST(PageWindowBase, TheLoadStepRunsOnceWhateverComesFirstAndTheWindowStandsAlone) {
  CountingPage page;
  EXPECT_FALSE(page.windowLoaded());
  EXPECT_EQ(page.loads, 0);
  page.loadWindow();  // what a reply does: loaded, hidden
  EXPECT_TRUE(page.windowLoaded());
  EXPECT_FALSE(page.isVisible());
  page.showWindow();
  page.loadWindow();
  EXPECT_EQ(page.loads, 1);
  EXPECT_TRUE(page.isVisible());
  EXPECT_TRUE(page.isWindow());
  EXPECT_EQ(page.parentWidget(), nullptr);
  EXPECT_FALSE(page.testAttribute(Qt::WA_QuitOnClose));
  EXPECT_EQ(page.windowTitle(), QStringLiteral("页"));

  page.close();
  EXPECT_EQ(page.closes, 1);
  EXPECT_FALSE(page.isVisible());
  // A window that stays keeps its controls: the next show builds nothing.
  page.showWindow();
  EXPECT_EQ(page.loads, 1);
  EXPECT_EQ(page.findChildren<QLineEdit*>().size(), 1);
}

class PageNeverShown : public PageLinkTest {};

TEST_F(PageNeverShown, AZigBeeReadReplyFillsThePageHidden) {
  useSerial();
  device.AiMaxIndex = -1;
  entry = makeZigBeePage(*context);
  auto* page = static_cast<ZigBee*>(entry.window.get());
  entry.read();
  tick();
  reply(57, hex("01 03 34 12 00 08 00 04 0A 00 FF 0D 0E 0F 10 11 21 22 23 24 25 26 27 28 01 05 10 00 20 00 30 00 40 00"));
  EXPECT_EQ(status(), QStringLiteral("读取zigbee参数成功"));
  ASSERT_TRUE(page->windowLoaded());
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(page->Text_DNO->text(), QStringLiteral("4660"));
  EXPECT_EQ(page->Combo_Nettype->currentText(), QStringLiteral("链3"));
}

TEST_F(PageNeverShown, ASlaveReadReplyFillsItsRowHiddenAndClosingEmptiesIt) {
  useSerial();
  device.AiMaxIndex = -1;
  device.SysInfo.DeviceTypeCode = 84;  // two rows
  SlavePage made = makeSlavePage(*context);
  entry = made.entry;
  auto* page = static_cast<SlaveInfoForm*>(entry.window.get());
  for (int k = 1; k >= 0; --k) linkControl().pushCommand(32, k);
  made.control->startCheckTimer(5000);
  tick();
  reply(32, encodeSlaveInfoRecord({0, 9, 1, 11, 1000, 3}));
  ASSERT_TRUE(page->windowLoaded());
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(page->txtAddr[0]->text(), QStringLiteral("9"));
  EXPECT_EQ(page->ComboSlave[0]->currentText(), QStringLiteral("RMV3300"));

  page->close();
  EXPECT_TRUE(page->txtAddr[0]->text().isEmpty());
  EXPECT_FALSE(page->txtAddr[0]->isEnabled());
}

}  // namespace qlnf::test

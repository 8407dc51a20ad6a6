// The block pages over the network on the fake platform: a datagram shorter
// than a page's block fills nothing and says so; the SM area's write goes
// out with the 16-byte header of its service.
#include <QLineEdit>
#include <QPushButton>

#include "common/bytes.h"
#include "common/window_registry.h"
#include "e2e/pages/page_windows.h"
#include "e2e/window/network_window_fixture.h"
#include "mainwindow/main_window.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"

namespace qlnf::test {
namespace {

constexpr std::array<uint8_t, 4> kBlockDevice{127, 0, 0, 2};

class BlockPagesNetworkTest : public NetworkWindowTest {
 protected:
  void SetUp() override {
    NetworkWindowTest::SetUp();
    announce(kBlockDevice);
    pick(0);
    timer2().setEnabled(false);
    timer1().setEnabled(true);
  }
  // Runs the top command; the datagram it sent, if any.
  QByteArray runTop() {
    readWrite().sent.clear();
    timer1().fire();
    return readWrite().sent.isEmpty() ? QByteArray() : readWrite().sent.back().data;
  }
  // The device's answer to `request`: its kind with success, its sequence number.
  void answer(const QByteArray& request, const QByteArray& data = {}) {
    QByteArray d(12, '\0');
    put8(d, 0, static_cast<uint8_t>(0x40 | (u8(request, 0) & 0x3F)));
    put16(d, 6, u16(request, 6));
    readWrite().deliver(d + data, address(kBlockDevice), 5000);
  }
  QWidget* page(const char* name) { return pageWindow(name); }
  QString status() const { return form->Text2->text(); }
};

TEST_F(BlockPagesNetworkTest, ShortDatagramsFillNothing) {
  struct Case {
    WindowId entry;
    const char* form;
    const char* box;
    int blockLength;
    const char* text;  // after a whole block
  };
  const Case cases[] = {
      {WindowId::ControlPage, "Form_Ctrl", "txt_fbdCount", 242, "读取控制参数成功"},
      // The SM read has no text of its own: its progress text stays.
      {WindowId::SmAreaPage, "Form_SM", "txt_sm(127)", 512, "正在读取SM区信息"},
      {WindowId::RedundancyPage, "Form_Rongyu", "txt_rongyuAddr(15)", 220, "读取冗余信息成功"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const WindowEntry& entry = form.root().windows()[c.entry];
    entry.read();
    entry.show();
    QByteArray request = runTop();
    ASSERT_FALSE(request.isEmpty());
    answer(request, QByteArray(c.blockLength - 1, '\x01'));
    EXPECT_EQ(status(), QStringLiteral("回复数据不完整，未显示"));
    QLineEdit* box = page(c.form)->findChild<QLineEdit*>(QLatin1String(c.box));
    EXPECT_TRUE(box->text().isEmpty());

    entry.read();
    request = runTop();
    answer(request, QByteArray(c.blockLength, '\x01'));
    EXPECT_EQ(status(), QString::fromUtf8(c.text));
    EXPECT_FALSE(box->text().isEmpty());
  }
}

TEST_F(BlockPagesNetworkTest, SmWriteCarriesTheHeaderOfService107) {
  const WindowEntry& entry = form.root().windows()[WindowId::SmAreaPage];
  entry.show();
  page("Form_SM")->findChild<QPushButton*>(QStringLiteral("bt_Clear"))->click();
  page("Form_SM")->findChild<QLineEdit*>(QStringLiteral("txt_sm(0)"))->setText(QStringLiteral("-1"));
  page("Form_SM")->findChild<QPushButton*>(QStringLiteral("bt_writeSM"))->click();
  const QByteArray request = runTop();
  ASSERT_EQ(request.size(), 528);
  EXPECT_EQ(u8(request, 0), 0x0D);
  EXPECT_EQ(u16(request, 4), 528);
  EXPECT_EQ(u16(request, 10), 107);
  EXPECT_EQ(u16(request, 12), 257);
  EXPECT_EQ(u16(request, 14), 0);
  EXPECT_EQ(request.mid(16, 4), QByteArray(4, '\xFF'));
  EXPECT_EQ(request.mid(20), QByteArray(508, '\0'));
  answer(request);
  EXPECT_EQ(status(), QStringLiteral("写SM区信息成功"));
}

}  // namespace
}  // namespace qlnf::test

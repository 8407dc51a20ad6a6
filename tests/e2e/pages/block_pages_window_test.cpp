// The block pages behind the main window's buttons, over the serial port on
// the fake platform: what their reads show, what their writes send, and
// the replies and writes they refuse.
#include <QPlainTextEdit>

#include "common/bytes.h"
#include "e2e/pages/block_page_fixture.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/main_window.h"

namespace qlnf::test {
namespace {

QByteArray controlBlockFixture() {
  QByteArray b(242, '\0');
  put8(b, 0, 1);
  put8(b, 2, 0x5A);  // the byte no control shows
  for (int k = 0; k < 10; ++k) put8(b, 4 + k, static_cast<uint8_t>(k == 0 ? 0x01 : k == 1 ? 0xAB : k));
  for (int k = 0; k < 8; ++k) put8(b, 16 + k, static_cast<uint8_t>(0xF0 + k));
  put32(b, 24, 12);
  put16(b, 76, 100);  // a V-area segment: shown, written as 0
  put16(b, 184, 0xFFFF);
  put16(b, 206, 5);
  put8(b, 216, 0x21);
  return b;
}

TEST_F(BlockPageTest, APageNotLoadedWritesNothing) {
  // The write commands of pages that were never opened: page defaults never
  // overwrite the device; the command ends by its time-out.
  for (int16_t command : {67, 69, 71, 74, 78}) {
    SCOPED_TRACE(command);
    push({command});
    EXPECT_FALSE(runTop());
    EXPECT_TRUE(waiting());
    timeOut();
    EXPECT_EQ(status(), QStringLiteral("通讯超时"));
  }
}

TEST_F(BlockPageTest, ControlReadShowsTheBlockAndAWriteReturnsWhatNoControlEdits) {
  open(WindowId::ControlPage);
  ASSERT_NE(page("Form_Ctrl"), nullptr);
  EXPECT_TRUE(page("Form_Ctrl")->isVisible());
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten(), serialFrame(75));
  reply(75, controlBlockFixture());
  EXPECT_EQ(status(), QStringLiteral("读取控制参数成功"));

  const auto list = [&](const char* name) {
    return control<QComboBox>("Form_Ctrl", QLatin1String(name))->currentText();
  };
  const auto box = [&](const QString& name) { return control<QLineEdit>("Form_Ctrl", name)->text(); };
  const auto checked = [&](const QString& name) { return control<QCheckBox>("Form_Ctrl", name)->isChecked(); };
  EXPECT_EQ(list("cb_Run"), QStringLiteral("运行"));
  EXPECT_EQ(list("cb_bandWidth"), QStringLiteral("100M"));
  EXPECT_EQ(list("cb_workType"), QStringLiteral("全双工"));
  EXPECT_EQ(box(QStringLiteral("txt_freeze(0)")), QStringLiteral("-1"));
  EXPECT_EQ(box(QStringLiteral("txt_QAQ")), QStringLiteral("F0F1F2F3F4F5F6F7"));
  EXPECT_TRUE(control<QPlainTextEdit>("Form_Ctrl", QStringLiteral("txt_fbdCheck"))->toPlainText().startsWith("01AB"));
  EXPECT_EQ(box(QStringLiteral("txt_VKeepAddr(0)")), QStringLiteral("100"));
  EXPECT_TRUE(checked(QStringLiteral("ck_ai(0)")));
  EXPECT_TRUE(checked(QStringLiteral("ck_aq(1)")));
  for (const char* off : {"ck_aq(0)", "ck_di(0)", "ck_dq(0)", "ck_ai(1)", "ck_di(1)", "ck_dq(1)"})
    EXPECT_FALSE(checked(QLatin1String(off))) << off;

  // "自适应" with "全双工" goes out as 6; the mask box's text is not read; byte 2,
  // check code and mask go back as read; the V area as zeros.
  control<QComboBox>("Form_Ctrl", QStringLiteral("cb_bandWidth"))->setCurrentIndex(2);
  control<QLineEdit>("Form_Ctrl", QStringLiteral("txt_QAQ"))->setText(QStringLiteral("0"));
  control<QPushButton>("Form_Ctrl", QStringLiteral("bt_writeCtrl"))->click();
  ASSERT_TRUE(runTop());
  const QByteArray frame = lastWritten();
  ASSERT_EQ(frame.size(), 249);
  EXPECT_EQ(u8(frame, 2), 76);
  QByteArray expected = controlBlockFixture();
  put16(expected, 76, 0);
  put16(expected, 206, 6);
  EXPECT_EQ(frame.mid(3, 242).toHex(' '), expected.toHex(' '));
  EXPECT_EQ(port->receiveThreshold(), 7);
}

TEST_F(BlockPageTest, ControlListsWithoutTheValueKeepTheirEntryAndSaySo) {
  open(WindowId::ControlPage);
  runTop();
  QByteArray b = controlBlockFixture();
  put8(b, 0, 2);       // run flag without entry
  put16(b, 206, 7);    // bandwidth 3, full duplex
  put8(b, 205, 2);     // "写入前判断相同"
  reply(75, b);
  EXPECT_EQ(status(), QStringLiteral("回复数据含无法显示的值"));
  EXPECT_EQ(control<QComboBox>("Form_Ctrl", QStringLiteral("cb_Run"))->currentText(), QStringLiteral("停止"));
  EXPECT_EQ(control<QComboBox>("Form_Ctrl", QStringLiteral("cb_bandWidth"))->currentText(), QStringLiteral("10M"));
  EXPECT_EQ(control<QComboBox>("Form_Ctrl", QStringLiteral("cb_workType"))->currentText(), QStringLiteral("全双工"));
  EXPECT_EQ(control<QComboBox>("Form_Ctrl", QStringLiteral("cb_writeFBD"))->currentText(),
            QStringLiteral("写入前判断相同"));
}

TEST_F(BlockPageTest, ControlFailingBoxesSendNothingAndClosingKeepsTheReadCodes) {
  open(WindowId::ControlPage);
  // The opening read goes unanswered (while it is pending the write is not
  // queued at all). Before any read the instruction count is empty: the
  // click's checks refuse it, and nothing is queued.
  ASSERT_TRUE(runTop());
  timeOut();
  const int16_t top = pagePort().commandStackTop();
  control<QPushButton>("Form_Ctrl", QStringLiteral("bt_writeCtrl"))->click();
  EXPECT_EQ(pagePort().commandStackTop(), top);
  push({66});
  runTop();
  reply(75, controlBlockFixture());
  for (const char* name : {"txt_resendFreshTime", "txt_delayTime"}) {
    QLineEdit* edit = control<QLineEdit>("Form_Ctrl", QLatin1String(name));
    const QString was = edit->text();
    edit->setText(QString::fromUtf8(name == QByteArray("txt_delayTime") ? "40000" : "256"));
    push({67});
    EXPECT_FALSE(runTop()) << name;
    timeOut();
    edit->setText(was);
  }

  // Closed, the page forgets its controls but not the codes of the read: a
  // write command finds no page and sends nothing; reopened and filled by a
  // read reply of another block, the codes still come from the last read.
  page("Form_Ctrl")->close();
  EXPECT_EQ(page("Form_Ctrl"), nullptr);
  push({67});
  EXPECT_FALSE(runTop());
  timeOut();
  push({66});
  runTop();
  QByteArray other = controlBlockFixture();
  reply(75, other);
  EXPECT_NE(page("Form_Ctrl"), nullptr);
  EXPECT_FALSE(page("Form_Ctrl")->isVisible());  // a reply loads the page hidden
  push({67});
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten().mid(3, 24), other.left(24).replace(3, 1, QByteArray(1, '\0')));
}

TEST_F(BlockPageTest, SmLongReplyIsCrcCheckedAndClearWritesZeros) {
  open(WindowId::SmAreaPage);
  ASSERT_TRUE(runTop());
  QByteArray values(512, '\0');
  put32(values, 0, 0xFFFFFFFF);
  put32(values, 4, 77);
  QByteArray corrupt = serialFrame(73, values);
  corrupt[515] = static_cast<char>(corrupt[515] ^ 1);
  port->deliver(corrupt);
  EXPECT_EQ(status(), QStringLiteral("CRC 校验错误"));
  EXPECT_EQ(control<QLineEdit>("Form_SM", QStringLiteral("txt_sm(0)"))->text(), QString());

  push({68});
  runTop();
  reply(73, values);
  EXPECT_EQ(status(), QStringLiteral("读取SM区数据成功"));
  EXPECT_EQ(control<QLineEdit>("Form_SM", QStringLiteral("txt_sm(0)"))->text(), QStringLiteral("-1"));
  EXPECT_EQ(control<QLineEdit>("Form_SM", QStringLiteral("txt_sm(1)"))->text(), QStringLiteral("77"));
  push({69});
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten(), serialFrame(74, values));
  reply(74);
  EXPECT_EQ(status(), QStringLiteral("写入SM区数据成功"));

  control<QPushButton>("Form_SM", QStringLiteral("bt_Clear"))->click();
  push({69});
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten(), serialFrame(74, QByteArray(512, '\0')));
}

TEST_F(BlockPageTest, ForwardingCountZeroSerialEntryAndNegativePort) {
  open(WindowId::ForwardingPage);
  // Right after loading no count is chosen: the write sends nothing.
  push({71});
  EXPECT_FALSE(runTop());
  timeOut();

  QByteArray table(488, '\0');
  put16(table, 0, 1);
  putBytes(table, 8, QByteArray::fromHex("05 02 00 00 09 01 02 03 40 9C 00 00 01 00 00 00 C0 A8 00 07 F6 01 00 00"));
  push({70});
  runTop();
  reply(68, table);
  EXPECT_EQ(status(), QStringLiteral("读取转发参数成功"));
  const auto box = [&](const char* name) { return control<QLineEdit>("Form_Resend", QLatin1String(name)); };
  EXPECT_EQ(box("txt_serialS(0)")->text(), QStringLiteral("9"));
  EXPECT_EQ(box("txt_ipS0(0)")->text(), QStringLiteral("9"));
  EXPECT_TRUE(box("txt_serialS(0)")->isVisibleTo(page("Form_Resend")));
  EXPECT_FALSE(box("txt_ipS0(0)")->isVisibleTo(page("Form_Resend")));
  EXPECT_FALSE(box("txt_portS(0)")->isEnabled());
  EXPECT_EQ(box("txt_portS(0)")->text(), QStringLiteral("-25536"));
  EXPECT_EQ(box("txt_ipD0(0)")->text(), QStringLiteral("192"));

  // The serial address supplies the first address byte; -25536 goes back as 40000.
  box("txt_serialS(0)")->setText(QStringLiteral("11"));
  push({71});
  ASSERT_TRUE(runTop());
  QByteArray expected = table.left(32);
  put8(expected, 12, 11);
  EXPECT_EQ(lastWritten(), serialFrame(69, expected));
  EXPECT_EQ(lastWritten().size(), 24 + 15);

  box("txt_portS(0)")->setText(QStringLiteral("40000"));
  push({71});
  EXPECT_FALSE(runTop());
  timeOut();

  control<QComboBox>("Form_Resend", QStringLiteral("cb_resendCount"))->setCurrentIndex(0);
  push({71});
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten().size(), 15);
}

TEST_F(BlockPageTest, SlaveMapTakesOnly0To65535) {
  open(WindowId::ForwardingPage);
  runTop();
  reply(68, QByteArray(488, '\0'));
  control<QPushButton>("Form_Resend", QStringLiteral("bt_resendSlave"))->click();
  ASSERT_NE(page("Form_Resend_Slave"), nullptr);
  EXPECT_EQ(pagePort().commandAt(pagePort().commandStackTop()), 77);
  ASSERT_TRUE(runTop());
  QByteArray map(64, '\0');
  put16(map, 0, 65535);
  put16(map, 2, 3);
  reply(66, map);
  EXPECT_EQ(status(), QStringLiteral("读取从设备转发参数成功"));
  QLineEdit* start = control<QLineEdit>("Form_Resend_Slave", QStringLiteral("txt_start(0)"));
  EXPECT_EQ(start->text(), QStringLiteral("65535"));
  push({78});
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten(), serialFrame(67, map));
  reply(67);
  EXPECT_EQ(status(), QStringLiteral("写从设备转发参数成功"));
  for (const char* refused : {"70000", "-1", ""}) {
    start->setText(QString::fromUtf8(refused));
    push({78});
    EXPECT_FALSE(runTop()) << refused;
    timeOut();
  }
  // The main window's unload closes the map with the forwarding page.
  form.root().windows()[WindowId::ForwardingPage].unload();
  EXPECT_EQ(page("Form_Resend"), nullptr);
  EXPECT_EQ(page("Form_Resend_Slave"), nullptr);
}

TEST_F(BlockPageTest, RedundancyDefaultsFlagsAndMacs) {
  open(WindowId::RedundancyPage);
  runTop();
  timeOut();  // no reply: the page stays as loaded
  // Written as loaded: every area unchecked, so both masks full.
  push({74});
  ASSERT_TRUE(runTop());
  QByteArray loaded(220, '\0');
  put32(loaded, 4, 0x007FFFFF);
  put32(loaded, 8, 0x0001FFFF);
  EXPECT_EQ(lastWritten(), serialFrame(71, loaded));
  reply(71);
  EXPECT_EQ(status(), QStringLiteral("写入冗余信息成功"));

  QByteArray b(220, '\0');
  put8(b, 0, 2);
  put32(b, 4, 0x00000001);
  put8(b, 16 + 12 * 3, 0x0B);
  put16(b, 16 + 12 * 3 + 2, 0xFFFF);
  put8(b, 209, 0x0A);
  push({73});
  runTop();
  reply(70, b);
  EXPECT_EQ(status(), QStringLiteral("读取冗余信息成功"));
  const auto list = [&](const QString& name) { return control<QComboBox>("Form_Rongyu", name)->currentText(); };
  EXPECT_EQ(list(QStringLiteral("cb_enabled(3)")), QStringLiteral("使能"));
  EXPECT_EQ(list(QStringLiteral("cb_aliveS(3)")), QStringLiteral("使能"));
  EXPECT_EQ(list(QStringLiteral("cb_aliveZ(3)")), QStringLiteral("不使能"));
  EXPECT_EQ(list(QStringLiteral("cb_deadS(3)")), QStringLiteral("串行网络冗余"));
  EXPECT_EQ(control<QCheckBox>("Form_Rongyu", QStringLiteral("ck_rongyu"))->checkState(), Qt::PartiallyChecked);
  EXPECT_FALSE(control<QCheckBox>("Form_Rongyu", QStringLiteral("ch_keepArea0(0)"))->isChecked());
  EXPECT_TRUE(control<QCheckBox>("Form_Rongyu", QStringLiteral("ch_keepArea0(1)"))->isChecked());
  EXPECT_EQ(control<QLineEdit>("Form_Rongyu", QStringLiteral("txt_maxError(3)"))->text(), QStringLiteral("-1"));
  EXPECT_EQ(control<QLineEdit>("Form_Rongyu", QStringLiteral("cb_MAC(1)"))->text(), QStringLiteral("A"));

  QByteArray expected = b;
  put32(expected, 8, 0);  // every second-mask area checked by the read
  control<QLineEdit>("Form_Rongyu", QStringLiteral("cb_MAC(1)"))->setText(QStringLiteral("0a"));
  push({74});
  ASSERT_TRUE(runTop());
  EXPECT_EQ(lastWritten(), serialFrame(71, expected));
  reply(71);

  control<QLineEdit>("Form_Rongyu", QStringLiteral("cb_MACb(5)"))->setText(QStringLiteral("100"));
  push({74});
  EXPECT_FALSE(runTop());
  timeOut();

  // A start value no box takes: the status says so.
  put8(b, 0, 3);
  push({73});
  runTop();
  reply(70, b);
  EXPECT_EQ(status(), QStringLiteral("回复数据含无法显示的值"));
}

}  // namespace
}  // namespace qlnf::test

// The control page writes back the check code, the output mask and byte 2 of
// its last read unchanged: the device's own, never edited on the page. They
// are the device's they came from. Device A's control block comes refused (a
// bandwidth its list has no entry for: the page shows the rest, the codes
// with it, but never counts A as shown), "通信停止", device B behind the port,
// "通信开始"; B leaves the page's read unanswered, so the page shows no block
// of B and its write goes as on a page never read. The operator types every
// box and writes: B must get byte for byte what a fresh program that only
// ever saw B sends with the same clicks and typing. Two fresh programs on
// the fake platform, each device answering from its simulated model.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

#include "common/bytes.h"
#include "common/window_registry.h"
#include "e2e/panels/device_change_serial_fixture.h"
#include "link/serial_frame.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window.h"
#include "pages/block_page_window.h"
#include "sim/device_model.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"

namespace qlnf::test {
namespace {

constexpr uint8_t kControlRead = 75;
constexpr uint8_t kControlWrite = 76;

// A control block with its own byte 2, check code and output mask, and a
// bandwidth of 3 (link word 7), which the bandwidth list cannot show.
QByteArray refusedControlBlockOfA() {
  QByteArray b(242, '\0');
  put8(b, 2, 0xA2);
  for (int k = 0; k < 10; ++k) put8(b, 4 + k, static_cast<uint8_t>(0xA1 + k));
  for (int k = 0; k < 8; ++k) put8(b, 16 + k, 0xAA);
  put32(b, 24, 12);
  put16(b, 206, 7);
  return b;
}

QWidget& controlWindow(SerialChangeWindow& program) {
  return static_cast<BlockPageWindow*>(program.root().windows()[WindowId::ControlPage].window.get())->window();
}

// The main window's "控制": the page's read, then the page shown.
void openControlPage(SerialChangeWindow& program) {
  const WindowEntry& entry = program.root().windows()[WindowId::ControlPage];
  entry.read();
  entry.show();
}

// What B receives of the control page's write in a fresh program: B
// connected (after A, whose control block the page refused, when `a` is
// given), the page opened and its read left unanswered by B, every box the
// operator can type in typed, "写入".
QList<QByteArray> controlWritesToB(sim::DeviceModel* a) {
  SerialChangeWindow program;
  if (a) {
    EXPECT_TRUE(program.start(*a));
    openControlPage(program);
    EXPECT_TRUE(program.runStack(*a));
    // The refused block filled the page up to its codes.
    const auto* check = controlWindow(program).findChild<QPlainTextEdit*>(QStringLiteral("txt_fbdCheck"));
    EXPECT_TRUE(check && check->toPlainText().startsWith(QStringLiteral("A1A2A3")));
    EXPECT_EQ(program.f().Text2->text(), replyUnshownText());
    program.f().cmdStop_Click();
  }
  sim::DeviceModel b;
  b.setSerialHandler(kControlRead, [](sim::DeviceModel&, const QByteArray&) { return std::optional<QByteArray>(); });
  EXPECT_TRUE(program.start(b));
  const qsizetype started = program.port->written.size();
  openControlPage(program);
  EXPECT_TRUE(program.runStack(b));  // B's silence ended by the reply time-out

  QWidget& page = controlWindow(program);
  int k = 0;
  for (QLineEdit* box : page.findChildren<QLineEdit*>())
    if (box->isEnabled()) box->setText(QString::number(10 + k++));
  EXPECT_GT(k, 40);
  page.findChild<QPushButton*>(QStringLiteral("bt_writeCtrl"))->click();
  EXPECT_TRUE(program.runStack(b));
  EXPECT_EQ(program.dialogs().texts(), QStringList());

  QList<QByteArray> writes;
  for (const QByteArray& frame : program.port->written.mid(started))
    if (frame.size() > 2 && static_cast<uint8_t>(frame[2]) == kControlWrite) writes << serialPayload(frame);
  return writes;
}

TEST(ControlPageKeptCodes, GoWithTheDeviceTheyCameFromWhenItsBlockWasRefused) {
  sim::DeviceModel a;
  a.serialStore[kControlRead] = refusedControlBlockOfA();
  const QList<QByteArray> afterA = controlWritesToB(&a);
  const QList<QByteArray> onlyB = controlWritesToB(nullptr);
  ASSERT_EQ(onlyB.size(), 1);
  EXPECT_EQ(afterA, onlyB);
}

}  // namespace
}  // namespace qlnf::test

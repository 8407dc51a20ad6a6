// The MAC address (built automatically or typed) and the gateway write.
#include <QRadioButton>

#include "common/device_state.h"
#include "e2e/panels/panel_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/mac_gateway_panel.h"
#include "support/fake_dialogs.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Fixture for the MAC and gateway panel on the real main window; its helpers set up the panel in
// automatic or typed mode before a click.
class MacGateway : public PanelTest {
 public:
  MacGatewayPanel& panel() { return form.root().macGatewayPanel(); }
  // Gathers the six MAC boxes in order, so a case can compare them joined with spaces or box by
  // box.
  QStringList mac() {
    QStringList boxes;
    for (QLineEdit* box : form->txt_MAC) boxes << box->text();
    return boxes;
  }
  // Automatic mode uses radio button 1. The model's byte text "E3" is what the second box shows in
  // every automatic case.
  void automatic(const QDate& date, const QString& series) {
    form->ophandornot[1]->setChecked(true);
    form->datePicker->setDate(date);
    form->txtSeries->setText(series);
    device.ModelMacByteText = QStringLiteral("E3");
  }
  // Typed mode uses radio button 0 and fills all six boxes, so `boxes` needs at least six entries.
  void manual(const QStringList& boxes) {
    form->ophandornot[0]->setChecked(true);
    for (int k = 0; k < 6; ++k) form->txt_MAC[k]->setText(boxes[k]);
  }
};

TEST_F(MacGateway, AutomaticAddressFromModelDateAndSeries) {
  struct Case {
    QDate date;
    const char* series;
    const char* address;
  };
  // For 2024-05-15 with series 1234 (0x4D2), the year gives 18, the 4 joins month 5 as 45, day 15
  // is F and D2 ends the address. Boxes show hex without a leading zero. An empty or non-numeric
  // series counts as 0.
  const Case cases[] = {
      {QDate(2024, 5, 15), "1234", "00 E3 18 45 F D2"},
      {QDate(2023, 12, 31), "9999", "00 E3 17 7C 5F F"},
      {QDate(2024, 12, 31), "200", "00 E3 18 C 1F C8"},
      {QDate(2024, 5, 15), "255", "00 E3 18 5 F FF"},
      {QDate(2024, 5, 15), "256", "00 E3 18 15 F 0"},
      {QDate(2024, 5, 15), "", "00 E3 18 5 F 0"},
      {QDate(2024, 5, 15), "abc", "00 E3 18 5 F 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series);
    // Each case starts from an empty stack, so runOrder and runArguments show only this click's
    // write, 36 with argument 0.
    clearStack();
    operations().setRequestIndex(7);
    automatic(c.date, QString::fromLatin1(c.series));
    panel().bt_MAC_Click();
    EXPECT_EQ(mac().join(u' '), QString::fromLatin1(c.address));
    EXPECT_EQ(runOrder(), QList<int>{36});
    EXPECT_EQ(runArguments(), QList<std::optional<int32_t>>{0});
  }
  // The same click over the network queues 26 instead.
  useNetwork();
  clearStack();
  panel().bt_MAC_Click();
  EXPECT_EQ(runOrder(), QList<int>{26});
  EXPECT_TRUE(dialogs().transcript.empty());
}

// "300ab" is not a number as a whole, yet the first five boxes are still rewritten. The sixth
// keeps "old", nothing is queued and the handler logs once.
TEST_F(MacGateway, ASeriesThatIsNoNumberAsAWholeEndsTheHandlerWithTheFirstBytesWritten) {
  automatic(QDate(2024, 5, 15), QStringLiteral("300ab"));
  for (QLineEdit* box : form->txt_MAC) box->setText(QStringLiteral("old"));
  panel().bt_MAC_Click();
  EXPECT_EQ(mac(), (QStringList{"00", "E3", "18", "5", "F", "old"}));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(logCount(QStringLiteral("bt_MAC_Click(Form1)")), 1);
}

TEST_F(MacGateway, TypedBoxesThatAreNoByteAreRefusedWithTheFocusOnThem) {
  struct Case {
    QStringList boxes;
    int refused;  // -1: written
  };
  // The refused index is the first bad box. An empty box, lowercase "d2" and "0FF" all pass.
  const Case cases[] = {
      {{"00", "E3", "1G", "45", "F", "D2"}, 2},
      {{"G", "E3", "18", "45", "F", "D2"}, 0},
      {{"00", "E3", "18", "45", "100", "D2"}, 4},
      {{"00", "E3", "", "45", "F", "d2"}, -1},
      {{"00", "E3", "18", "45", "F", "0FF"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes.join(u' ').toStdString());
    clearStack();
    dialogs().transcript.clear();
    manual(c.boxes);
    panel().bt_MAC_Click();
    if (c.refused < 0) {
      EXPECT_TRUE(dialogs().transcript.empty());
      EXPECT_EQ(runOrder(), QList<int>{36});
      continue;
    }
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral(" %1号地址书写错误").arg(c.refused)});
    // The refused box's whole text is selected, and the boxes keep what was typed.
    EXPECT_EQ(form->txt_MAC[c.refused]->selectedText(), c.boxes[c.refused]);
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(mac(), c.boxes);
  }
}

// With every box a byte, write 76 is queued under either transport.
TEST_F(MacGateway, GatewayWriteInEitherTransportAfterItsBoxesAreBytes) {
  for (QLineEdit* box : form->txtGate) box->setText(QStringLiteral("192"));
  for (QLineEdit* box : form->txtSubNet) box->setText(QStringLiteral("255"));
  panel().bt_NetGate_Click();
  useNetwork();
  panel().bt_NetGate_Click();
  EXPECT_EQ(runOrder(), (QList<int>{76, 76}));
  EXPECT_TRUE(dialogs().transcript.empty());

  struct Case {
    QLineEdit* box;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {form->txtGate[1], "256", " 1号网关地址书写错误"},
      {form->txtGate[0], "", " 0号网关地址书写错误"},
      {form->txtSubNet[2], "x", " 2号子网掩码书写错误"},
      {form->txtSubNet[3], "-1", " 3号子网掩码书写错误"},
  };
  // Each case breaks one box and then restores it, so the next case has exactly one bad box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    clearStack();
    dialogs().transcript.clear();
    const QString before = c.box->text();
    c.box->setText(QString::fromLatin1(c.text));
    panel().bt_NetGate_Click();
    EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    c.box->setText(before);
  }
}

}  // namespace
}  // namespace qlnf::test

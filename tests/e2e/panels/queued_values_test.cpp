// What a queued command sends is what its click asked for: a later click
// does not change it, whatever is queued or runs in between (the argument
// travels with the command). The self calibration's mode is the one shared
// setting still read when its command runs. A DO click while a reply is
// awaited lets nothing out before that reply or its time-out.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "commands/aq_outputs.h"
#include "common/device_state.h"
#include "common/window_registry.h"
#include "e2e/panels/panel_fixture.h"
#include "link/link_control.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/main_window.h"
#include "pages/conditioning_board.h"
#include "panels/aq_output_panel.h"
#include "panels/device_test_panel.h"
#include "panels/io_test_panel.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"

namespace qlnf::test {
namespace {

class QueuedValues : public PanelTest {
 public:
  IoTestPanel& io() { return form.root().ioTestPanel(); }
  DeviceTestPanel& tests() { return form.root().deviceTestPanel(); }
  AqOutputPanel& aq() { return form.root().aqOutputPanel(); }
  ConditioningBoard& board() {
    return *std::static_pointer_cast<ConditioningBoard>(form.root().windows()[WindowId::ConditioningBoard].window);
  }

  // Runs the top command and ends its wait by the time-out; returns the
  // frame it wrote (empty when none).
  QByteArray runTop() {
    const qsizetype before = port->written.size();
    tick();
    const QByteArray frame = port->written.size() > before ? port->written.back() : QByteArray();
    if (waiting()) timeOut();
    return frame;
  }
  static int codeOf(const QByteArray& frame) { return frame.size() > 2 ? static_cast<uint8_t>(frame[2]) : -1; }

  // Two AQ channels, voltage and current, whose zero and full-scale boxes
  // all convert.
  void aqDevice() {
    connectDevice(53, 3);
    form->ComboType2[0]->setCurrentIndex(0);
    form->ComboType2[1]->setCurrentIndex(1);
    form->txt_AQV[0]->setText(QStringLiteral("1"));
    form->txt_AQV[8]->setText(QStringLiteral("10"));
    form->txt_AQM[1]->setText(QStringLiteral("4"));
    form->txt_AQM[9]->setText(QStringLiteral("20"));
  }
  // The board's item `item` calibrating: started, its start answered.
  void boardCalibrating(int item) {
    device.SysInfo.DeviceTypeCode = 23;
    board().show();
    clearStack();  // its standards read is not asked here
    board().form()->btCmd[item]->click();
    tick();
    reply(81, QByteArray(1, static_cast<char>(item + 1)));
  }
  // The board's window open with standard pairs 1 and 2 filled in.
  void boardStandards() {
    device.SysInfo.DeviceTypeCode = 23;
    board().show();
    for (int box = 2; box < 6; ++box) board().form()->txtBD[box]->setText(QString::number(box));
  }
};

// Each case's clicks queue commands before the sequencer runs any; then the
// queue runs down (the board's poll pushing what it holds back). What went
// out, in order: the function code and the byte after it (the mode, switch
// or item), the board's running-value reads left out.
TEST_F(QueuedValues, EachQueuedClickSendsWhatItWasClickedWith) {
  struct Case {
    const char* name;
    std::function<void(QueuedValues&)> arrange;
    std::function<void(QueuedValues&)> clicks;
    QList<QByteArray> sent;
  };
  const Case cases[] = {
      {"lamp board started, then stopped", {},
       [](QueuedValues& t) {
         t.io().cmdCheckLight_Click();
         t.io().cmdStopCheck_Click();
       },
       {QByteArray("\x2c\x00", 2), QByteArray("\x2c\x01", 2)}},
      {"lamp board started, then the RAM test", {},
       [](QueuedValues& t) {
         t.io().cmdCheckLight_Click();
         t.tests().bt_CheckRAM_Click();
       },
       {QByteArray("\x28", 1), QByteArray("\x2c\x01", 2)}},
      {"self-gain, then self-offset: the mode as the command finds it", {},
       [](QueuedValues& t) {
         t.tests().CmdGainE_Click();
         t.tests().CmdGainD_Click();
       },
       {QByteArray("\x0b\x01", 2), QByteArray("\x0b\x01", 2)}},
      {"\"输出零点\", then \"写满度\"", &QueuedValues::aqDevice,
       [](QueuedValues& t) {
         t.aq().bt_WriteOrOut_Click(0);
         t.aq().bt_WriteOrOut_Click(3);
       },
       {QByteArray("\x22\x03", 2), QByteArray("\x22\x00", 2)}},
      {"\"写满度\", then \"输出零点\"", &QueuedValues::aqDevice,
       [](QueuedValues& t) {
         t.aq().bt_WriteOrOut_Click(3);
         t.aq().bt_WriteOrOut_Click(0);
       },
       {QByteArray("\x22\x00", 2), QByteArray("\x22\x03", 2)}},
      // The read waits beneath the pair: its reply would refill the boxes
      // the pair is built from.
      {"a download's zero/full pair, then \"读零满\"", &QueuedValues::aqDevice,
       [](QueuedValues& t) {
         // As "导入并下载" queues the pair.
         t.linkControl().pushCommand(kAqZeroFullWrite, kAqPairFullScale);
         t.linkControl().pushCommand(kAqZeroFullWrite, kAqPairZero);
         t.aq().bt_ReadAQZeroFull_Click();
       },
       {QByteArray("\x22\x02", 2), QByteArray("\x22\x03", 2), QByteArray("\x23", 1)}},
      {"board: item 2 stopped, item 9 started", [](QueuedValues& t) { t.boardCalibrating(2); },
       [](QueuedValues& t) {
         t.board().form()->btCmd[2]->click();
         t.board().form()->btCmd[9]->click();
       },
       {QByteArray("\x53\x03", 2), QByteArray("\x51\x0a", 2)}},
      {"board: item 4 started and stopped before its start went out", [](QueuedValues& t) { t.boardCalibrating(2); },
       [](QueuedValues& t) {
         t.board().form()->btCmd[2]->click();
         t.linkControl().emptyCommandStack();  // item 2's stop went out already
         t.board().form()->btCmd[4]->click();
         t.board().form()->btCmd[4]->click();
       },
       {QByteArray("\x51\x05", 2), QByteArray("\x53\x05", 2)}},
      {"board: item 4 started and stopped, then item 6, before item 4's start went out",
       [](QueuedValues& t) { t.boardCalibrating(2); },
       [](QueuedValues& t) {
         t.board().form()->btCmd[2]->click();
         t.linkControl().emptyCommandStack();
         for (const int item : {4, 4, 6, 6}) t.board().form()->btCmd[item]->click();
       },
       {QByteArray("\x51\x05", 2), QByteArray("\x53\x05", 2)}},
      {"board: standard pair 1, then pair 2 (the last pushed runs first)", &QueuedValues::boardStandards,
       [](QueuedValues& t) {
         t.board().form()->btWriteBD[1]->click();
         t.board().form()->btWriteBD[2]->click();
       },
       {QByteArray("\x57\x03", 2), QByteArray("\x57\x02", 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.arrange) c.arrange(*this);
    clearStack();
    operations().setRequestIndex(77);
    c.clicks(*this);
    QList<QByteArray> sent;
    for (int k = 0; k < 12 && (pagePort().commandStackTop() > 0 || board().Timer1().isEnabled()); ++k) {
      if (pagePort().commandStackTop() == 0) {
        static_cast<FakeTimer&>(board().Timer1()).fire();
        continue;
      }
      const QByteArray frame = runTop();
      if (frame.isEmpty() || codeOf(frame) == 82) continue;
      sent << QByteArray(1, static_cast<char>(codeOf(frame))) + serialPayload(frame).left(1);
    }
    EXPECT_EQ(sent, c.sent);
    board().unload();
  }
}

TEST_F(QueuedValues, ADoClickWhileAReplyIsAwaitedLetsNothingOutBeforeIt) {
  form->ComdIO[2]->setEnabled(true);
  io().cmdCheckLight_Click();
  tick();
  ASSERT_EQ(codeOf(lastWritten()), 44);
  ASSERT_TRUE(waiting());
  const qsizetype sentBefore = port->written.size();

  form->ComdIO[2]->click();
  EXPECT_TRUE(waiting());
  EXPECT_EQ(runOrder(), (QList<int>{14}));
  EXPECT_EQ(port->written.size(), sentBefore);

  // The lamp-board reply ends the wait; the DO write follows on the next tick.
  reply(44, QByteArray(1, '\x01'));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(port->written.size(), sentBefore);
  tick();
  ASSERT_EQ(codeOf(lastWritten()), 14);
  EXPECT_EQ(serialPayload(lastWritten()), QByteArray("\x04\0\0\0\0\0", 6));
}

}  // namespace
}  // namespace qlnf::test

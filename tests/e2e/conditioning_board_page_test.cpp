// The conditioning-board page on the fake platform, opened through the main
// window's registry as its "电力监控" button opens it, with every tick, poll
// and reply driven by hand: which box a reply reaches, what the polls queue
// while the device is silent, when a write goes out, and the exports.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/bytes.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "common/window_registry.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "pages/conditioning_board.h"
#include "pages/conditioning_board_records.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

class BoardPage : public SerialWindowTest {
 public:
  void SetUp() override {
    SerialWindowTest::SetUp();
    device.SysInfo.DeviceTypeCode = 23;
    page = std::static_pointer_cast<ConditioningBoard>(entry().window).get();
    ASSERT_TRUE(page);
    platform.fakeDialogs().transcript.clear();
  }

  const WindowEntry& entry() { return form.root().windows()[WindowId::ConditioningBoard]; }

  // Opens the page; its load step's standards read is answered.
  Form_ELAdjust& open() {
    entry().show();
    EXPECT_TRUE(page->form());
    if (linkControl().commandQueued(88)) {
      tick();
      EXPECT_EQ(sentCode(), 88);
      replyOfLength(88, 127);
    }
    return *page->form();
  }

  int sentCode() const { return port->written.isEmpty() ? -1 : static_cast<uint8_t>(lastWritten().at(2)); }
  QByteArray sentPayload() const { return lastWritten().mid(3, lastWritten().size() - 7); }

  // How often `command` stands on the stack above the poll.
  int queued(int16_t command) {
    int n = 0;
    for (int s = 1; s <= pagePort().commandStackTop(); ++s) n += pagePort().commandAt(s) == command;
    return n;
  }

  FakeTimer& calibrationPoll() { return static_cast<FakeTimer&>(page->Timer1()); }
  FakeTimer& watchPoll() { return static_cast<FakeTimer&>(page->Timer2()); }
  // The message boxes shown, in order (the save dialogs left out).
  QStringList boxes() {
    QStringList texts;
    for (const FakeDialogs::Shown& shown : platform.fakeDialogs().transcript)
      if (shown.kind != QStringLiteral("save")) texts << shown.text;
    return texts;
  }

  ConditioningBoard* page = nullptr;  // owned by the registry
};

TEST_F(BoardPage, ItemFiveIsStartedShowsItsRunningValueAndStopsWithItsIndex) {
  Form_ELAdjust& f = open();
  f.btCmd[5]->click();
  EXPECT_EQ(f.btCmd[5]->text(), QStringLiteral("停并写"));
  EXPECT_FALSE(f.btCmd[4]->isEnabled());
  tick();
  EXPECT_EQ(sentCode(), 81);
  EXPECT_EQ(sentPayload(), QByteArray(1, 6));
  reply(81, QByteArray(1, 6));
  EXPECT_EQ(status(), QStringLiteral("启动调理板校准成功"));

  calibrationPoll().fire();
  tick();
  EXPECT_EQ(sentCode(), 82);
  reply(82, QByteArray("\x34\x12\x7F\0\0\0", 6));
  EXPECT_EQ(f.txtAdjust[5]->text(), QStringLiteral("4660"));
  EXPECT_EQ(status(), QStringLiteral("读取调理板校准值成功"));

  f.btCmd[5]->click();
  EXPECT_FALSE(calibrationPoll().isEnabled());
  tick();
  EXPECT_EQ(sentCode(), 83);
  EXPECT_EQ(sentPayload(), QByteArray(1, 6));
}

TEST_F(BoardPage, ARunningValueReachesOnlyTheCalibrationItsRequestWentOutIn) {
  Form_ELAdjust& f = open();
  f.btCmd[31]->click();
  tick();
  reply(81, QByteArray(1, 32));
  calibrationPoll().fire();
  tick();
  ASSERT_EQ(sentCode(), 82);
  // Stopped while the read is out: its late reply is dropped.
  f.btCmd[31]->click();
  reply(82, QByteArray("\x34\x12\x7F\0\0\0", 6));
  EXPECT_EQ(f.txtAdjust[31]->text(), QString());

  // Another item started while the read of the one before is out: its
  // value does not land in the new item's box.
  tick();
  reply(83, QByteArray(1, 32));
  f.btCmd[31]->click();
  tick();
  reply(81, QByteArray(1, 32));
  calibrationPoll().fire();
  tick();
  ASSERT_EQ(sentCode(), 82);
  f.btCmd[31]->click();
  f.btCmd[7]->click();
  reply(82, QByteArray("\x34\x12\x7F\0\0\0", 6));
  EXPECT_EQ(f.txtAdjust[7]->text(), QString());
  EXPECT_EQ(f.txtAdjust[31]->text(), QString());

  // A read that goes out once item 7 runs is shown there.
  tick();  // the stop of item 31 first
  reply(83, QByteArray(1, 32));
  calibrationPoll().fire();
  tick();  // then the start of item 7
  reply(81, QByteArray(1, 8));
  calibrationPoll().fire();
  tick();
  ASSERT_EQ(sentCode(), 82);
  reply(82, QByteArray("\x10\x00\x00\0\0\0", 6));
  EXPECT_EQ(f.txtAdjust[7]->text(), QStringLiteral("16"));
}

// The board calibrates one item at a time and stores an item only on its
// stop: a stop and the next start clicked before the sequencer runs either
// go out in the order clicked, each with the item of its own click.
TEST_F(BoardPage, AStopAndTheNextStartGoOutInTheirOrderWithTheirOwnItems) {
  struct Case {
    const char* what;
    bool stopSentFirst;  // the stop already went out before the start click
  };
  for (const Case& c : {Case{"both queued", false}, Case{"stop awaiting its reply", true}}) {
    SCOPED_TRACE(c.what);
    Form_ELAdjust& f = open();
    f.btCmd[2]->click();
    tick();
    ASSERT_EQ(sentPayload(), QByteArray(1, 3));
    reply(81, QByteArray(1, 3));

    port->written.clear();
    f.btCmd[2]->click();  // "停并写"
    if (c.stopSentFirst) tick();
    f.btCmd[9]->click();  // "启动"
    EXPECT_EQ(f.btCmd[9]->text(), QStringLiteral("停并写"));
    EXPECT_EQ(page->m_nCulIndex, 9);
    if (!c.stopSentFirst) tick();
    EXPECT_EQ(sentCode(), 83);
    EXPECT_EQ(sentPayload(), QByteArray(1, 3));
    reply(83, QByteArray(1, 3));
    // A start held back is pushed by the calibration poll.
    if (!c.stopSentFirst) calibrationPoll().fire();
    tick();
    EXPECT_EQ(sentCode(), 81);
    EXPECT_EQ(sentPayload(), QByteArray(1, 10));
    reply(81, QByteArray(1, 10));
    // The running value is item 9's.
    calibrationPoll().fire();
    tick();
    ASSERT_EQ(sentCode(), 82);
    reply(82, QByteArray("\x10\x00\x00\0\0\0", 6));
    EXPECT_EQ(f.txtAdjust[9]->text(), QStringLiteral("16"));
    EXPECT_EQ(f.txtAdjust[2]->text(), QString());

    // Stopped before its start went out: nothing is sent for it.
    f.btCmd[9]->click();
    f.btCmd[4]->click();
    f.btCmd[4]->click();
    EXPECT_EQ(f.btCmd[4]->text(), QStringLiteral("启动"));
    EXPECT_TRUE(f.btCmd[20]->isEnabled());
    tick();
    EXPECT_EQ(sentPayload(), QByteArray(1, 10));
    reply(83, QByteArray(1, 10));
    EXPECT_FALSE(calibrationPoll().isEnabled());
    EXPECT_EQ(queued(81), 0);
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    entry().unload();
  }
}

// A stop clicked while its own start still waits on the stack would run
// first and leave the board calibrating: it goes out after the start, also
// when the window is closed in between.
TEST_F(BoardPage, AStopClickedBeforeItsStartWentOutFollowsTheStart) {
  for (const bool closeBetween : {false, true}) {
    SCOPED_TRACE(closeBetween ? "window closed before the stop went out" : "window open");
    Form_ELAdjust& f = open();
    port->written.clear();
    f.btCmd[4]->click();  // "启动", not sent yet
    f.btCmd[4]->click();  // "停并写"
    EXPECT_EQ(f.btCmd[4]->text(), QStringLiteral("启动"));
    EXPECT_EQ(queued(83), 0);
    if (closeBetween) entry().unload();
    tick();
    EXPECT_EQ(sentCode(), 81);
    EXPECT_EQ(sentPayload(), QByteArray(1, 5));
    reply(81, QByteArray(1, 5));
    ASSERT_TRUE(calibrationPoll().isEnabled());
    calibrationPoll().fire();
    tick();
    EXPECT_EQ(sentCode(), 83);
    EXPECT_EQ(sentPayload(), QByteArray(1, 5));
    reply(83, QByteArray(1, 5));
    EXPECT_FALSE(calibrationPoll().isEnabled());
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    if (!closeBetween) entry().unload();
  }
}

TEST_F(BoardPage, APresentValueReachesOnlyTheWatchItsRequestCarried) {
  Form_ELAdjust& f = open();
  f.btReadRT[3]->click();
  EXPECT_FALSE(f.btReadRT[2]->isEnabled());
  tick();
  ASSERT_EQ(sentCode(), 86);
  EXPECT_EQ(sentPayload(), QByteArray(1, 4));
  reply(86, QByteArray("\xC8\0\0\0", 4));
  EXPECT_EQ(f.txtRTValue[3]->text(), QStringLiteral("200"));

  watchPoll().fire();
  tick();
  ASSERT_EQ(sentCode(), 86);
  f.btReadRT[3]->click();  // stop: no request of its own
  EXPECT_EQ(queued(86), 0);
  f.btReadRT[9]->click();
  reply(86, QByteArray("\x07\0\0\0", 4));
  EXPECT_EQ(f.txtRTValue[9]->text(), QString());
  EXPECT_EQ(f.txtRTValue[3]->text(), QStringLiteral("200"));
  tick();
  EXPECT_EQ(sentPayload(), QByteArray(1, 10));
  reply(86, QByteArray("\x09\0\0\0", 4));
  EXPECT_EQ(f.txtRTValue[9]->text(), QStringLiteral("9"));
}

TEST_F(BoardPage, BothPollsOnASilentDeviceNeverQueueASecondReadOfTheirOwn) {
  Form_ELAdjust& f = open();
  f.btCmd[5]->click();
  f.btReadRT[3]->click();
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    calibrationPoll().fire();
    watchPoll().fire();
    if (round % 3 == 0) tick();
    if (round % 3 == 2 && waiting()) timeOut();
    EXPECT_LE(queued(82), 1);
    EXPECT_LE(queued(86), 1);
    // A read awaiting its reply is not queued again either.
    if (pagePort().pendingReplyCode() == 82) { EXPECT_EQ(queued(82), 0); }
    if (pagePort().pendingReplyCode() == 86) { EXPECT_EQ(queued(86), 0); }
  }
  EXPECT_LE(pagePort().commandStackTop(), 3);
}

TEST_F(BoardPage, WriteAllSendsOnlyACompleteTable) {
  Form_ELAdjust& f = open();
  for (QLineEdit* box : f.txtAdjust) box->setText(QStringLiteral("1"));
  f.txtAdjust[40]->setText(QStringLiteral("  "));
  f.btWriteAll->click();
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("存在空值，无法下载")});
  EXPECT_FALSE(linkControl().commandQueued(85));

  f.txtAdjust[40]->setText(QStringLiteral("300"));
  const qsizetype sent = port->written.size();
  f.btWriteAll->click();
  tick();
  EXPECT_EQ(boxes().last(), QStringLiteral("执行OnWritedjustAll()发送异常"));
  EXPECT_EQ(port->written.size(), sent);
  EXPECT_FALSE(waiting());  // no reply awaited, no time-out to sit out

  f.txtAdjust[40]->setText(QStringLiteral("2"));
  f.txtAdjust[0]->setText(QStringLiteral("12.5"));
  f.txtAdjust[1]->setText(QStringLiteral("13.5"));
  f.btWriteAll->click();
  tick();
  ASSERT_EQ(sentCode(), 85);
  const QByteArray table = sentPayload();
  ASSERT_EQ(table.size(), 156);
  EXPECT_EQ(i16(table, 0), 12);
  EXPECT_EQ(i16(table, 2), 14);
  EXPECT_EQ(u32(table, 60 + 4 * 10), 2u);
  EXPECT_TRUE(waiting());
}

TEST_F(BoardPage, AStandardPairGoesOutOnlyWhenBothBoxesConvert) {
  Form_ELAdjust& f = open();
  f.txtBD[6]->setText(QStringLiteral("12.5"));
  f.txtBD[7]->setText(QStringLiteral("abc"));
  const qsizetype sent = port->written.size();
  f.btWriteBD[3]->click();
  tick();
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("执行OnWriteBD()发送异常")});
  EXPECT_EQ(port->written.size(), sent);
  EXPECT_FALSE(waiting());

  f.txtBD[7]->setText(QStringLiteral("-3.25"));
  f.btWriteBD[3]->click();
  tick();
  ASSERT_EQ(sentCode(), 87);
  EXPECT_EQ(sentPayload(), QByteArray("\x04\x00\x00\x48\x41\x00\x00\x50\xC0", 9));
}

// The table goes with the command: a window closed before the write goes
// out does not stop it, and no box appears.
TEST_F(BoardPage, AWriteClickedBeforeTheWindowClosedStillGoesOut) {
  Form_ELAdjust& f = open();
  for (QLineEdit* box : f.txtAdjust) box->setText(QStringLiteral("1"));
  f.btWriteAll->click();
  entry().unload();
  tick();
  ASSERT_EQ(sentCode(), 85);
  EXPECT_EQ(sentPayload(), encodeCalibrationTable(QStringList(kBoardItems, QStringLiteral("1"))));
  EXPECT_TRUE(waiting());
  EXPECT_EQ(boxes(), QStringList());
}

TEST_F(BoardPage, OverTheNetworkTheButtonsQueueNothingButTheStandardPair) {
  Form_ELAdjust& f = open();
  form->optComm[1]->setChecked(true);
  ASSERT_TRUE(form.root().transport().network);
  const int top = pagePort().commandStackTop();
  // Each button that queues nothing here says why on the status line.
  const QString serialOnly = QStringLiteral("电力监控调理板只能通过串口通信");
  for (QPushButton* button : {f.btCmd[2], f.btReadRT[1], f.btReadAll, f.btWriteAll, f.btCmd[2]}) {
    form->Text2->clear();
    for (QLineEdit* box : f.txtAdjust) box->setText(QStringLiteral("1"));  // the write-all has values
    button->click();
    EXPECT_EQ(status(), serialOnly) << qPrintable(button->text());
  }
  f.btCmd[2]->click();
  calibrationPoll().fire();
  watchPoll().fire();
  EXPECT_EQ(f.btCmd[2]->text(), QStringLiteral("停并写"));
  EXPECT_EQ(f.btReadRT[1]->text(), QStringLiteral("停并监控"));
  EXPECT_EQ(pagePort().commandStackTop(), top);

  f.btWriteBD[0]->click();
  EXPECT_TRUE(linkControl().commandQueued(87));
  tick();
  EXPECT_EQ(status(), QStringLiteral("无此功能号"));
  EXPECT_FALSE(linkControl().commandQueued(87));
}

TEST_F(BoardPage, AnotherDeviceTypeLeavesTheStandardsOffAndReadsNothing) {
  device.SysInfo.DeviceTypeCode = 38;
  entry().show();
  Form_ELAdjust& f = *page->form();
  EXPECT_FALSE(linkControl().commandQueued(88));
  EXPECT_FALSE(f.txtBD[0]->isEnabled());
  EXPECT_FALSE(f.btWriteBD[14]->isEnabled());
  EXPECT_TRUE(f.btCmd[0]->isEnabled());
}

TEST_F(BoardPage, ClosingDiscardsTheBoxesAndKeepsTheIndexes) {
  Form_ELAdjust& f = open();
  f.txtAdjust[2]->setText(QStringLiteral("9"));
  f.btCmd[2]->click();
  f.btReadRT[4]->click();
  entry().unload();
  EXPECT_FALSE(calibrationPoll().isEnabled());
  EXPECT_FALSE(watchPoll().isEnabled());
  EXPECT_EQ(page->m_nCulIndex, 2);
  EXPECT_EQ(page->m_nCulValIndex, 4);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Form_ELAdjust& again = open();
  EXPECT_EQ(again.txtAdjust[2]->text(), QString());
  EXPECT_EQ(again.btCmd[2]->text(), QStringLiteral("启动"));
}

// ---------------------------------------------------------------- exports

class BoardExport : public BoardPage {
 public:
  void SetUp() override {
    BoardPage::SetUp();
    ASSERT_TRUE(dir.isValid());
    removeLogs();
  }
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  static QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }

  QTemporaryDir dir;
};

TEST_F(BoardExport, BothFilesHoldWhatTheBoxesShow) {
  Form_ELAdjust& f = open();
  f.txtSerialNo->setText(QStringLiteral("SN-7"));
  QStringList items, standards, watched;
  for (int i = 0; i < kBoardItems; ++i) f.txtAdjust[i]->setText(QString::number(i)), items << QString::number(i);
  for (int i = 0; i < kBoardStandards; ++i)
    f.txtBD[i]->setText(QStringLiteral("%1.5").arg(i)), standards << QStringLiteral("%1.5").arg(i);
  for (int i = 0; i < kBoardWatched; ++i) watched << (i % 2 ? QString::number(i) : QString());
  for (int i = 0; i < kBoardWatched; ++i) f.txtRTValue[i]->setText(watched[i]);

  dialogs().fileNames = {path("zero.txt"), path("watch.txt")};
  f.btLoadOut->click();
  f.btWatchOut->click();
  EXPECT_EQ(read(path("zero.txt")), zeroFullExport(QStringLiteral("SN-7"), items, &standards));
  EXPECT_EQ(read(path("zero.txt")).count("\r\n"), 85);
  EXPECT_EQ(read(path("watch.txt")), watchExport(QStringLiteral("SN-7"), watched));
  EXPECT_EQ(boxes(), (QStringList{QStringLiteral("导出成功"), QStringLiteral("导出成功")}));
  // The second dialog opened in the first export's folder.
  EXPECT_EQ(dialogs().lastSaveDir, QDir(dir.path()).absolutePath() + QStringLiteral("/SN-7"));
}

TEST_F(BoardExport, CancelWritesNothingAndAnEmptySerialNumberStopsTheWatchExport) {
  Form_ELAdjust& f = open();
  f.btLoadOut->click();  // no name chosen
  f.btWatchOut->click();
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("调理板序列号不能为空!")});
  f.txtSerialNo->setText(QStringLiteral(" "));
  f.btWatchOut->click();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  EXPECT_EQ(boxes().size(), 1);
}

TEST_F(BoardExport, NoAndAFailingWriteLeaveTheOldFileAsItWas) {
  Form_ELAdjust& f = open();
  f.txtSerialNo->setText(QStringLiteral("SN-7"));
  write(path("old.txt"), "old export");

  dialogs().fileNames = {path("old.txt")};
  dialogs().answers = {MsgAnswer::No};
  f.btLoadOut->click();
  EXPECT_EQ(read(path("old.txt")), QByteArray("old export"));
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("文件已存在，是否要覆盖？")});

  page->setExportWriter([](QIODevice& out, const QByteArray& bytes) {
    out.write(bytes.left(20));
    return false;
  });
  for (const bool watch : {false, true}) {
    SCOPED_TRACE(watch);
    dialogs().transcript.clear();
    dialogs().fileNames = {path("old.txt")};
    (watch ? f.btWatchOut : f.btLoadOut)->click();
    EXPECT_EQ(read(path("old.txt")), QByteArray("old export"));
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes()[0], QStringLiteral("文件已存在，是否要覆盖？"));
    EXPECT_TRUE(boxes()[1].startsWith(QStringLiteral("导出失败")));
  }
  EXPECT_EQ(logCount(QStringLiteral("btLoadOut_Click(Form_ELAdjust)")), 1);
  EXPECT_EQ(logCount(QStringLiteral("btWatchOut_Click(Form_ELAdjust)")), 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
}

}  // namespace
}  // namespace qlnf::test

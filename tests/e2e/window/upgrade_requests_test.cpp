// Firmware download over the serial link: the script, the three request
// kinds, the port switch, acknowledgements, retries and the end by
// UpgradeState.
#include <QComboBox>

#include "commands/upgrade_operations.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/vberror.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "link/upgrade_step.h"
#include "mainwindow/main_window.h"

#include "e2e/window/serial_window_fixture.h"
#include "link/device_link.h"
#include "link/link_host.h"
#include "panels/production_run.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

QByteArray image(int blocks) {
  QByteArray img(blocks * 512, '\0');
  // Fills each 512-byte block with a different pattern: byte j of block k is (j*31 + k) & 0xFF,
  // because 31*512 is a multiple of 256. Block 0 starts 0, 31, 62 and block 1 starts 1, 32, 63, so
  // a repeated, skipped or swapped block shows up as a mismatch.
  for (int i = 0; i < img.size(); ++i) img[i] = static_cast<char>((i * 31 + i / 512) & 0xFF);
  return img;
}

// Stands in for the production run's own steps while it is attached to the
// link: a call set here takes the step in its place; every other step goes
// on to the production run.
class StepsInPlaceOfTheRun : public UpgradeStepTaker {
 public:
  // Attaches itself to the link as soon as it is built. It must live only inside one test, so the
  // destructor can hand the link back to the production run.
  StepsInPlaceOfTheRun(DeviceLink& link, UpgradeStepTaker& run) : link_(link), run_(run) {
    link_.attachUpgradeSteps(this);
  }
  ~StepsInPlaceOfTheRun() override { link_.attachUpgradeSteps(&run_); }

  void continueUpgrade(UpgradeStep next) override {
    // Binds a reference to the hook for the requested step. Any other step, or a hook left empty,
    // binds to the empty none_, so the call falls through to the production run.
    const std::function<void()>& call = next == UpgradeStep::DownloadBootLoader    ? DownBoot
                                        : next == UpgradeStep::DownloadMainProgram ? DownBin
                                        : next == UpgradeStep::DownloadParameters  ? DownParaAndOrder
                                                                                   : none_;
    if (call)
      call();
    else
      run_.continueUpgrade(next);
  }

  // Each hook is set by a test. An empty hook leaves that step to the production run.
  std::function<void()> DownBoot, DownBin, DownParaAndOrder;

 private:
  DeviceLink& link_;
  UpgradeStepTaker& run_;
  // An empty function that the conditional in continueUpgrade can bind its reference to when no
  // hook matches.
  const std::function<void()> none_;
};

}  // namespace

class UpgradeTest : public SerialWindowTest {
 public:
  // The image and the block count must both be set before the script is loaded, because
  // SetUpdateCmd sizes the script from ImageBlockCount.
  void load(int blocks) {
    production.ImageBlocks = image(blocks);
    production.ImageBlockCount = static_cast<int16_t>(blocks);
    loadScript();
  }
  void loadScript() { SetUpdateCmd(linkControl(), form->linkHost().progress, production, form->transport()); }
  // Runs the sequencer and answers each request like a device, except the
  // acknowledgements listed in `dropAt` (counted over all requests, from 0).
  // Returns the block payloads the device was sent, in order.
  QList<QByteArray> download(QList<int> dropAt = {}, int maxTicks = 100) {
    QList<QByteArray> blocks;
    int request = 0;
    for (int t = 0; t < maxTicks; ++t) {
      const qsizetype before = port->written.size();
      tick();
      if (port->written.size() == before) continue;
      const QByteArray sent = lastWritten();
      const auto code = static_cast<uint8_t>(sent.at(2));
      // The block payload sits after the three leading frame bytes.
      if (code == 47) blocks << sent.mid(3, 512);
      // The counter advances for dropped requests too, so dropAt index 2 is always the first block
      // request.
      if (dropAt.contains(request++)) {
        timeOut();
        continue;
      }
      replyOfLength(code, code == 46 ? 9 : 7);
      // Stops once the last block is acknowledged, so maxTicks only bounds a download that never
      // finishes.
      if (code == 47 && production.ImageBlockIndex >= production.ImageBlockCount) break;
    }
    return blocks;
  }
};

TEST_F(UpgradeTest, ScriptQueuesStartSizeAndOneStepPerBlock) {
  for (int transport = 0; transport < 2; ++transport) {
    form->optComm[transport]->setChecked(true);
    production.ImageBlockIndex = 5;
    load(3);
    // The top of the stack is index 5 and is sent first: start (45), then size (46), then one step
    // per block, with the entry at index 0 at the bottom. The second row is what the other
    // transport queues.
    const int16_t expected[2][6] = {{8, 47, 47, 47, 46, 45}, {100, 36, 36, 36, 35, 34}};
    EXPECT_EQ(pagePort().commandStackTop(), 5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pagePort().commandAt(i), expected[transport][i]) << transport << "/" << i;
    EXPECT_EQ(production.ImageBlockIndex, 0);
    // The bar maximum is the block count plus 3: here 3 + 3 = 6, and for two blocks it is 5. It
    // starts at 1.
    EXPECT_EQ(form->ProgressBar->maximum(), 6);
    EXPECT_EQ(form->ProgressBar->value(), 1);
    EXPECT_EQ(form->lb_ProgProc->text(), QStringLiteral("0.0%"));
    EXPECT_FALSE(fake(form->ProgressTimer).isEnabled());
  }
}

TEST_F(UpgradeTest, ImageTooLargeForTheStackIsRefusedInTheSystemLog) {
  removeLogs();
  // With the stack top at 2, a 9999-block script cannot fit. The stack must stay as it was, and
  // the refusal goes only to the system log.
  setCommandStackTop(2);
  production.ImageBlockCount = 9999;
  loadScript();
  EXPECT_EQ(pagePort().commandStackTop(), 2);
  EXPECT_TRUE(logText(kSystemLog).contains(QStringLiteral("SetUpdateCmd(Form1)")));
  EXPECT_FALSE(logText().contains(QStringLiteral("SetUpdateCmd(Form1)")));
}

TEST_F(UpgradeTest, WithNeitherTransportChosenTheStackStaysAsItWas) {
  form->transport().serial = false;
  form->transport().network = false;
  setCommandStackTop(0);
  // These two pushed entries, ending with 1 at index 2, must survive untouched. The block index is
  // still reset to 0.
  push({13, 1});
  production.ImageBlockIndex = 5;
  load(3);
  EXPECT_EQ(pagePort().commandStackTop(), 2);
  EXPECT_EQ(pagePort().commandAt(2), 1);
  EXPECT_EQ(production.ImageBlockIndex, 0);
}

TEST_F(UpgradeTest, WholeDownloadGoesInOrderAtTheUpgradeSpeed) {
  production.UpgradeState = 0;
  load(3);
  const QList<QByteArray> blocks = download();
  ASSERT_EQ(blocks.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks[i], image(3).mid(512 * i, 512)) << i;
  // The second write is the size request, carrying the block count of 3 as the bytes 03 00.
  EXPECT_EQ(port->written.at(1), serialFrame(46, hex("03 00")));
  // Back at 9600 after the last block; the manual upgrade then restarts
  // communication, which opens the port once more at 9600 and loads the
  // start-up reads.
  EXPECT_EQ(port->settingsHistory, (QStringList{QStringLiteral("115200,N,8,1"), QStringLiteral("9600,N,8,1"),
                                                QStringLiteral("9600,N,8,1")}));
  EXPECT_EQ(port->openedPorts.size(), 3);  // the fixture, the blocks, the restart
  EXPECT_EQ(status(), QStringLiteral("运行开始................"));
  EXPECT_FALSE(form->ProgressBar->isVisibleTo(form.get()));
  EXPECT_EQ(timer1().interval(), 300);
  EXPECT_TRUE(timer1().isEnabled());
  // After the restart, the start-up reads fill indices 0 to 14, with command 13 at the bottom.
  EXPECT_EQ(pagePort().commandStackTop(), 14);
  EXPECT_EQ(pagePort().commandAt(0), 13);
}

TEST_F(UpgradeTest, LostAcknowledgementRepeatsTheSameBlock) {
  // Requests: 0 start, 1 size, 2.. the blocks; the listed acknowledgement is lost.
  for (int lostBlock : {0, 1, 2}) {
    SCOPED_TRACE(lostBlock);
    port->settingsHistory.clear();
    load(3);
    // Request 2 + lostBlock is the acknowledgement for that block, so the same block is sent twice
    // and four payloads are seen in all.
    const QList<QByteArray> blocks = download({2 + lostBlock});
    ASSERT_EQ(blocks.size(), 4);
    QList<QByteArray> expected;
    for (int i = 0; i < 3; ++i) expected << image(3).mid(512 * i, 512);
    expected.insert(lostBlock, expected[lostBlock]);
    EXPECT_EQ(blocks, expected);
    EXPECT_EQ(production.ImageBlockIndex, 3);
    EXPECT_EQ(status(), QStringLiteral("运行开始................"));  // restarted
    EXPECT_EQ(port->settingsHistory, (QStringList{QStringLiteral("115200,N,8,1"), QStringLiteral("9600,N,8,1"),
                                                  QStringLiteral("9600,N,8,1")}));
  }
}

TEST_F(UpgradeTest, ProgressCountsAcknowledgedStepsOnly) {
  load(2);  // maximum 5, value 1
  // The time-out leaves the value at 1. Only the acknowledgement that follows moves it to 2, which
  // is 2 of 5, or 40%.
  tick();   // start sent
  timeOut();
  EXPECT_EQ(form->ProgressBar->value(), 1);
  tick();  // start sent again
  replyOfLength(45, 7);
  EXPECT_EQ(form->ProgressBar->value(), 2);
  EXPECT_EQ(form->lb_ProgProc->text(), QStringLiteral(" 40%"));
  tick();
  replyOfLength(46, 9);
  tick();
  timeOut();  // block 0 lost
  // The lost block leaves both the value and the block index where they were; its acknowledgement
  // on the next try then gives 4 of 5, or 80%.
  EXPECT_EQ(form->ProgressBar->value(), 3);
  EXPECT_EQ(production.ImageBlockIndex, 0);
  tick();
  replyOfLength(47, 7);
  EXPECT_EQ(form->ProgressBar->value(), 4);
  EXPECT_EQ(form->lb_ProgProc->text(), QStringLiteral(" 80%"));
  EXPECT_EQ(status(), QString());  // no text before the last block
  tick();
  replyOfLength(47, 7);
  EXPECT_EQ(form->lb_ProgProc->text(), QStringLiteral("100%"));
}

TEST_F(UpgradeTest, ThreeTimeOutsInARowEndTheDownloadAsFailed) {
  load(3);
  // Three ticks are enough here because each request is answered on the tick it is sent.
  download({}, 3);  // start, size, block 0 acknowledged
  ASSERT_EQ(production.ImageBlockIndex, 1);
  for (int attempt = 0; attempt < 3; ++attempt) {
    tick();
    timeOut();
  }
  // Three time-outs in a row on block 1 set UpgradeState to 255. They also drop the port back to
  // 9600, empty the stack, show one message box and write to the system log.
  EXPECT_EQ(production.UpgradeState, 255);
  EXPECT_EQ(status(), QStringLiteral("系统升级失败"));
  EXPECT_EQ(port->settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_FALSE(form->ProgressBar->isVisibleTo(form.get()));
  ASSERT_EQ(platform.fakeDialogs().transcript.size(), 1u);
  EXPECT_TRUE(platform.fakeDialogs().transcript[0].text.contains(QStringLiteral("系统升级失败")));
  EXPECT_TRUE(logText("QWSystem.ini").contains(QStringLiteral("系统升级失败")));
  // The poll goes on at its normal pace; nothing more of the image is sent.
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_EQ(timer1().interval(), 300);
  const qsizetype sent = port->written.size();
  tick();
  EXPECT_EQ(port->written.size(), sent + 1);
  // The tick that follows writes one request, and it is not a block request.
  EXPECT_NE(static_cast<uint8_t>(lastWritten().at(2)), 47);
}

TEST_F(UpgradeTest, PollGoesOnAfterADownloadToADeviceWithoutAi) {
  // A device not yet identified, or one without AI channels: the script's
  // measurement poll would be skipped for good.
  device.AiMaxIndex = -1;
  struct Case {
    int16_t state;
    QList<int> dropAt;  // acknowledgements lost: three in a row end the download
  };
  // The last case drops requests 3, 4 and 5, which are three tries of block 1. Six ticks give
  // exactly those six writes.
  for (const Case& c : {Case{1, {}}, Case{5, {}}, Case{255, {}}, Case{0, {3, 4, 5}}}) {
    SCOPED_TRACE(c.state);
    production.UpgradeState = c.state;
    load(2);
    download(c.dropAt, c.dropAt.isEmpty() ? 100 : 6);
    if (!c.dropAt.isEmpty()) {
      ASSERT_EQ(production.UpgradeState, 255);
    }
    EXPECT_EQ(pagePort().commandAt(0), 13);
    const qsizetype sent = port->written.size();
    for (int i = 0; i < 3; ++i) {
      tick();
      // Each tick must send exactly one poll (command 13), answered with a 69-byte reply, three
      // times running.
      ASSERT_EQ(port->written.size(), sent + i + 1);
      EXPECT_EQ(lastWritten(), serialFrame(13));
      replyOfLength(13, 69);
    }
  }
}

TEST_F(UpgradeTest, TwoTimeOutsThenAnAcknowledgementStartAfresh) {
  load(2);
  tick();
  timeOut();
  tick();
  timeOut();
  // The acknowledgement of the third try resets the count of time-outs. The two time-outs that
  // follow therefore only report a time-out and do not fail the download.
  tick();
  replyOfLength(45, 7);
  for (int attempt = 0; attempt < 2; ++attempt) {
    tick();
    timeOut();
  }
  EXPECT_NE(production.UpgradeState, 255);
  EXPECT_EQ(status(), QStringLiteral("系统升级超时"));
}

TEST_F(UpgradeTest, EndOfDownloadFollowsUpgradeState) {
  struct Case {
    int16_t state;
    QString text;
    QString box;
    int16_t stateAfter;
  };
  const Case cases[] = {
      {0, QStringLiteral("运行开始................"), QString(), 0},  // "升级下位机成功", then the restart
      {2, QStringLiteral("升级下位机成功"), QStringLiteral("等待下位机初始化结束"), 5},
      {3, QStringLiteral("升级Boot成功"), QStringLiteral("请为设备重新上电，重新上完电后再点我！"), 3},
      {4, QStringLiteral("升级IAP成功"), QString(), 4},
      {255, QString(), QString(), 255},
      {1, QString(), QString(), 1},
  };
  // What the production run does next is its own tests' concern: here the
  // link only hands over to the step that follows.
  QStringList handedOver;
  // Only DownBoot and DownBin are hooked here. Every other step still reaches the production run.
  StepsInPlaceOfTheRun steps(link(), form.root().productionRun());
  steps.DownBoot = [&] { handedOver << QStringLiteral("DownBoot"); };
  steps.DownBin = [&] { handedOver << QStringLiteral("DownBin"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    handedOver.clear();
    platform.fakeDialogs().transcript.clear();
    port->settingsHistory.clear();
    production.UpgradeState = c.state;
    load(1);
    download();
    EXPECT_EQ(status(), c.text);
    EXPECT_EQ(platform.fakeDialogs().texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    EXPECT_EQ(production.UpgradeState, c.stateAfter);
    EXPECT_EQ(port->settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_FALSE(form->ProgressBar->isVisibleTo(form.get()));
    EXPECT_EQ(timer1().interval(), 300);
    EXPECT_TRUE(timer1().isEnabled());
    // States 3 and 4 hand over to the next download step; states 0, 1, 2, 5 and 255 hand over
    // nothing.
    EXPECT_EQ(handedOver, c.state == 3   ? QStringList{QStringLiteral("DownBin")}
                          : c.state == 4 ? QStringList{QStringLiteral("DownBoot")}
                                         : QStringList());
  }
}

TEST_F(UpgradeTest, AcknowledgementNobodyWaitsForChangesNothing) {
  load(2);
  download({}, 3);
  ASSERT_EQ(production.ImageBlockIndex, 1);
  tick();
  timeOut();
  // Fakes a reply that arrives after the block request has already timed out. It must move neither
  // the block index nor the page port's request index, which stays at 0.
  operations().setRequestIndex(4);
  port->setReceiveThreshold(7);
  replyOfLength(47, 7);  // comes after the time-out
  EXPECT_EQ(production.ImageBlockIndex, 1);
  EXPECT_EQ(pagePort().requestIndex(), 0);
  EXPECT_TRUE(timer1().isEnabled());
}

TEST_F(UpgradeTest, RestoreDefaultsReplyMovesTheProductionRunOn) {
  int parameterDownloads = 0;
  StepsInPlaceOfTheRun steps(link(), form.root().productionRun());
  steps.DownParaAndOrder = [&] { ++parameterDownloads; };
  for (int16_t state : {5, 0}) {
    SCOPED_TRACE(state);
    parameterDownloads = 0;
    production.UpgradeState = state;
    // Command 52 is answered with 7 bytes. State 5 becomes 1 and starts one parameter download;
    // state 0 stays 0 and starts none.
    push({52});
    tick();
    replyOfLength(52, 7);
    EXPECT_EQ(status(), QStringLiteral("恢复默认参数成功"));
    EXPECT_EQ(production.UpgradeState, state == 5 ? 1 : 0);
    EXPECT_EQ(parameterDownloads, state == 5 ? 1 : 0);
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(timer1().isEnabled());
  }
}

TEST_F(UpgradeTest, BlockOutsideTheImageSendsNothing) {
  production.ImageBlocks = image(2);
  production.ImageBlockCount = 2;
  // Index 2 is one past the last block and -1 is below the first. Both must return false and leave
  // the index unchanged.
  for (int16_t index : {2, -1}) {
    production.ImageBlockIndex = index;
    EXPECT_FALSE(SendUpdataBlock(production));
    EXPECT_EQ(production.ImageBlockIndex, index);
  }
  EXPECT_TRUE(logText().contains(QStringLiteral("SendUpdataBlock(Form1)")));
  // A count of 3 with a two-block image means block 2 would need bytes 1024 to 1535, which the
  // image does not hold.
  production.ImageBlockCount = 3;  // more blocks claimed than the image holds
  production.ImageBlockIndex = 2;
  EXPECT_FALSE(SendUpdataBlock(production));
}

TEST_F(UpgradeTest, OpenComPortTakesTheListSelectionOrTheLastPort) {
  link().setComPortIndex(2);
  QComboBox* list = form->ComPort;
  // With no list selection, the stored index 2 is used, so the port opened is 3.
  list->setCurrentIndex(-1);
  form->link().OpenComPort(QStringLiteral("115200,N,8,1"));
  EXPECT_EQ(port->portNumber(), 3);
  EXPECT_TRUE(port->isOpen());
  EXPECT_EQ(port->settings(), QStringLiteral("115200,N,8,1"));

  list->clear();
  list->addItems({QStringLiteral("COM1"), QStringLiteral("COM12")});
  list->setCurrentIndex(1);
  form->link().OpenComPort(QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(port->portNumber(), 12);
  EXPECT_EQ(port->openedPorts.back(), 12);
  // The port taken from the list is the one used without a selection next.
  list->setCurrentIndex(-1);
  form->link().OpenComPort(QStringLiteral("9600,N,8,1"));
  // Choosing COM12 stored index 11, and that index is used again once the selection is cleared.
  EXPECT_EQ(port->portNumber() - 1, 11);
  list->setCurrentIndex(1);

  // A port that fails to open makes OpenComPort throw TrappedError.
  port->failOpen = true;
  EXPECT_THROW(form->link().OpenComPort(QStringLiteral("115200,N,8,1")), TrappedError);
}

TEST_F(UpgradeTest, PortThatCannotReopenIsRetriedWithBlockZero) {
  load(1);
  download({}, 2);  // start and size
  port->failOpen = true;
  // The switch to the block speed fails on this tick. The status names command 47, the error is
  // logged, and the stack keeps one entry, so the next tick tries block 0 again at 115200.
  tick();
  EXPECT_TRUE(status().contains(QStringLiteral("命令47")));
  EXPECT_TRUE(logText().contains(QStringLiteral("Timer1_Timer(Form1)")));
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  port->failOpen = false;
  tick();
  EXPECT_EQ(lastWritten().mid(3, 512), image(1));
  EXPECT_EQ(port->settings(), QStringLiteral("115200,N,8,1"));
}

}  // namespace qlnf::test

// The AI commands on the serial road beyond their frames: the cyclic poll's
// alternation, and what a write whose boxes cannot be sent does to the
// sequence: it sends nothing, says why, and ends by its reply time-out
// instead of coming back every tick.
#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_measurement.h"
#include "commands/ai_operations.h"
#include "commands/ai_points.h"
#include "common/device_state.h"
#include "link/device_operation.h"
#include "link/link_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "link/window_port.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

using AiCommandsTest = LinkTest;

// For each measurement kind the poll runs five rounds from toggle 0: each tick sends one frame,
// whose code is byte 2 of what was written, and arms the port for a reply length. The test then
// answers with exactly that code and length, so the exchange closes and the next tick can send
// again.
TEST_F(AiCommandsTest, SerialPollAlternatesTheChosenMeasurementWithTheIoState) {
  // kind is the device's MeasurementKind, code the command byte its measurement poll sends, and
  // length the reply length the port waits for; kind 1, for example, polls with code 8 and waits
  // for 71 bytes.
  const struct {
    uint8_t kind;
    uint8_t code;
    int length;
  } kinds[] = {{0, 9, 39}, {1, 8, 71}, {2, 12, 71}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(int(k.kind));
    device.MeasurementKind = k.kind;
    // Zeroing the toggle makes every kind begin with the I/O read, code 13 with a 69-byte reply.
    operations().readDataToggle() = 0;
    operations().setCommandAt(0, kSerialPoll);
    port->written.clear();
    QList<int> codes, thresholds;
    for (int round = 0; round < 5; ++round) {
      tick();
      ASSERT_TRUE(waiting());
      codes << static_cast<uint8_t>(lastWritten()[2]);
      thresholds << port->receiveThreshold();
      replyOfLength(static_cast<uint8_t>(codes.back()), thresholds.back());
      EXPECT_FALSE(waiting());
    }
    // The plain I/O read turns its slot into the measurement poll first.
    EXPECT_EQ(codes, (QList<int>{13, k.code, 13, k.code, 13}));
    EXPECT_EQ(thresholds, (QList<int>{69, k.length, 69, k.length, 69}));
    // Slot 0 ends at 8 for every kind, even where the measurement code sent is 9 or 12.
    EXPECT_EQ(pagePort().commandAt(0), 8);
  }
}

// With AI (max index 7) a poll taken from slot 0 rewrites that slot to 8. Without AI (max index
// -1) slot 0 ends at 13. A poll pushed on the stack leaves slot 0 at 13 even with AI. Every case
// sends the plain I/O frame and ends with the stack empty.
TEST_F(AiCommandsTest, TheIoReadRewritesItsSlotOnlyOnADeviceWithAi) {
  const struct {
    int16_t aiMax;
    bool fromPollSlot;
    int16_t slot0After;
  } cases[] = {{7, true, 8}, {-1, true, 13}, {7, false, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aiMax << (c.fromPollSlot ? " slot 0" : " slot 1"));
    device.AiMaxIndex = c.aiMax;
    operations().setCommandAt(0, kSerialPoll);
    if (!c.fromPollSlot) push({kSerialPoll});
    tick();
    EXPECT_EQ(lastWritten(), serialFrame(13));
    EXPECT_EQ(pagePort().commandAt(0), c.slot0After);
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    // The frame is left unanswered, and the time-out closes the exchange so the next case's tick
    // can send.
    timeOut();
  }
}

TEST_F(AiCommandsTest, AnIoReadOnItsWayDoesNotUndoAnOutputTheOperatorSwitched) {
  device.AiMaxIndex = -1;  // the poll stays the plain I/O read
  device.DqMaxIndex = 7;
  operations().setCommandAt(0, 13);
  tick();  // the I/O read is on its way
  ASSERT_EQ(lastWritten(), serialFrame(13));
  // The operator switches output 2 on meanwhile: the entry is set and the
  // write queued.
  device.DoStates[2] = 1;
  push({14});
  // The read's reply reports the output still off.
  replyOfLength(13, 69);
  // The queued write keeps the operator's entry: the all-zero reply updates DqStates only.
  EXPECT_EQ(device.DqStates[2], 0);
  EXPECT_EQ(device.DoStates[2], 1);
  tick();
  // 0x04 sets bit 2, output 2, in the first byte of the write's six-byte payload.
  EXPECT_EQ(lastWritten(), serialFrame(14, hex("04 00 00 00 00 00")));
  replyOfLength(14, 13);
  // With no write queued the read loads the outputs as the device has them.
  tick();
  QByteArray io(62, '\0');
  // Byte 6 of the 62-byte reply holds the outputs. With no write pending, its 0x04 loads output 2
  // into both arrays, and the all-zero reply after it clears DoStates[2] again.
  io[6] = 0x04;
  reply(13, io);
  EXPECT_EQ(device.DoStates[2], 1);
  EXPECT_EQ(device.DqStates[2], 1);
  tick();
  reply(13, QByteArray(62, '\0'));
  EXPECT_EQ(device.DoStates[2], 0);
}

// Each call flips the toggle. Toggle 0 returns the kind's measurement command and toggle 1 returns
// 13.
TEST(CircularRead, AlternatesTheMeasurementWithTheIoStateAndReadsTheIoStateAloneWithoutAi) {
  DeviceConfiguration config;
  config.AiMaxIndex = 3;
  const struct {
    uint8_t kind;
    int32_t item;
  } kinds[] = {{0, 9}, {1, 8}, {2, 12}};
  for (const auto& k : kinds) {
    int16_t toggle = 0;
    EXPECT_EQ(CircularRead(toggle, config, k.kind), k.item);
    EXPECT_EQ(CircularRead(toggle, config, k.kind), 13);
    EXPECT_EQ(CircularRead(toggle, config, k.kind), k.item);
  }
  int16_t toggle = 1;  // the toggle outlives a connection: a new one may begin with the I/O read
  EXPECT_EQ(CircularRead(toggle, config, 0), 13);
  // Without AI every call returns 13 and the toggle ends at 0, so once AI is present the
  // measurement poll comes next.
  config.AiMaxIndex = -1;
  EXPECT_EQ(CircularRead(toggle, config, 0), 13);
  EXPECT_EQ(CircularRead(toggle, config, 0), 13);
  EXPECT_EQ(toggle, 0);
}

// Each case gives a command boxes it cannot turn into a frame. After one tick nothing is written
// and the command is off the stack, yet the link still waits, so only the reply time-out ends it,
// with status 通讯超时. A value the command checks against its range shows one box titled 提示 and logs
// nothing. The other failures log one line under the procedure's name and show no box.
TEST_F(AiCommandsTest, AWriteItsBoxesCannotMakeSendsNothingAndEndsByItsTimeOut) {
  const struct {
    const char* name;
    int16_t command;
    std::function<void(LinkTest&)> arrange;
    const char* message;    // the operator's box, or none
    const char* procedure;  // the error-log line, or none
  } cases[] = {
      {"internal value 40000", 61,
       [](LinkTest& t) {
         InternalCalibrationBoxes b;
         b.txt_LeiCkeck.fill(QStringLiteral("0"));
         // 40000 in box 2 is the value the message reports as out of range.
         b.txt_LeiCkeck[2] = QStringLiteral("40000");
         t.operations().window().provide<InternalCalibrationBoxes>([b] { return b; });
       },
       "2号内部校准值超出范围!", nullptr},
      {"engineering value empty", 12,
       [](LinkTest& t) {
         EngineeringBoxes b;
         b.prjTxt.fill(QStringLiteral("1"));
         b.prjTxt[3] = QString();
         t.operations().window().provide<EngineeringBoxes>([b] { return b; });
       },
       "3号工程校准值错误!", nullptr},
      {"limit 40000", 51,
       [](LinkTest& t) {
         AlarmLimitBoxes b;
         b.txt_AIUp.fill(QStringLiteral("1"));
         b.txt_AIDown.fill(QStringLiteral("1"));
         b.txt_AIUp[5] = QStringLiteral("40000");
         t.operations().window().provide<AlarmLimitBoxes>([b] { return b; });
       },
       nullptr, "WriteAIAlarm(Form1)"},
      {"zero point of letters", 6,
       [](LinkTest& t) {
         AiPointBoxes b;
         b.zero.fill(QStringLiteral("abc"));
         t.operations().window().provide<AiPointBoxes>([b] { return b; });
       },
       nullptr, "SetZero(Form1)"},
      {"full points without a window", 7, [](LinkTest&) {}, nullptr, "SetFull(Form1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    platform.fakeDialogs().transcript.clear();
    port->written.clear();
    c.arrange(*this);
    push({c.command});
    tick();
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_EQ(pagePort().commandStackTop(), 0);  // taken off: not tried again
    EXPECT_TRUE(waiting());
    if (c.message) {
      ASSERT_EQ(platform.fakeDialogs().transcript.size(), 1u);
      EXPECT_EQ(platform.fakeDialogs().transcript[0].text, QString::fromUtf8(c.message));
      EXPECT_EQ(platform.fakeDialogs().transcript[0].title, QStringLiteral("提示"));
      EXPECT_EQ(logText(), QString());
    } else {
      EXPECT_TRUE(platform.fakeDialogs().transcript.empty());
      EXPECT_EQ(logCount(QString::fromLatin1(c.procedure)), 1);
    }
    timeOut();
    EXPECT_EQ(status(), QStringLiteral("通讯超时"));
    EXPECT_FALSE(waiting());
  }
}

// Each write's reply arrives with the code and length the write awaits. Command 12, for example,
// is answered with code 17 and 51 bytes, and the status then shows the write's success text.
TEST_F(AiCommandsTest, RepliesOfWritesShowTheirTextAndTheSelfCalibrationRestoresTheWatchdog) {
  const struct {
    int16_t command;
    uint8_t replyCode;
    int length;
    const char* text;
  } cases[] = {
      {6, 6, 71, "写零点数据成功"},       {7, 7, 71, "写入满度成功"},
      {12, 17, 51, "置工程校准值成功"},   {51, 51, 71, "写入AI通道报警值成功"},
      {60, 60, 11, "写入冷端校准成功"},   {61, 61, 39, "写入内部工程校准值成功"},
      {90, 90, 267, "写入AI混合型零点满度值成功"}, {11, 11, 14, "执行自增益校准成功"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    awaitReply(c.replyCode, static_cast<int16_t>(c.length));
    // The timers and a 16000 ms watchdog are set before the reply, so any change the reply makes
    // to them can be seen.
    timer1().setEnabled(false);
    timer2().setEnabled(true);
    watchdog().setInterval(16000);
    port->setReceiveThreshold(c.length);
    replyOfLength(c.replyCode, c.length);
    EXPECT_EQ(status(), QString::fromUtf8(c.text));
    EXPECT_FALSE(waiting());
    // Only the self-calibration reply, code 11, brings the watchdog back to 5000 ms.
    if (c.replyCode == 11) {
      EXPECT_EQ(watchdog().interval(), 5000);
    }
  }
}

}  // namespace qlnf::test

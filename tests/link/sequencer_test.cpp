// The command stack and the sequencer tick.
#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state_test.h"
#include "link/serial_frame.h"
#include "link/window_port.h"
#include "support/fake_link_host.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

using SequencerTest = LinkStateTest;

TEST_F(SequencerTest, OnlyThePollQueuedRunsEveryTickAndStays) {
  device.AiMaxIndex = -1;  // the poll stays the plain I/O read
  linkState().CommandStack[0] = 13;
  for (int round = 0; round < 3; ++round) {
    tick();
    EXPECT_EQ(lastWritten(), serialFrame(13));
    EXPECT_EQ(linkState().CommandStackTop, 0);
    EXPECT_TRUE(waiting());
    replyOfLength(13, 69);
    EXPECT_FALSE(waiting());
  }
  EXPECT_EQ(port->written.size(), 3);
}

TEST_F(SequencerTest, GuardSkipsWithoutTextOrRequestAndTakesTheCommandOff) {
  struct Case {
    int16_t command;
    int16_t aiMax, aqMax;
  };
  const Case cases[] = {{2, -1, 3}, {50, -1, 3}, {35, 7, -1}, {16, 7, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    device.AiMaxIndex = c.aiMax;
    device.AqMaxIndex = c.aqMax;
    host.setStatus(QStringLiteral("old"));
    push({c.command});
    tick();
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(linkState().CommandStackTop, 0);
    EXPECT_TRUE(timer1().isEnabled());
    EXPECT_FALSE(timer2().isEnabled());
  }
}

TEST_F(SequencerTest, UnknownNumberShowsNoSuchFunctionOnBothTransports) {
  for (int transport = 0; transport < 2; ++transport) {
    choice.serial = transport == 0;
    choice.network = transport == 1;
    push({200});
    tick();
    EXPECT_EQ(status(), QStringLiteral("无此功能号"));
    EXPECT_EQ(linkState().CommandStackTop, 0);
    EXPECT_TRUE(port->written.isEmpty());
  }
}

TEST_F(SequencerTest, WithNoTransportChosenNothingRuns) {
  choice.serial = false;
  choice.network = false;
  push({1});
  tick();
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_EQ(status(), QString());
  EXPECT_EQ(linkState().CommandStackTop, 0);
}

TEST_F(SequencerTest, LastPushedRunsFirst) {
  // A write followed by its read-back is pushed read first: 23, then 24.
  push({23, 24});
  tick();
  EXPECT_EQ(status(), QStringLiteral("正在写入小灯状态"));
  timeOut();  // the lamp write's builder is not there yet: nothing comes back
  tick();
  EXPECT_EQ(status(), QStringLiteral("正在读取小灯状态"));
  EXPECT_EQ(lastWritten(), serialFrame(23));
  EXPECT_EQ(linkState().CommandStackTop, 0);
}

TEST_F(SequencerTest, WaitingCommandHoldsTheNextUntilCompletion) {
  linkState().CommandStack[0] = 13;
  push({37, 1});
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(1));
  EXPECT_TRUE(waiting());
  EXPECT_EQ(timer2().interval(), 5000);
  tick();  // the sequencer is stopped: a tick does nothing
  EXPECT_EQ(port->written.size(), 1);
  replyOfLength(1, 111);
  EXPECT_FALSE(timer2().isEnabled());
  EXPECT_TRUE(timer1().isEnabled());
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(37));
}

TEST_F(SequencerTest, NonWaitingCommandIsFollowedOneIntervalLater) {
  device.ModelCode = 0x0503;
  push({1, 100});
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(100, hex("03 05")));
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(1));
  EXPECT_TRUE(waiting());
}

TEST_F(SequencerTest, LateReplyOfAnotherCodeDoesNotEndTheNextWait) {
  push({37, 1});
  tick();
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
  tick();
  ASSERT_EQ(lastWritten(), serialFrame(37));
  replyOfLength(1, 111);  // the reply to the request that timed out
  EXPECT_TRUE(waiting());
  port->setReceiveThreshold(13);
  replyOfLength(37, 13);
  EXPECT_FALSE(waiting());
}

TEST_F(SequencerTest, SerialPollTurnsIntoTheMeasurementPollOnlyWithAiChannels) {
  struct Case {
    int16_t aiMax;
    int16_t pollAfter;
  };
  for (const Case& c : {Case{7, 8}, Case{-1, 13}}) {
    device.AiMaxIndex = c.aiMax;
    linkState().CommandStack[0] = 13;
    tick();
    EXPECT_EQ(lastWritten(), serialFrame(13));
    EXPECT_EQ(linkState().CommandStack[0], c.pollAfter);
    timeOut();
  }
  // From then on the poll alternates measurement and I/O state.
  device.AiMaxIndex = 7;
  linkState().CommandStack[0] = 8;
  QList<uint8_t> codes;
  for (int i = 0; i < 4; ++i) {
    tick();
    codes << static_cast<uint8_t>(lastWritten().at(2));
    timeOut();
  }
  EXPECT_EQ(codes, (QList<uint8_t>{9, 13, 9, 13}));
}

TEST_F(SequencerTest, MeasurementPollOfADeviceWithoutAiGivesWayToTheIoRead) {
  // The poll slot holds the measurement poll (ReadDIDO put it there, or a
  // download script did); then the device turns out to have no AI channels.
  linkState().CommandStack[0] = 8;
  device.AiMaxIndex = -1;
  for (int round = 0; round < 3; ++round) {
    tick();
    EXPECT_EQ(lastWritten(), serialFrame(13));
    EXPECT_EQ(status(), QStringLiteral("读IO状态"));
    EXPECT_EQ(linkState().CommandStack[0], 13);
    replyOfLength(13, 69);
  }
  EXPECT_EQ(port->written.size(), 3);
  // Above the poll slot a guarded command is still only skipped.
  push({8});
  tick();
  EXPECT_EQ(port->written.size(), 3);
  EXPECT_EQ(linkState().CommandStackTop, 0);
}

namespace {

// A window value whose provider a test makes fail.
struct RaisingValue {
  int code = 0;
};

// A row whose request needs that value and, unlike the catalogue's
// builders, traps nothing: an error raised inside it reaches the sequencer.
constexpr int16_t kRaisingCommand = kFirstTestOnlyCommand;

DeviceOperation raisingRow() {
  DeviceOperation row;
  row.number = kRaisingCommand;
  row.waitMs = 1000;
  row.build = [](OperationContext& link) -> std::optional<SerialRequest> {
    return serialRead(static_cast<uint8_t>(link.window().get<RaisingValue>().code), 7);
  };
  return row;
}

[[maybe_unused]] const bool registered = registerOperations({raisingRow()});

}  // namespace

TEST_F(SequencerTest, ErrorInsideATickIsLoggedShownAndRetried) {
  push({kRaisingCommand});
  bool fails = true;
  link->window().provide<RaisingValue>([&] {
    if (fails) throw TrappedError::typeMismatch();
    return RaisingValue{55};
  });
  tick();
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_EQ(linkState().CommandStackTop, 1);
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());
  EXPECT_TRUE(status().contains(QStringLiteral("1000")) && status().contains(QStringLiteral("类型不匹配")))
      << status().toStdString();
  EXPECT_TRUE(logText().contains(QStringLiteral("\"Timer1_Timer(Form1)\"")));
  tick();  // still wrong: tried again, still on top
  EXPECT_EQ(linkState().CommandStackTop, 1);
  fails = false;
  tick();
  EXPECT_EQ(port->written.size(), 1);
  EXPECT_EQ(lastWritten(), serialFrame(55));
  EXPECT_EQ(linkState().CommandStackTop, 0);
}

// A slot's argument is put into RequestIndex just before its command runs,
// on each run of the slot; a slot without one, and a command its guard
// skips, leave RequestIndex as they find it, and a row that moves it on
// (the slave read's next row) still does.
TEST_F(SequencerTest, AnArgumentReachesRequestIndexJustBeforeItsCommandRuns) {
  linkState().RequestIndex = 77;
  device.AqMaxIndex = -1;
  push({32});
  linkControl().pushCommand(32, 5);
  linkControl().pushCommand(35, 0);
  tick();  // 35 skipped: no AQ channels
  EXPECT_EQ(linkState().RequestIndex, 77);
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(32, hex("05 01")));
  EXPECT_EQ(linkState().RequestIndex, 6);
  replyOfLength(32, 19);
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(32, hex("06 01")));
  replyOfLength(32, 19);

  // Tried again after a trapped tick: the argument again, whatever changed
  // RequestIndex in between.
  linkControl().pushCommand(kRaisingCommand, 3);
  bool fails = true;
  link->window().provide<RaisingValue>([&] {
    if (fails) throw TrappedError::typeMismatch();
    return RaisingValue{55 + operations().requestIndex()};
  });
  tick();
  EXPECT_EQ(linkState().RequestIndex, 3);
  linkState().RequestIndex = 40;
  fails = false;
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(58));
}

TEST_F(SequencerTest, HeldPollingIsNotRestartedByReplyOrTimeOut) {
  struct Case {
    const char* hold;
    bool byTimeOut;
  };
  const Case cases[] = {{"pause", false}, {"pause", true}, {"station", false}, {"station", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hold) + (c.byTimeOut ? " / time-out" : " / reply"));
    choice.paused = false;
    aqStation.AqStationOpen = 0;
    timer1().setEnabled(true);
    push({1});
    tick();
    ASSERT_TRUE(waiting());
    if (std::string(c.hold) == "pause") {
      choice.paused = true;
    } else {
      aqStation.AqStationOpen = 1;
    }
    if (c.byTimeOut) {
      timeOut();
    } else {
      aqStation.AqStationOpen ? link->completeStep() : replyOfLength(1, 111);
    }
    EXPECT_FALSE(timer2().isEnabled());
    EXPECT_FALSE(timer1().isEnabled());
  }
}

TEST_F(SequencerTest, StackProtocol) {
  ASSERT_TRUE(link->replaceCommandStack({13, 35, 39, 8}));
  EXPECT_EQ(linkState().CommandStackTop, 3);
  EXPECT_EQ(linkState().CommandStack[3], 8);
  EXPECT_TRUE(link->pushCommand(24));
  EXPECT_EQ(linkState().CommandStackTop, 4);
  EXPECT_EQ(linkState().CommandStack[4], 24);
  link->emptyCommandStack();
  EXPECT_EQ(linkState().CommandStackTop, 0);
  EXPECT_EQ(linkState().CommandStack[0], 13);
  // A taken command keeps its slot: raising the top exposes it again.
  EXPECT_EQ(linkState().CommandStack[4], 24);
}

TEST_F(SequencerTest, PushOntoAFullStackIsRefusedAndLogged) {
  linkState().CommandStackTop = 10000;
  linkState().CommandStack[10000] = 1;
  EXPECT_FALSE(link->pushCommand(24, QStringLiteral("cmdTest_Click(Form1)")));
  EXPECT_EQ(linkState().CommandStackTop, 10000);
  EXPECT_EQ(linkState().CommandStack[10000], 1);
  EXPECT_TRUE(logText().contains(QStringLiteral("cmdTest_Click(Form1)")));
  EXPECT_TRUE(link->pushCommand(24) == false);
}

}  // namespace qlnf::test

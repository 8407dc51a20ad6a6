// What a push does for the operator's writes: a feeding read pushed while
// its write waits goes beneath it, a feeding read on the line is voided and,
// when it brings more than the write's boxes, asked again beneath it, and a
// write whose own reply puts back what it sent voids its earlier request.
// On rows of the tests' own, so that the catalogue's columns may change.
#include <QList>
#include <optional>

#include "common/transport_choice.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state_test.h"
#include "link/network_fixture.h"
#include "link/operation_context.h"
#include "link/serial_frame.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Serial rows: two reads (the first brings more than the writes' boxes),
// writes fed by them, a write whose reply echoes what it sent, and a write
// built ahead once its argument says so.
constexpr int16_t kRichRead = kFirstTestOnlyCommand + 100, kPlainRead = kRichRead + 1, kWrite = kRichRead + 2,
                  kOtherWrite = kRichRead + 3, kEchoWrite = kRichRead + 4, kFixedWrite = kRichRead + 5,
                  kUnrelatedRead = kRichRead + 6;
constexpr uint8_t kRichCode = 210, kPlainCode = 211, kWriteCode = 212, kOtherCode = 213, kEchoCode = 214,
                  kFixedCode = 215, kUnrelatedCode = 216;
constexpr int32_t kFixedArgument = 9;

// What the rows' handlers saw, and what the write is built from.
struct Seen {
  QList<int16_t> handled;          // the rows whose replies were handled
  QList<int32_t> richArguments;    // RequestIndex as each rich read ran
  uint8_t operatorValue = 0;       // what the writes send
  bool fixed = false;              // the fixed write's block is built
};
Seen seen;

void handled(int16_t row) { seen.handled << row; }

DeviceOperation serialRow(int16_t number, uint8_t code) {
  DeviceOperation row;
  row.number = number;
  row.waitMs = 1000;
  row.replyCode = code;
  return row;
}

std::optional<SerialRequest> sendValue(uint8_t code) { return SerialRequest{code, QByteArray(1, static_cast<char>(seen.operatorValue)), 8}; }

DeviceOperation richRead() {
  DeviceOperation row = serialRow(kRichRead, kRichCode);
  row.build = [](OperationContext& link) -> std::optional<SerialRequest> {
    seen.richArguments << link.requestIndex();
    return serialRead(kRichCode, 8);
  };
  // The device's value comes back into what the writes send.
  row.reply = [](OperationContext&, const QByteArray& frame) {
    handled(kRichRead);
    seen.operatorValue = static_cast<uint8_t>(frame[3]);
  };
  row.askedAgainWhenVoided = true;
  return row;
}

DeviceOperation plainRead() {
  DeviceOperation row = serialRow(kPlainRead, kPlainCode);
  row.request = serialRead(kPlainCode, 8);
  row.reply = [](OperationContext&, const QByteArray& frame) {
    handled(kPlainRead);
    seen.operatorValue = static_cast<uint8_t>(frame[3]);
  };
  return row;
}

DeviceOperation unrelatedRead() {
  DeviceOperation row = serialRow(kUnrelatedRead, kUnrelatedCode);
  row.request = serialRead(kUnrelatedCode, 8);
  row.reply = [](OperationContext&, const QByteArray&) { handled(kUnrelatedRead); };
  return row;
}

const bool serialRowsRegistered = registerOperations({
    richRead(),
    plainRead(),
    unrelatedRead(),
    [] {
      DeviceOperation row = serialRow(kWrite, kWriteCode);
      row.build = [](OperationContext&) { return sendValue(kWriteCode); };
      row.reply = [](OperationContext&, const QByteArray&) { handled(kWrite); };
      row.fedBy = {kRichRead, kPlainRead};
      return row;
    }(),
    [] {
      DeviceOperation row = serialRow(kOtherWrite, kOtherCode);
      row.build = [](OperationContext&) { return sendValue(kOtherCode); };
      row.fedBy = {kRichRead};
      return row;
    }(),
    [] {
      DeviceOperation row = serialRow(kEchoWrite, kEchoCode);
      row.build = [](OperationContext&) { return sendValue(kEchoCode); };
      row.successText = u"回显写入成功";
      // The device echoes the value, and the reply puts it back.
      row.reply = [](OperationContext&, const QByteArray& frame) {
        handled(kEchoWrite);
        seen.operatorValue = static_cast<uint8_t>(frame[3]);
      };
      row.fedBy = {kPlainRead};
      row.refilledByOwnReply = true;
      return row;
    }(),
    [] {
      DeviceOperation row = serialRow(kFixedWrite, kFixedCode);
      row.build = [](OperationContext&) { return sendValue(kFixedCode); };
      row.fedBy = {kRichRead};
      row.builtAhead = [](OperationContext&, std::optional<int32_t> argument) {
        return argument == kFixedArgument && seen.fixed;
      };
      return row;
    }(),
});

QString voidedLine(uint8_t code) {
  return QStringLiteral("写入操作员的值前发出的读请求（功能码%1）的应答已作废").arg(code);
}

class OperatorWrites : public LinkStateTest {
 public:
  void SetUp() override {
    LinkStateTest::SetUp();
    seen = {};
    link->setClockMs([this] { return nowMs; });
    removeLogs();
  }
  // Slots 1 to the top, as they run: the last first.
  QList<int16_t> runOrder() {
    QList<int16_t> order;
    for (int slot = linkState().CommandStackTop; slot >= 1; --slot) order << linkState().CommandStack[slot];
    return order;
  }
  std::optional<int32_t> argumentOf(int16_t command) {
    for (int slot = linkState().CommandStackTop; slot >= 1; --slot)
      if (linkState().CommandStack[slot] == command) return linkState().CommandArguments[slot];
    return std::nullopt;
  }
  // `read` is sent and its reply awaited.
  void onTheLine(int16_t read, std::optional<int32_t> argument = std::nullopt) {
    argument ? linkControl().pushCommand(read, *argument) : linkControl().pushCommand(read);
    tick();
    ASSERT_TRUE(waiting());
  }
  void answer(uint8_t code, uint8_t value) { reply(code, QByteArray(1, static_cast<char>(value))); }
  qint64 nowMs = 100000;
};

// ---------------------------------------------------------------- where a push goes

TEST_F(OperatorWrites, AFeedingReadPushedWhileItsWriteWaitsRunsAfterTheLowestSuchWrite) {
  struct Case {
    const char* name;
    QList<int16_t> waiting;  // pushed first, in this order
    QList<int16_t> order;    // the run order once the read is pushed
    bool fixedStep = false;  // the fixed write's block was built
  };
  const Case cases[] = {
      {"nothing waits: on top", {}, {kRichRead}},
      {"an unrelated read waits: on top", {kUnrelatedRead}, {kRichRead, kUnrelatedRead}},
      {"its write waits: beneath it", {kWrite}, {kWrite, kRichRead}},
      {"two writes it feeds, something between: beneath the lower",
       {kWrite, kUnrelatedRead, kOtherWrite},
       {kOtherWrite, kUnrelatedRead, kWrite, kRichRead}},
      {"a write it does not feed: on top", {kEchoWrite}, {kRichRead, kEchoWrite}},
      {"a write built ahead holds nothing", {kFixedWrite}, {kRichRead, kFixedWrite}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linkControl().emptyCommandStack();
    seen.fixed = c.fixedStep;
    for (const int16_t command : c.waiting)
      command == kFixedWrite ? linkControl().pushCommand(command, kFixedArgument) : linkControl().pushCommand(command);
    ASSERT_TRUE(linkControl().pushCommand(kRichRead));
    EXPECT_EQ(runOrder(), c.order);
  }
}

// A read inserted beneath a write keeps what it was asked with, and what
// it moved up keeps theirs.
TEST_F(OperatorWrites, AReadPutBeneathAWriteKeepsItsArgumentAndTheWritesAboveKeepTheirs) {
  linkControl().pushCommand(kWrite, 5);
  linkControl().pushCommand(kUnrelatedRead, 6);
  linkControl().pushCommand(kRichRead, 7);
  EXPECT_EQ(runOrder(), (QList<int16_t>{kUnrelatedRead, kWrite, kRichRead}));
  EXPECT_EQ(argumentOf(kWrite), 5);
  EXPECT_EQ(argumentOf(kUnrelatedRead), 6);
  EXPECT_EQ(argumentOf(kRichRead), 7);
}

// A click pushes its read-back and its write together: the read-back
// follows its own write, also over an earlier click's same write, but still
// goes beneath another write it feeds.
TEST_F(OperatorWrites, AClicksReadBackFollowsItsOwnWrite) {
  const int16_t click[] = {kRichRead, kWrite};
  ASSERT_TRUE(linkControl().pushCommands(click, QStringLiteral("Test")));
  ASSERT_TRUE(linkControl().pushCommands(click, QStringLiteral("Test")));
  EXPECT_EQ(runOrder(), (QList<int16_t>{kWrite, kRichRead, kWrite, kRichRead}));

  linkControl().emptyCommandStack();
  linkControl().pushCommand(kOtherWrite);
  ASSERT_TRUE(linkControl().pushCommands(click, QStringLiteral("Test")));
  EXPECT_EQ(runOrder(), (QList<int16_t>{kWrite, kOtherWrite, kRichRead}));
}

TEST_F(OperatorWrites, AClicksCommandsStopAtAFullStackWithoutALogLineOfTheirOwn) {
  setCommandStackTop(kCommandStackSlots - 2);
  const int16_t click[] = {kUnrelatedRead, kWrite};
  EXPECT_FALSE(linkControl().pushCommands(click, QStringLiteral("Test(Click)")));
  EXPECT_EQ(linkState().CommandStackTop, kCommandStackSlots - 1);
  EXPECT_EQ(linkState().CommandStack[kCommandStackSlots - 1], kUnrelatedRead);
  EXPECT_EQ(logCount(QStringLiteral("Test(Click)")), 0);
}

// ---------------------------------------------------------------- feeding reads on the line

TEST_F(OperatorWrites, AFeedingReadOnTheLineIsVoidedAndAskedAgainOnlyWhileItsReplyMayCome) {
  struct Case {
    const char* name;
    int16_t read;
    bool timedOut;
    qint64 later;        // ms between its time-out and the click
    bool askedAgain;
  };
  const Case cases[] = {
      {"awaited", kRichRead, false, 0, true},
      {"timed out just now", kRichRead, true, 0, true},
      {"timed out 3 s ago", kRichRead, true, kLateReplyWindowMs, true},
      {"timed out longer ago", kRichRead, true, kLateReplyWindowMs + 1, false},
      {"awaited, bringing only the write's boxes", kPlainRead, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linkControl().emptyCommandStack();
    removeLogs();
    seen = {};
    seen.operatorValue = 1;
    onTheLine(c.read, 4);
    const uint8_t code = c.read == kRichRead ? kRichCode : kPlainCode;
    if (c.timedOut) timeOut();
    nowMs += c.later;
    seen.operatorValue = 42;  // the operator's value
    ASSERT_TRUE(linkControl().pushCommand(kWrite));
    EXPECT_EQ(runOrder(), (c.askedAgain ? QList<int16_t>{kWrite, c.read} : QList<int16_t>{kWrite}));
    // Asked again with what it was asked with.
    if (c.askedAgain) {
      EXPECT_EQ(argumentOf(c.read), 4);
    }
    // The old value arrives: it ends the wait it ends and changes nothing.
    answer(code, 1);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(seen.operatorValue, 42);
    EXPECT_TRUE(seen.handled.isEmpty());
    EXPECT_EQ(logCount(voidedLine(code)), 1);
    // The write sends the operator's value.
    tick();
    EXPECT_EQ(lastWritten(), serialFrame(kWriteCode, QByteArray(1, 42)));
    answer(kWriteCode, 0);
    if (c.askedAgain) {
      tick();
      EXPECT_EQ(seen.richArguments.last(), 4);
      answer(kRichCode, 42);
      EXPECT_EQ(seen.handled, (QList<int16_t>{kWrite, kRichRead}));
    }
    nowMs += 10000;
  }
}

TEST_F(OperatorWrites, AReadAlreadyWaitingBeneathTheWriteIsNotAskedTwice) {
  onTheLine(kRichRead);
  const int16_t click[] = {kRichRead, kWrite};
  ASSERT_TRUE(linkControl().pushCommands(click, QStringLiteral("Test")));
  EXPECT_EQ(runOrder(), (QList<int16_t>{kWrite, kRichRead}));
  EXPECT_EQ(logCount(voidedLine(kRichCode)), 0);  // logged when its reply comes
  answer(kRichCode, 1);
  EXPECT_EQ(logCount(voidedLine(kRichCode)), 1);
}

TEST_F(OperatorWrites, AnUnrelatedReadOnTheLineIsHandled) {
  onTheLine(kUnrelatedRead);
  ASSERT_TRUE(linkControl().pushCommand(kWrite));
  answer(kUnrelatedCode, 1);
  EXPECT_EQ(seen.handled, QList<int16_t>{kUnrelatedRead});
  EXPECT_EQ(runOrder(), QList<int16_t>{kWrite});
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
}

// A push the full stack refuses changes nothing on the line either.
TEST_F(OperatorWrites, APushTheFullStackRefusesSupersedesNothing) {
  onTheLine(kRichRead);
  setCommandStackTop(kCommandStackSlots - 1);
  EXPECT_FALSE(linkControl().pushCommand(kWrite, QStringLiteral("Test(Full)")));
  EXPECT_EQ(linkState().CommandStackTop, kCommandStackSlots - 1);
  answer(kRichCode, 7);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(seen.handled, QList<int16_t>{kRichRead});
  EXPECT_EQ(seen.operatorValue, 7);
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
  EXPECT_EQ(logCount(QStringLiteral("Test(Full)")), 1);
}

// ---------------------------------------------------------------- a write clicked again

TEST_F(OperatorWrites, AWriteClickedAgainVoidsTheReplyThatWouldPutTheFirstValueBack) {
  seen.operatorValue = 1;
  linkControl().pushCommand(kEchoWrite);
  tick();
  ASSERT_TRUE(waiting());
  seen.operatorValue = 2;  // the second click
  linkControl().pushCommand(kEchoWrite);
  host.setStatus(QString());
  answer(kEchoCode, 1);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(seen.operatorValue, 2);
  EXPECT_TRUE(seen.handled.isEmpty());
  EXPECT_EQ(status(), QString());
  EXPECT_EQ(logCount(QStringLiteral("再次写入前发出的同一写请求（功能码214）的应答已作废")), 1);
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(kEchoCode, QByteArray(1, 2)));
  answer(kEchoCode, 2);
  EXPECT_EQ(status(), QStringLiteral("回显写入成功"));
  EXPECT_EQ(seen.handled, QList<int16_t>{kEchoWrite});

  // Clicked again once the first was answered: both go out and are handled.
  removeLogs();
  linkControl().pushCommand(kEchoWrite);
  tick();
  answer(kEchoCode, 2);
  linkControl().pushCommand(kEchoWrite);
  tick();
  answer(kEchoCode, 2);
  EXPECT_EQ(seen.handled.size(), 3);
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
}

// A write that names no feeding read and no echo leaves its own earlier
// request to be handled.
TEST_F(OperatorWrites, AnotherWritesEarlierRequestIsHandled) {
  linkControl().pushCommand(kWrite);
  tick();
  linkControl().pushCommand(kWrite);
  answer(kWriteCode, 0);
  EXPECT_EQ(seen.handled, QList<int16_t>{kWrite});
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
}

// ---------------------------------------------------------------- over the network

constexpr int16_t kNetRichRead = kFirstTestOnlyCommand + 120, kNetWrite = kNetRichRead + 1;
constexpr int32_t kTestService = 10099;

const bool networkRowsRegistered = registerOperations({
    [] {
      DeviceOperation row;
      row.transport = Transport::Network;
      row.number = kNetRichRead;
      row.net = NetKind::Read;
      row.service = kTestService;
      row.item = 1;
      row.reply = [](OperationContext&, const QByteArray&) { handled(kNetRichRead); };
      row.askedAgainWhenVoided = true;
      return row;
    }(),
    [] {
      DeviceOperation row;
      row.transport = Transport::Network;
      row.number = kNetWrite;
      row.waitMs = 1000;
      row.net = NetKind::Write;
      row.service = kTestService;
      row.item = 2;
      row.payload = [](OperationContext&) -> std::optional<QByteArray> { return QByteArray(1, '\x2A'); };
      row.completion = Completion::After;
      row.fedBy = {kNetRichRead};
      return row;
    }(),
});

class NetworkOperatorWrites : public NetworkLinkTest {
 public:
  void SetUp() override {
    NetworkLinkTest::SetUp();
    seen = {};
    link->setClockMs([this] { return nowMs; });
    removeLogs();
  }
  qint64 nowMs = 100000;
};

// A read whose reply may still come is asked again; every reply of a
// feeding read is voided, an answered one's come twice too.
TEST_F(NetworkOperatorWrites, AVoidedReadIsAskedAgainOnlyWhileUnansweredAndRecent) {
  struct Case {
    const char* name;
    bool answered;
    qint64 later;  // ms between the read and the click
    bool another;  // another read went out after it
    bool logged;   // its reply, arriving after the click, is logged as voided
    bool askedAgain;
  };
  const Case cases[] = {
      {"unanswered", false, 0, false, true, true},
      {"answered, its reply come twice", true, 0, false, true, false},
      {"the latest read, unanswered 3 s on", false, kNetReplyWindowMs + 1, false, true, false},
      {"unanswered 3 s on, another read after it", false, kNetReplyWindowMs + 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linkControl().emptyCommandStack();
    removeLogs();
    linkControl().pushCommand(kNetRichRead);
    tick();
    const uint16_t sequence = lastSequence(kNetReadKind);
    if (c.answered) readReply(QByteArray(8, '\0'));
    if (c.another) {
      ASSERT_TRUE(link->ReadCmd({kTestService, 3, 0}));
    }
    nowMs += c.later;
    seen = {};
    ASSERT_TRUE(linkControl().pushCommand(kNetWrite));
    QList<int16_t> queued;
    for (int slot = pagePort().commandStackTop(); slot >= 1; --slot) queued << pagePort().commandAt(slot);
    EXPECT_EQ(queued, (c.askedAgain ? QList<int16_t>{kNetWrite, kNetRichRead} : QList<int16_t>{kNetWrite}));
    deliver(replyDatagram(0x4C, sequence, QByteArray(8, '\0')));
    EXPECT_TRUE(seen.handled.isEmpty());
    EXPECT_EQ(logCount(QStringLiteral("写入操作员的值前发出的读请求（服务10099 项1 索引0）")), c.logged ? 1 : 0);
    nowMs += 10000;
  }
}

}  // namespace
}  // namespace qlnf::test

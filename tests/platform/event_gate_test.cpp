// Events never interleave: timer ticks, serial receive events and datagrams
// that fall while a message box of a handler is open wait until that handler
// has ended.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "common/operator_message.h"
#include "platform/dialogs.h"
#include "platform/event_gate.h"
#include "platform/qt_platform.h"
#include "platform/qt_serial_port.h"
#include "platform/qt_timer.h"
#include "platform/qt_udp_socket.h"
#include "sim/simulator.h"
#include "support/loopback.h"
#include "support/wait.h"

using namespace qlnf;
using namespace qlnf::test;

namespace {

// Runs `f` from the event loop, as a control event or timer tick would.
void asHandler(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

// Presses `button` of the open message box once `ready` holds (checked every
// few milliseconds on a timer that bypasses the gate, as the operator would),
// or after five seconds, so that a failing test ends instead of hanging.
void pressWhen(QMessageBox::StandardButton button, std::function<bool()> ready = [] { return true; },
               std::function<void(QMessageBox*)> inspect = {}) {
  // The timer is parented to qApp so that it outlives the caller, which is about to block in a
  // message box. The deadline is shared so that each copy of the lambda sees one clock.
  auto* poll = new QTimer(qApp);
  auto deadline = std::make_shared<QDeadlineTimer>(5000);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // It waits until a modal box is active and ready holds; once the five seconds pass, it presses
    // regardless of ready.
    if (!box || (!ready() && !deadline->hasExpired())) return;
    // Deletion is deferred because this runs inside the timer's own timeout; stop keeps it from
    // firing again before then.
    poll->deleteLater();
    poll->stop();
    if (inspect) inspect(box);
    box->button(button)->click();
  });
  poll->start(5);
}

}  // namespace

// Events posted while a GateHold lives wait in the gate. Posting a second time under a key that
// already has an event waiting (here &owner) adds nothing, so "b again" never runs and three
// events are pending.
TEST(EventGate, HeldEventsRunFromTheEventLoopInArrivalOrderAfterTheRelease) {
  EventGate& gate = EventGate::instance();
  QObject owner;
  QStringList ran;
  {
    GateHold box;
    gate.post(&owner, [&] { ran << "a"; });
    gate.post(&owner, [&] { ran << "b"; }, &owner);
    gate.post(&owner, [&] { ran << "b again"; }, &owner);  // the same event is waiting already
    gate.post(&owner, [&] { ran << "c"; });
    EXPECT_EQ(gate.pending(), 3);
  }
  // Releasing the gate does not run the held events on the spot; they are replayed from the event
  // loop.
  EXPECT_TRUE(ran.isEmpty());  // not inside the handler that released the gate
  ASSERT_TRUE(waitUntil([&] { return gate.pending() == 0; }));
  EXPECT_EQ(ran, (QStringList{"a", "b", "c"}));

  // Nothing holds: an event runs at once.
  gate.post(&owner, [&] { ran << "d"; });
  // With no hold, post runs the event before it returns.
  EXPECT_EQ(ran.last(), QStringLiteral("d"));
}

// postBounded with a limit of 3 keeps only the newest three events of that owner. Of 0 to 4, that
// leaves 2, 3 and 4, and the values it returns add up to 2 dropped. "other" is unbounded and still
// runs first.
TEST(EventGate, BoundedEventsKeepTheNewestAndTheReplayLetsTheEventLoopRunBetween) {
  EventGate& gate = EventGate::instance();
  QObject owner, other;
  QStringList ran;
  int dropped = 0;
  {
    GateHold box;
    gate.post(&other, [&] { ran << "other"; });
    for (int k = 0; k < 5; ++k) dropped += gate.postBounded(&owner, [&ran, k] { ran << QString::number(k); }, 3);
    EXPECT_EQ(gate.pending(), 4);
  }
  EXPECT_EQ(dropped, 2);
  // Something the event loop has to do meanwhile gets its turn before the
  // backlog is through.
  QTimer::singleShot(0, qApp, [&] { ran << "loop"; });
  ASSERT_TRUE(waitUntil([&] { return gate.pending() == 0 && ran.contains("loop"); }));
  EXPECT_EQ(ran.mid(0, 1), QStringList{"other"});
  QStringList held = ran;
  held.removeAll("loop");
  EXPECT_EQ(held, (QStringList{"other", "2", "3", "4"}));
  // The single-shot queued after the release runs before the last held event, which shows the
  // replay yields to the event loop between events.
  EXPECT_LT(ran.indexOf("loop"), ran.size() - 1);
}

// If a replayed event opens a new hold, the remaining events wait for that hold to end. An event
// whose owner is destroyed before its turn is discarded.
TEST(EventGate, AnEventThatOpensABoxHoldsTheRestAndADestroyedOwnerLosesItsEvents) {
  EventGate& gate = EventGate::instance();
  QObject owner;
  auto gone = std::make_unique<QObject>();
  QStringList ran;
  std::unique_ptr<GateHold> secondBox;
  {
    GateHold box;
    gate.post(&owner, [&] {
      ran << "opens a box";
      secondBox = std::make_unique<GateHold>();
    });
    gate.post(gone.get(), [&] { ran << "of a destroyed object"; });
    gate.post(&owner, [&] { ran << "last"; });
  }
  gone.reset();
  ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }));
  // The pause gives any wrongly released event time to run, so the check that only the first ran
  // means something.
  pumpFor(10);
  EXPECT_EQ(ran, QStringList{"opens a box"});
  secondBox.reset();
  ASSERT_TRUE(waitUntil([&] { return gate.pending() == 0; }));
  EXPECT_EQ(ran, (QStringList{"opens a box", "last"}));
}

// The tick comes due while the box is open. ready waits until it is pending at the gate, so it
// runs only after the handler logs "end". The tick disables the timer so that it is logged once.
TEST(EventGate, TimerTickDuringAMessageBoxRunsAfterTheHandler) {
  QtPlatform platform;
  auto timer = platform.createTimer();
  QStringList events;
  timer->onTick = [&] {
    events << "tick";
    timer->setEnabled(false);
  };
  timer->setInterval(5);

  asHandler([&] {
    events << "begin";
    timer->setEnabled(true);
    pressWhen(QMessageBox::Ok, [&] { return EventGate::instance().pending() > 0; });
    platform.dialogs().messageOk(QStringLiteral("提示"), QStringLiteral("等待"));
    events << "end";
  });
  ASSERT_TRUE(waitUntil([&] { return events.contains("tick"); }));
  EXPECT_EQ(events, (QStringList{"begin", "end", "tick"}));
}

TEST(EventGate, TickHeldByABoxIsDroppedWhenTheHandlerStopsTheTimer) {
  QtPlatform platform;
  auto timer = platform.createTimer();
  int ticks = 0;
  timer->onTick = [&] { ++ticks; };
  timer->setInterval(5);
  bool done = false;
  asHandler([&] {
    timer->setEnabled(true);
    pressWhen(QMessageBox::Yes, [&] { return EventGate::instance().pending() > 0; });
    platform.dialogs().messageYesNo(QStringLiteral("提示"), QStringLiteral("停止?"));
    // Disabling the timer while its tick is held drops that tick. The 30 ms pump afterwards leaves
    // time for a tick that wrongly survived.
    timer->setEnabled(false);
    done = true;
  });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  pumpFor(30);
  EXPECT_EQ(ticks, 0);
}

TEST(EventGate, DatagramsAndSerialRepliesDuringTwoBoxesWaitForTheHandlerInArrivalOrder) {
  sim::Simulator device;
  QString error;
  ASSERT_TRUE(device.start(&error)) << qPrintable(error);
  // The serial port number 2 resolves to the simulator's device through this variable.
  qputenv("QLNF_COM2", device.serialPath().toLocal8Bit());

  QtPlatform platform;
  auto serial = platform.createSerialPort();
  serial->setPortNumber(2);
  ASSERT_TRUE(serial->open());
  bindProgramAtProcessAddress();
  auto socket = platform.createUdpSocket();
  ASSERT_TRUE(socket->bind(0));

  QStringList events;
  serial->onReceive = [&] { events << "serial " + QString::fromLatin1(serial->readAll()); };
  // With a threshold of 3, the three bytes "abc" are expected as one receive event.
  serial->setReceiveThreshold(3);
  socket->onDatagram = [&](const QByteArray& d, const QString&, quint16) { events << "datagram " + QString::fromLatin1(d); };

  const quint16 port = socket->localPort();
  EventGate& gate = EventGate::instance();
  asHandler([&] {
    events << "begin";
    // While the first box is open: a datagram, a serial reply, a datagram,
    // each sent once the one before is waiting at the gate.
    int sentSoFar = 0;
    pressWhen(QMessageBox::Ok, [&] {
      // Each item is sent only once the one before it is pending, which fixes the arrival order.
      // When pending reaches 3, nothing more is sent, sentSoFar becomes 4 and the box is pressed.
      if (gate.pending() == sentSoFar) {
        if (sentSoFar == 0) device.sendDatagramRaw("d1", bindAddress(), port);
        if (sentSoFar == 1) device.sendSerialRaw("abc");
        if (sentSoFar == 2) device.sendDatagramRaw("d2", bindAddress(), port);
        ++sentSoFar;
      }
      return sentSoFar > 3;
    });
    platform.dialogs().messageOk(QStringLiteral("提示"), QStringLiteral("第一个"));
    events << "first box closed";
    // The second box is closed with Cancel while the three events are still held; they run only
    // after "end".
    pressWhen(QMessageBox::Cancel);
    platform.dialogs().messageOkCancel(QStringLiteral("提示"), QStringLiteral("第二个"));
    events << "end";
  });
  ASSERT_TRUE(waitUntil([&] { return events.size() == 6; }));
  EXPECT_EQ(events, (QStringList{"begin", "first box closed", "end", "datagram d1", "serial abc", "datagram d2"}));

  serial->close();
  // Unsetting the variable keeps COM2 from pointing at the stopped simulator in later tests.
  qunsetenv("QLNF_COM2");
}

TEST(QtDialogs, BoxesShowTitleTextAndIconAndReturnTheButtonPressed) {
  QtPlatform platform;
  Dialogs& dialogs = platform.dialogs();
  const struct {
    QMessageBox::StandardButton press;
    bool yesNo;
    MsgAnswer expected;
  } cases[] = {
      {QMessageBox::Yes, true, MsgAnswer::Yes},
      {QMessageBox::No, true, MsgAnswer::No},
      {QMessageBox::Ok, false, MsgAnswer::Ok},
      {QMessageBox::Cancel, false, MsgAnswer::Cancel},
  };
  for (const auto& c : cases) {
    QString title, text, okText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The inspect callback reads the box's title, text, icon and button text while the box is
    // still open.
    pressWhen(c.press, [] { return true; }, [&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      okText = box->button(c.yesNo ? QMessageBox::Yes : QMessageBox::Ok)->text();
    });
    const MsgAnswer a = c.yesNo ? dialogs.messageYesNo(QStringLiteral("请注意"), QStringLiteral("继续吗?"), MsgIcon::Warning)
                                : dialogs.messageOkCancel(QStringLiteral("请注意"), QStringLiteral("继续吗?"), MsgIcon::Warning);
    EXPECT_EQ(a, c.expected);
    EXPECT_EQ(title, QStringLiteral("请注意"));
    EXPECT_EQ(text, QStringLiteral("继续吗?"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    // The expected label depends on the button: the Yes button of a yes/no box or the OK button of
    // an OK/cancel box.
    EXPECT_EQ(okText, c.yesNo ? QStringLiteral("是(&Y)") : QStringLiteral("确定"));
  }
  // The boxes hold the gate only while they are open, so nothing is left held after the last box
  // closes.
  EXPECT_FALSE(EventGate::instance().isHeld());
}

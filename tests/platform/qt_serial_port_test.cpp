// The Qt serial adapter on a pseudo-terminal played by the device simulator.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/event_gate.h"
#include "platform/sim_fixture.h"
#include "sim/sim_frame.h"
#include "support/log_files.h"

using namespace qlnf;
using namespace qlnf::test;
using sim::Fault;
using sim::FaultKind;

namespace {

const QByteArray kSysInfoRequest("\x55\x55\x01\x7E\x80\xAA\xAA", 7);

// Sleeps without pumping the event loop: what arrives stays with the system.
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

QByteArray makeFrameForTest() { return QByteArray("\x55\x55\x0D\x7E\x85\xAA\xAA", 7); }

}  // namespace

TEST_F(SerialSimTest, ReplyInTwoChunksRaisesOneReceiveEventWithTheWholeReply) {
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.deviceType = 0x6B; });
  sim.faultNextReply({FaultKind::Split, 40, 50});

  send(kSysInfoRequest, 111);
  ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
  ASSERT_TRUE(sim.waitForSent(2));  // both chunks left the device
  pumpFor(30);

  ASSERT_EQ(received.size(), 1);
  const QByteArray reply = received[0];
  EXPECT_EQ(waitingAtEvent[0], 111);
  ASSERT_EQ(reply.size(), 111);
  EXPECT_EQ(reply.left(3), QByteArray("\x55\x55\x01", 3));
  EXPECT_EQ(reply.right(2), QByteArray("\xAA\xAA", 2));
  EXPECT_EQ(static_cast<uint8_t>(reply[3 + 30]), 0x6B);
  EXPECT_EQ(sim::crc16(reply.mid(2, 105)), static_cast<uint16_t>(uint8_t(reply[107]) | uint8_t(reply[108]) << 8));

  const auto sent = sim.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes.size(), 50);
  EXPECT_GE(sent[1].time - sent[0].time, std::chrono::milliseconds(35));

  const auto log = sim.requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].ok());
  EXPECT_EQ(log[0].code, 1);
  EXPECT_EQ(log[0].raw, kSysInfoRequest);
  EXPECT_EQ(log[0].baud, 9600);
}

TEST_F(SerialSimTest, ReceiveEventWaitsUntilTheBytesAreTakenBeforeFiringAgain) {
  int events = 0;
  port.onReceive = [&] { ++events; };  // does not take the bytes
  port.setReceiveThreshold(4);

  sim.sendSerialRaw("abcd");
  ASSERT_TRUE(waitUntil([&] { return events == 1; }));
  sim.sendSerialRaw("efgh");
  ASSERT_TRUE(sim.waitForSent(2));
  ASSERT_TRUE(waitUntil([&] { return port.bytesWaiting() == 8; }));
  pumpFor(20);
  EXPECT_EQ(events, 1);

  EXPECT_EQ(port.readAll(), QByteArray("abcdefgh"));
  sim.sendSerialRaw("ijk");
  ASSERT_TRUE(waitUntil([&] { return port.bytesWaiting() == 3; }));
  pumpFor(20);
  EXPECT_EQ(events, 1);  // below the threshold
  sim.sendSerialRaw("l");
  ASSERT_TRUE(waitUntil([&] { return events == 2; }));

  // A new threshold re-arms the event for what is already waiting.
  port.setReceiveThreshold(2);
  ASSERT_TRUE(waitUntil([&] { return events == 3; }));
  EXPECT_EQ(port.readAll(), QByteArray("ijkl"));
}

TEST_F(SerialSimTest, ClearInputDropsWhatTheSystemHoldsToo) {
  port.setReceiveThreshold(1);
  sim.sendSerialRaw("stale bytes");
  // No Qt pumping here: the bytes stay with the system until they are all
  // on the program's side of the line.
  for (int i = 0; i < 5000 && (sim.sentCount() == 0 || sim.serialUnread() < 11); ++i) sleepMs(1);
  ASSERT_EQ(sim.sentCount(), 1u);
  ASSERT_EQ(sim.serialUnread(), 11);
  port.clearInput();
  pumpFor(30);
  EXPECT_EQ(port.bytesWaiting(), 0);
  EXPECT_TRUE(received.isEmpty());

  sim.sendSerialRaw("fresh");
  ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
  EXPECT_EQ(received.join(), QByteArray("fresh"));
}

TEST_F(SerialSimTest, OpenPortSwitchesToTheUpgradeSpeedAndBack) {
  const QByteArray ioRequest("\x55\x55\x0D\x7E\x85\xAA\xAA", 7);
  send(kSysInfoRequest, 111);
  ASSERT_TRUE(sim.waitForRequests(1));

  ASSERT_TRUE(port.setSettings(QStringLiteral("115200,N,8,1")));
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(port.settings(), QStringLiteral("115200,N,8,1"));
  send(ioRequest, 69);
  ASSERT_TRUE(sim.waitForRequests(2));

  ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,1")));
  send(kSysInfoRequest, 111);
  ASSERT_TRUE(sim.waitForRequests(3));

  // A text the port refuses changes nothing.
  EXPECT_FALSE(port.setSettings(QStringLiteral("9600,N,8")));
  EXPECT_EQ(port.errorNumber(), 380);
  EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
  send(ioRequest, 69);
  ASSERT_TRUE(sim.waitForRequests(4));

  const auto log = sim.requests();
  const int speeds[] = {9600, 115200, 9600, 9600};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(log[i].ok()) << i;
    EXPECT_EQ(log[i].baud, speeds[i]) << i;
  }
  EXPECT_EQ(log[1].code, 13);
}

TEST_F(SerialSimTest, SettingsGivenWhileClosedApplyAtTheNextOpen) {
  port.close();
  ASSERT_TRUE(port.setSettings(QStringLiteral("115200,N,8,1")));
  ASSERT_TRUE(port.open());
  send(kSysInfoRequest, 111);
  ASSERT_TRUE(sim.waitForRequests(1));
  EXPECT_EQ(sim.requests()[0].baud, 115200);
}

TEST(QtSerialPort, ErrorsCarryTheNumbersOfTheSerialControl) {
  // A name of its own: the port's lock file would make two runs at once
  // see each other's port as in use.
  qputenv("QLNF_COM9", "/dev/qlnf-no-such-port-" + QByteArray::number(QCoreApplication::applicationPid()));
  QtSerialPort port;
  port.setPortNumber(9);
  EXPECT_FALSE(port.open());
  EXPECT_EQ(port.errorNumber(), 8002);
  EXPECT_FALSE(port.errorText().isEmpty());
  EXPECT_FALSE(port.isOpen());
  qunsetenv("QLNF_COM9");

  for (int n : {0, 17}) {
    port.setPortNumber(n);
    EXPECT_FALSE(port.open()) << n;
    EXPECT_EQ(port.errorNumber(), 8002) << n;
  }

  EXPECT_FALSE(port.write("x"));
  EXPECT_EQ(port.errorNumber(), 8012);

  EXPECT_FALSE(port.setSettings(QStringLiteral("fast")));
  EXPECT_EQ(port.errorNumber(), 380);
  EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
}

TEST_F(SerialSimTest, OpeningAnOpenPortIsRefused) {
  EXPECT_FALSE(port.open());
  EXPECT_EQ(port.errorNumber(), 8013);
  EXPECT_TRUE(port.isOpen());
  // The number of an open port stays.
  port.setPortNumber(2);
  EXPECT_EQ(port.portNumber(), 1);
}

// A device may answer faster than the line could carry the request; the
// sender empties the input right after its write all the same.
TEST_F(SerialSimTest, WrittenBytesLeaveOnlyAfterTheHandlerYetBeforeAClose) {
  ASSERT_TRUE(port.write(kSysInfoRequest));
  sleepMs(30);  // the handler goes on without returning to the event loop
  EXPECT_EQ(sim.requestCount(), 0u);
  port.clearInput();
  port.setReceiveThreshold(111);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0].size(), 111);

  ASSERT_TRUE(port.write(makeFrameForTest()));
  port.close();
  ASSERT_TRUE(sim.waitForRequests(2));
  EXPECT_EQ(sim.requests()[1].code, 13);
}

// A message box of a receive handler must not stop the reading: the device
// keeps sending while the box is up, the adapter keeps taking it off the
// line and holds no more than its bound, the newest bytes.
TEST_F(SerialSimTest, BytesArrivingWhileAHandlersBoxIsOpenAreReadAndHeldWithinTheBound) {
  removeLogs();
  constexpr int kChunk = 1024;
  constexpr int kChunks = 160;  // far more than the line holds for a program that does not read
  QByteArray stream;
  for (int i = 0; i < kChunk * kChunks; ++i) stream.append(static_cast<char>((i * 7 + i / 251) & 0xFF));

  int events = 0;
  int mostHeld = 0;
  int eventsDuringBox = -1;
  QByteArray afterBox;
  port.onReceive = [&] {
    if (++events > 1) {
      afterBox = port.readAll();
      return;
    }
    ASSERT_EQ(port.readAll(), QByteArray("open"));
    GateHold box;  // the handler's message box
    const size_t before = sim.sentCount();
    const qint64 written = sim.serialBytesWritten();
    for (int i = 0; i < kChunks; ++i) {
      sim.sendSerialRaw(stream.mid(i * kChunk, kChunk));
      // Each chunk is taken off the line before the next one comes, however
      // slowly the machine runs: a program that stopped reading would leave
      // it there.
      ASSERT_TRUE(waitUntil([&] {
        mostHeld = std::max(mostHeld, port.bytesWaiting());
        return sim.sentCount() == before + i + 1 && sim.serialBytesWritten() >= written + (i + 1) * kChunk &&
               sim.serialUnread() == 0;
      })) << "chunk " << i;
    }
    waitUntil([&] { return port.bytesWaiting() >= QtSerialPort::kInputLimit; }, 1000);
    pumpFor(20);
    mostHeld = std::max(mostHeld, port.bytesWaiting());
    eventsDuringBox = events;
  };
  port.setReceiveThreshold(4);
  sim.sendSerialRaw("open");
  const bool eventAfterBox = waitUntil([&] { return events == 2; });
  pumpFor(20);

  // Every chunk left the device whole: the line never filled up.
  const auto sent = sim.sent();
  ASSERT_EQ(sent.size(), static_cast<size_t>(kChunks + 1));
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].bytes.size(), kChunk) << i;

  EXPECT_EQ(eventsDuringBox, 1);
  EXPECT_LE(mostHeld, QtSerialPort::kInputLimit);
  ASSERT_TRUE(eventAfterBox);
  EXPECT_EQ(events, 2);  // one event once the box is closed
  EXPECT_EQ(afterBox, stream.right(QtSerialPort::kInputLimit));
  EXPECT_EQ(logCount(QStringLiteral("串口接收缓冲区溢出")), 1);
  EXPECT_EQ(logCount(QStringLiteral("已丢弃 %1 字节").arg(stream.size() - QtSerialPort::kInputLimit)), 1);

  // The next reply is whole again and drops nothing.
  send(kSysInfoRequest, 111);
  ASSERT_TRUE(waitUntil([&] { return events == 3; }));
  EXPECT_EQ(afterBox.size(), 111);
  EXPECT_EQ(logCount(QStringLiteral("串口接收缓冲区溢出")), 1);
}

namespace {

// Counts the socket-notifier activations the event loop delivers: a port
// whose notifiers fire on a dead descriptor shows up as one per loop turn.
class NotifierActivations : public QObject {
 public:
  NotifierActivations() { qApp->installEventFilter(this); }
  ~NotifierActivations() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::SockAct) ++count;
    return false;
  }
};

}  // namespace

// The device end of the line goes away mid-session (a pulled USB adapter
// looks the same to the program) and later comes back under the same name.
TEST(QtSerialPort, ADeviceThatGoesAwayClosesThePortOnceAndItOpensAgainWhenTheDeviceIsBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString link = dir.filePath(QStringLiteral("ttyQLNF"));
  qputenv("QLNF_COM1", QFile::encodeName(link));

  enum class When { Idle, Writing, ChangingSpeed };
  for (When when : {When::Idle, When::Writing, When::ChangingSpeed}) {
    SCOPED_TRACE(when == When::Idle      ? "the line is idle when the device goes"
                 : when == When::Writing ? "bytes wait to leave when the device goes"
                                         : "a speed change pushes out bytes after the device went");
    auto device = std::make_unique<sim::Simulator>();
    QString error;
    ASSERT_TRUE(device->start(&error)) << qPrintable(error);
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(device->serialPath(), link));

    QtSerialPort port;
    int lost = 0;
    bool openAtLoss = true;
    int errorAtLoss = 0;
    port.onLost = [&] {
      ++lost;
      openAtLoss = port.isOpen();
      errorAtLoss = port.errorNumber();
    };
    QList<QByteArray> received;
    port.onReceive = [&] { received.append(port.readAll()); };
    ASSERT_TRUE(port.open()) << port.errorNumber() << " " << qPrintable(port.errorText());
    ASSERT_TRUE(port.write(kSysInfoRequest));
    port.setReceiveThreshold(111);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));

    device->stop();
    if (when != When::Idle) port.write(kSysInfoRequest);
    if (when == When::ChangingSpeed) {
      port.setSettings(QStringLiteral("115200,N,8,1"));
      EXPECT_FALSE(port.isOpen());  // found at once, not at the next loop turn
      EXPECT_EQ(lost, 0);           // told from the event loop
    }
    ASSERT_TRUE(waitUntil([&] { return lost == 1; }));
    EXPECT_FALSE(openAtLoss);
    EXPECT_EQ(errorAtLoss, 8010);
    EXPECT_FALSE(port.errorText().isEmpty());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.bytesWaiting(), 0);

    // The owner keeps polling: every write is refused and the loop stays
    // quiet (before, each turn failed a write or read on the dead line).
    constexpr int kTurns = 600;
    NotifierActivations activations;
    int refused = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
      if (!port.write(kSysInfoRequest) && port.errorNumber() == 8012) ++refused;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(refused, kTurns);
    EXPECT_LE(activations.count, 5);
    EXPECT_EQ(lost, 1);

    // The device is back under the same name.
    device = std::make_unique<sim::Simulator>();
    ASSERT_TRUE(device->start(&error)) << qPrintable(error);
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(device->serialPath(), link));
    ASSERT_TRUE(port.open()) << port.errorNumber() << " " << qPrintable(port.errorText());
    EXPECT_EQ(port.errorNumber(), 0);
    ASSERT_TRUE(port.write(kSysInfoRequest));
    port.setReceiveThreshold(111);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1].size(), 111);
    ASSERT_EQ(device->requestCount(), 1u);
    EXPECT_EQ(lost, 1);
    port.close();
  }
  qunsetenv("QLNF_COM1");
}

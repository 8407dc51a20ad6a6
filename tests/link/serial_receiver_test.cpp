// The serial line: the frame, its CRC and the sender; the receiver:
// counting, CRC, header and trailer, split delivery, the AQ station hand-off
// and completion by the expected function code.
#include <QFile>

#include "common/aq_station_state.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/link_state_test.h"
#include "link/seam_recorders.h"
#include "link/serial_frame.h"
#include "support/fake_link_host.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

TEST(SerialFrame, CrcIsTheModbusKind) {
  EXPECT_EQ(crc16Modbus(QByteArray("123456789"), 0, 8), 0x4B37);
  EXPECT_EQ(crc16Modbus(QByteArray("x"), 1, 0), 0xFFFF);  // empty range
  EXPECT_THROW(crc16Modbus(QByteArray("12"), 0, 2), TrappedError);
}

TEST(SerialFrame, RequestsWithoutPayloadMatchTheDeviceDocumentation) {
  EXPECT_EQ(serialFrame(1), hex("55 55 01 7E 80 AA AA"));
  EXPECT_EQ(serialFrame(13), hex("55 55 0D 7E 85 AA AA"));
}

TEST(SerialFrame, ReceivedFrameWithRightCrcLeavesZeroResidue) {
  const QByteArray good = serialFrame(37, hex("01 02 03 04 05 06"));
  LinkState s;
  s.FrameBuffer = good;
  s.CrcLength = static_cast<int16_t>(good.size() + 2);
  CrcCheck(s);
  EXPECT_EQ(s.CrcValue, 0u);
  EXPECT_TRUE(serialCrcOk(good));

  QByteArray bad = good;
  bad[5] = static_cast<char>(bad[5] ^ 0x10);
  s.FrameBuffer = bad;
  CrcCheck(s);
  EXPECT_NE(s.CrcValue, 0u);
  EXPECT_FALSE(serialCrcOk(bad));
  // Too short to carry a CRC: never right, and nothing is read out of range.
  EXPECT_FALSE(serialCrcOk(hex("55 55 AA")));
}

TEST(SerialFrame, FramingNeedsHeaderAndTrailer) {
  EXPECT_TRUE(serialFramingOk(serialFrame(1)));
  EXPECT_FALSE(serialFramingOk(hex("55 54 01 7E 80 AA AA")));
  EXPECT_FALSE(serialFramingOk(hex("55 55 01 7E 80 AA AB")));
  EXPECT_FALSE(serialFramingOk(hex("55 55 AA")));
  EXPECT_FALSE(serialFramingOk(QByteArray()));
}

using SendCommandTest = LinkStateTest;

TEST_F(SendCommandTest, CompletesWritesAndArmsTheReceiveSide) {
  port->deliver(hex("01 02 03"));  // stale bytes of an earlier reply
  link->send(serialRead(1, 111));  // the system information read
  ASSERT_EQ(port->written.size(), 1);
  EXPECT_EQ(port->written[0], hex("55 55 01 7E 80 AA AA"));
  EXPECT_EQ(port->bytesWaiting(), 0);
  EXPECT_EQ(port->receiveThreshold(), 111);
  EXPECT_TRUE(watchdog().isEnabled());
  EXPECT_EQ(linkState().PendingReplyCode, 1);
}

TEST_F(SendCommandTest, WatchdogIntervalFollowsTheFunctionCode) {
  // Codes 4, 10 and 11 set 5000 ms; every other code keeps the interval in
  // force, e.g. the RAM test's 16000 ms.
  struct Case {
    uint8_t code;
    int before;
    int after;
  };
  const Case cases[] = {{10, 16000, 5000}, {4, 16000, 5000}, {11, 8000, 5000}, {1, 16000, 16000}, {13, 7000, 7000}};
  for (const Case& c : cases) {
    watchdog().setInterval(c.before);
    frameRequest(c.code, 7, 7);
    link->SendCommand();
    EXPECT_EQ(watchdog().interval(), c.after) << "code " << int(c.code);
  }
}

TEST_F(SendCommandTest, FailuresAreLoggedAndNothingIsSent) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"port closed", [&] { port->close(); frameRequest(1, 7, 111); }},
      {"buffer shorter than the frame length", [&] { frameRequest(1, 7, 111); linkState().FrameLength = 9; }},
      {"buffer longer than the frame length", [&] { frameRequest(1, 9, 111); linkState().FrameLength = 7; }},
      {"frame length below 4", [&] { frameRequest(1, 7, 111); linkState().FrameLength = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(QStringLiteral("ORV7000ErrorLog.ini"));
    port->open();
    port->written.clear();
    c.arrange();
    link->SendCommand();
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_EQ(linkState().PendingReplyCode, -1);
    EXPECT_TRUE(logText().contains(QStringLiteral("SendCommand(Form1)")));
  }
}


class ReceiverTest : public LinkStateTest {
 public:
  // A request for `code` whose reply is `length` bytes is awaited.
  void await(uint8_t code, int length) {
    frameRequest(code, 7, static_cast<int16_t>(length));
    link->SendCommand();
    timer1().setEnabled(false);
    timer2().setInterval(5000);
    timer2().setEnabled(true);
  }
  QByteArray frameOfLength(uint8_t code, int length) { return serialFrame(code, QByteArray(length - 7, '\x11')); }
  // What a reply that is taken leaves in the status line: its row's success
  // text, nothing else of the receiver's.
  static QString takenText(uint8_t code) {
    const DeviceOperation* row = findSerialReply(code);
    return row && row->successText ? QString::fromUtf16(row->successText) : QString();
  }
};

TEST_F(ReceiverTest, CrcIsCheckedBelow298Bytes) {
  struct Case {
    int length;
    bool corrupt;
    bool completes;
    const char* text;
  };
  const Case cases[] = {
      {297, false, true, ""},
      {297, true, false, "CRC 校验错误"},
      {298, true, true, ""},  // long replies are taken without a check
      {519, true, true, ""},
      {7, true, false, "CRC 校验错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << (c.corrupt ? " corrupted" : ""));
    await(73, c.length);
    host.setStatus(QStringLiteral("before"));
    QByteArray f = frameOfLength(73, c.length);
    if (c.corrupt) f[c.length - 4] = static_cast<char>(f[c.length - 4] ^ 0x01);
    port->deliver(f);
    EXPECT_EQ(!waiting(), c.completes);
    EXPECT_EQ(status(), c.completes ? takenText(73) : QString::fromUtf8(c.text));
    if (!c.completes) {
      timeOut();  // a corrupted reply ends like a lost one
      EXPECT_EQ(status(), QStringLiteral("通讯超时"));
    }
  }
}

TEST_F(ReceiverTest, LongReplyIsTakenOnlyAtTheLengthItsRequestAsked) {
  struct Case {
    uint8_t code;
    int asked;     // reply length of the request
    int received;  // length of the framed bytes that came
    bool taken;
  };
  const Case cases[] = {
      {1, 111, 300, false},  // noise in answer to the system-information read
      {37, 13, 519, false},
      {68, 495, 495, true},  // the forwarding table, as asked
      {68, 495, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.code) << ": " << c.asked << " asked, " << c.received << " came");
    await(c.code, c.asked);
    port->setReceiveThreshold(c.received);
    port->deliver(frameOfLength(c.code, c.received));
    EXPECT_EQ(!waiting(), c.taken);
    EXPECT_EQ(status(), c.taken ? takenText(c.code) : QStringLiteral("CRC 校验错误"));
    if (!c.taken) timeOut();
  }
}

TEST_F(ReceiverTest, WrongHeaderOrTrailerIsIgnoredSilently) {
  for (int badByte : {0, 1, 11, 12}) {
    SCOPED_TRACE(badByte);
    await(37, 13);
    host.setStatus(QStringLiteral("正在读设备MAC地址"));
    QByteArray f = frameOfLength(37, 13);
    f[badByte] = 0x00;
    port->deliver(f);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(status(), QStringLiteral("正在读设备MAC地址"));
    timeOut();
    EXPECT_EQ(status(), QStringLiteral("通讯超时"));
    EXPECT_TRUE(timer1().isEnabled());
  }
}

TEST_F(ReceiverTest, SplitReplyIsHandledOnceWhenWhole) {
  await(1, 111);
  const QByteArray f = frameOfLength(1, 111);
  const int32_t countBefore = host.replyCount;
  port->deliver(f.left(40));
  EXPECT_EQ(host.replyCount, countBefore);
  EXPECT_TRUE(waiting());
  port->deliver(f.mid(40));
  EXPECT_EQ(host.replyCount, 1);
  EXPECT_EQ(linkState().FrameBuffer, f);
  EXPECT_FALSE(waiting());
  EXPECT_FALSE(watchdog().isEnabled());
}

TEST_F(ReceiverTest, EveryEventIsCountedAlsoBadOnes) {
  await(1, 7);
  port->deliver(hex("00 00 00 00 00 00 00"));
  await(1, 7);
  port->deliver(serialFrame(1));
  EXPECT_EQ(host.replyCount, 2);
  EXPECT_EQ(linkState().SerialReplyCounter, 2);
}

TEST_F(ReceiverTest, OnlyTheExpectedFunctionCodeEndsTheWait) {
  await(37, 13);
  host.setStatus(QStringLiteral("x"));
  port->deliver(frameOfLength(21, 13));  // a known code, but not the one asked for
  EXPECT_TRUE(waiting());
  EXPECT_EQ(status(), QStringLiteral("读PDTag、DeviceID成功"));  // handled all the same

  await(37, 9);
  port->deliver(frameOfLength(15, 9));  // a code without a handler
  EXPECT_EQ(status(), QStringLiteral("无此功能号"));
  EXPECT_TRUE(waiting());

  await(15, 9);
  port->deliver(frameOfLength(15, 9));
  EXPECT_EQ(status(), QStringLiteral("无此功能号"));
  EXPECT_FALSE(waiting());

  // A second copy of a reply ends nothing more.
  await(37, 13);
  port->deliver(frameOfLength(37, 13));
  EXPECT_FALSE(waiting());
  timer1().setEnabled(false);
  port->setReceiveThreshold(13);
  port->deliver(frameOfLength(37, 13));
  EXPECT_FALSE(timer1().isEnabled());
}

// A download superseded the request on the line: its reply ends the wait it
// ends but is not handled (no success text, nothing shown), one log line; a new
// request of the same code is answered as any other.
TEST_F(ReceiverTest, ARequestADownloadSupersededEndsItsWaitButIsNotHandled) {
  struct Case {
    const char* name;
    bool timedOut;       // its time-out passed before the download
    bool nextSent;       // and the next request left before the download
    bool sentAgain;      // a new request of its code left before the reply came
    bool answeredFirst;  // its reply came before the download
    bool ends;           // the reply ends the wait running then
    bool handled;
  };
  const Case cases[] = {
      {"awaited", false, false, false, false, true, false},
      {"timed out, answered during the next wait", true, false, false, false, false, false},
      {"timed out, the next request out, then the download", true, true, false, false, false, false},
      {"the same code asked again", false, false, true, false, true, true},
      {"answered before the download", false, false, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    await(37, 13);
    if (c.answeredFirst) port->deliver(frameOfLength(37, 13));
    if (c.timedOut) timeOut();
    if (c.nextSent) await(73, 13);
    linkControl().supersedeRequestsInFlight();
    if (c.timedOut && !c.nextSent) await(73, 13);
    if (c.sentAgain || c.answeredFirst) await(37, 13);
    host.setStatus(QStringLiteral("x"));
    port->deliver(frameOfLength(37, 13));
    EXPECT_EQ(!waiting(), c.ends);
    // Any whole reply clears the status line; only a handled one says more.
    EXPECT_EQ(status(), c.handled ? takenText(37) : QString());
    EXPECT_EQ(logCount(QStringLiteral("下载参数前发出的请求（功能码37）的应答已作废")), c.handled ? 0 : 1);
    if (waiting()) timeOut();
  }
}

TEST_F(ReceiverTest, WhileTheAqStationIsOpenItTakesEveryReply) {
  RecordingTaker taker;
  link->attachReplyTaker(&taker);
  aqStation.AqStationOpen = 1;
  await(35, 134);
  host.setStatus(QStringLiteral("x"));
  const QByteArray f = frameOfLength(35, 134);
  port->deliver(f);
  ASSERT_EQ(taker.frames.size(), 1u);
  EXPECT_EQ(taker.frames[0], f);
  EXPECT_EQ(linkState().FrameBuffer, f);
  EXPECT_EQ(host.replyCount, 1);
  EXPECT_EQ(status(), QString());
  EXPECT_TRUE(waiting());  // the main window's wait is not ended
}

}  // namespace qlnf::test

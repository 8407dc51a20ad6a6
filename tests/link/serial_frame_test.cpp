// The serial frame, its CRC and the sender.
#include <QFile>

#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state_test.h"
#include "link/serial_frame.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

// crc16Modbus takes inclusive start and end indices: (0, 8) covers all nine digits, and 0x4B37 is
// the published check value of CRC-16/MODBUS for them. A start past the end gives the initial
// 0xFFFF, and an end index past the data throws TrappedError.
TEST(SerialFrame, CrcIsTheModbusKind) {
  EXPECT_EQ(crc16Modbus(QByteArray("123456789"), 0, 8), 0x4B37);
  EXPECT_EQ(crc16Modbus(QByteArray("x"), 1, 0), 0xFFFF);  // empty range
  EXPECT_THROW(crc16Modbus(QByteArray("12"), 0, 2), TrappedError);
}

TEST(SerialFrame, RequestsWithoutPayloadMatchTheDeviceDocumentation) {
  // A request without payload is seven bytes: the 55 55 header, the function code, two CRC bytes
  // and the AA AA trailer.
  EXPECT_EQ(serialFrame(1), hex("55 55 01 7E 80 AA AA"));
  EXPECT_EQ(serialFrame(13), hex("55 55 0D 7E 85 AA AA"));
}

TEST(SerialFrame, ReceivedFrameWithRightCrcLeavesZeroResidue) {
  const QByteArray good = serialFrame(37, hex("01 02 03 04 05 06"));
  LinkState s;
  s.FrameBuffer = good;
  // CrcCheck reads FrameBuffer and CrcLength from the LinkState. Run over a frame that includes
  // its own CRC bytes, a right CRC leaves a zero residue.
  s.CrcLength = static_cast<int16_t>(good.size() + 2);
  CrcCheck(s);
  EXPECT_EQ(s.CrcValue, 0u);
  EXPECT_TRUE(serialCrcOk(good));

  QByteArray bad = good;
  // Flipping one bit of a byte before the CRC must make the residue nonzero.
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
  // These bytes must be dropped by the send. Otherwise they would count toward the 111-byte
  // receive threshold.
  port->deliver(hex("01 02 03"));  // stale bytes of an earlier reply
  link->send(serialRead(1, 111));  // the system information read
  ASSERT_EQ(port->written.size(), 1);
  EXPECT_EQ(port->written[0], hex("55 55 01 7E 80 AA AA"));
  EXPECT_EQ(port->bytesWaiting(), 0);
  EXPECT_EQ(port->receiveThreshold(), 111);
  EXPECT_TRUE(watchdog().isEnabled());
  // The pending code is recorded so that only a reply with this function code ends the wait.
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
  // For example, code 11 with 8000 ms in force leaves 5000, while code 13 keeps its 7000.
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
    // Each case starts with no log file, so logText shows only this case's entry.
    QFile::remove(QStringLiteral("ORV7000ErrorLog.ini"));
    // The first case closes the port, so it is reopened and the written record cleared before each
    // case.
    port->open();
    port->written.clear();
    c.arrange();
    link->SendCommand();
    EXPECT_TRUE(port->written.isEmpty());
    // Every failure leaves no reply pending, so no later frame can end a wait.
    EXPECT_EQ(linkState().PendingReplyCode, -1);
    EXPECT_TRUE(logText().contains(QStringLiteral("SendCommand(Form1)")));
  }
}

}  // namespace qlnf::test

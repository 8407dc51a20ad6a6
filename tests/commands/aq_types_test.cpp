// AQ types, AQ-as-DQ states and engineering calibration: the blocks of the
// writes on both transports, and the decodes the network replies share with
// the serial ones, short datagrams included.
#include "commands/aq_outputs.h"
#include "commands/aq_types.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/link_fixture.h"
#include "link/operation_context.h"
#include "link/serial_frame.h"
#include "link/window_port.h"
#include "support/fake_serial_port.h"
#include "support/log_files.h"

namespace qlnf::test {

class AqTypeBlocks : public LinkTest {
 public:
  void SetUp() override {
    LinkTest::SetUp();
    // The type write's acknowledgement lays the panel out from its lists.
    operations().window().provide<AqPanelValues>([] { return AqPanelValues{}; });
  }
};

TEST_F(AqTypeBlocks, WritesSendTheirTablesOnBothTransports) {
  struct Case {
    const char* name;
    std::function<void(DeviceState&)> arrange;
    int16_t serialCommand;
    const char* serialPayload;
    std::optional<QByteArray> (*network)(OperationContext&);
    const char* networkBlock;
  };
  const Case cases[] = {
      {"types, all 16 entries",
       [](DeviceState& d) { d.AqTypes = {1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1}; }, 38,
       "01 02 00 01 00 00 00 00 00 00 00 00 00 00 02 01", WriteAQType,
       "01 02 00 01 00 00 00 00 00 00 00 00 00 00 02 01"},
      {"AQ-as-DQ 1, 0, 1", [](DeviceState& d) { d.AqDqStates = {1, 0, 1}; }, 41, "05 00", WriteAQDQState, "05 00"},
      {"AQ-as-DQ of channels 8..15 in the second byte",
       [](DeviceState& d) { d.AqDqStates = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}; }, 41, "80 81",
       WriteAQDQState, "80 81"},
      // Always 16 values over the serial line and 8 over the network, whatever
      // the channel count (the fixture's device has 4).
      {"calibration",
       [](DeviceState& d) {
         for (int i = 0; i < 16; ++i) d.SysInfo.AqCalibration[i] = static_cast<int16_t>(i - 1);
       },
       10,
       "FF FF 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B 00 0C 00 0D 00 0E 00",
       StorAQPrj, "FF FF 00 00 01 00 02 00 03 00 04 00 05 00 06 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device = DeviceState{};
    device.AqMaxIndex = 3;
    c.arrange(device);
    port->written.clear();
    push({c.serialCommand});
    tick();
    ASSERT_EQ(port->written.size(), 1);
    EXPECT_EQ(lastWritten().toHex(' '), serialFrame(static_cast<uint8_t>(c.serialCommand), hex(c.serialPayload)).toHex(' '));
    const std::optional<QByteArray> block = c.network(operations());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->toHex(' '), hex(c.networkBlock).toHex(' '));
    reply(static_cast<uint8_t>(c.serialCommand), hex(c.serialPayload));
    EXPECT_FALSE(waiting());
  }
}

TEST_F(AqTypeBlocks, AStateThatIsNeitherOnNorOffAndCarriesTheByteOverflowsAndSendsNothing) {
  device.AqDqStates = {0, 0, 0, 0, 0, 0, 0, 2};  // 2 × 128 = 256
  push({41});
  tick();
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_TRUE(waiting());
  EXPECT_FALSE(WriteAQDQState(operations()));
  EXPECT_EQ(logCount(QStringLiteral("WriteAQDQState(Form1)")), 2);

  // A state of 2 that keeps the sum a byte goes out as it adds up.
  device.AqDqStates = {2};
  EXPECT_EQ(WriteAQDQState(operations())->toHex(' '), "02 00");
}

// The decodes on their own: the network replies reach them through the
// network dispatch. A reply too short for what the channels read changes
// nothing; a missing byte is never read as 0.
TEST(AqDecodes, ShortRepliesRaiseBeforeAnythingIsDecoded) {
  const std::array<int, 8> types{kAqVoltage, kAqCurrent, kAqSwitching, kAqVoltage};
  // Current full scale of channel 1 ends at byte 100, voltage full of channel 3 at 40.
  EXPECT_NO_THROW(decodeAqZeroFull(QByteArray(100, '\0'), types, 3, 0));
  EXPECT_THROW(decodeAqZeroFull(QByteArray(99, '\0'), types, 3, 0), TrappedError);
  // Only switching channels: nothing is read.
  EXPECT_NO_THROW(decodeAqZeroFull(QByteArray(), {2, 2}, 1, 0));

  EXPECT_NO_THROW(decodeAqTypes(QByteArray(4, '\0'), 3, false));
  EXPECT_THROW(decodeAqTypes(QByteArray(3, '\0'), 3, false), TrappedError);
  EXPECT_NO_THROW(decodeAqTypes(QByteArray(24, '\0'), 3, true));
  EXPECT_THROW(decodeAqTypes(QByteArray(23, '\0'), 3, true), TrappedError);

  EXPECT_THROW(aqReplyData(QByteArray(11, '\0'), Transport::Network), TrappedError);
  EXPECT_EQ(aqReplyData(hex("00 00 00 07"), Transport::Serial), hex("07"));
}

TEST(AqDecodes, ZeroFullTextsAreTheShortestDecimalsByChannelType) {
  QByteArray table(131, '\0');
  put16(table, 0, 12345);                          // V zero 0
  put16(table, 32, 10000);                         // V full 0
  put16(table, 64 + 2, 4000);                      // I zero 1
  put16(table, 96 + 2, static_cast<uint16_t>(-1500));  // I full 1
  put16(table, 4, 999);                            // channel 2 is a switching output
  const AqZeroFullTexts t = decodeAqZeroFull(table, {kAqVoltage, kAqCurrent, kAqSwitching, kAqNoType}, 3, 0);
  EXPECT_EQ(t.txt_AQV[0], QStringLiteral("12.345"));
  EXPECT_EQ(t.txt_AQV[8], QStringLiteral("10"));
  EXPECT_EQ(t.txt_AQM[1], QStringLiteral("4"));
  EXPECT_EQ(t.txt_AQM[9], QStringLiteral("-1.5"));
  for (const int k : {2, 3, 10, 11}) {
    EXPECT_FALSE(t.txt_AQV[k]) << k;
    EXPECT_FALSE(t.txt_AQM[k]) << k;
  }
  EXPECT_FALSE(t.txt_AQM[0]);
  EXPECT_FALSE(t.txt_AQV[1]);

  // A bipolar device's voltages: 0 is -10 V.
  const AqZeroFullTexts b = decodeAqZeroFull(QByteArray(131, '\0'), {kAqVoltage}, 0, 0x71);
  EXPECT_EQ(b.txt_AQV[0], QStringLiteral("-10"));
  EXPECT_EQ(b.txt_AQV[8], QStringLiteral("-10"));
}

}  // namespace qlnf::test

// Behaviour of the read builders beyond their frames (the frames are in the
// serial command table test).
#include "commands/read_requests.h"
#include "common/device_configuration.h"
#include "common/operator_modes.h"
#include "link/device_link.h"
#include "link/link_fixture.h"
#include "link/link_state.h"
#include "link/serial_frame.h"
#include "support/fake_serial_port.h"

namespace qlnf::test {

using ReadRequestTest = LinkTest;

TEST_F(ReadRequestTest, MeasurementPollAlternatesWithTheIoRead) {
  struct Case {
    uint8_t kind;
    uint8_t code;
    int reply;
  };
  for (const Case& c : {Case{0, 9, 39}, Case{1, 8, 71}, Case{2, 12, 71}}) {
    operatorModes.MeasurementKind = c.kind;
    link->send(*ReadData(*link, operatorModes.MeasurementKind));
    EXPECT_EQ(lastWritten(), serialFrame(c.code));
    EXPECT_EQ(port->receiveThreshold(), c.reply);
    link->send(*ReadData(*link, operatorModes.MeasurementKind));
    EXPECT_EQ(lastWritten(), serialFrame(13));
    EXPECT_EQ(port->receiveThreshold(), 69);
  }
}

TEST_F(ReadRequestTest, ConsecutiveSlaveReadsWalkTheRows) {
  linkState().RequestIndex = 0;
  push({32, 32});
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(32, hex("00 01")));
  replyOfLength(32, 19);
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(32, hex("01 01")));
  EXPECT_EQ(linkState().RequestIndex, 2);
}

TEST_F(ReadRequestTest, RequestLeavesExactlyItsFrameInTheBuffer) {
  linkState().FrameBuffer = QByteArray(300, '\x77');  // a long reply before
  link->send(GetSD());
  EXPECT_EQ(linkState().FrameBuffer, serialFrame(99));
  EXPECT_EQ(linkState().FrameLength, 7);
  EXPECT_EQ(linkState().ReplyLength, 8);
}

TEST_F(ReadRequestTest, AlarmStateReadNeedsAiChannels) {
  deviceConfig.AiMaxIndex = -1;
  push({50});
  tick();
  EXPECT_TRUE(port->written.isEmpty());
}

}  // namespace qlnf::test

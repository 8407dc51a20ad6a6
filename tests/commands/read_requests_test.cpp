// Behaviour of the read builders beyond their frames (the frames are in the
// serial command table test).
#include "commands/read_requests.h"
#include "common/device_state.h"
#include "link/device_link.h"
#include "link/link_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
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
    device.MeasurementKind = c.kind;
    link->send(*ReadData(*link, device.MeasurementKind));
    EXPECT_EQ(lastWritten(), serialFrame(c.code));
    EXPECT_EQ(port->receiveThreshold(), c.reply);
    link->send(*ReadData(*link, device.MeasurementKind));
    EXPECT_EQ(lastWritten(), serialFrame(13));
    EXPECT_EQ(port->receiveThreshold(), 69);
  }
}

TEST_F(ReadRequestTest, ConsecutiveSlaveReadsWalkTheRows) {
  operations().setRequestIndex(0);
  push({32, 32});
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(32, hex("00 01")));
  replyOfLength(32, 19);
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(32, hex("01 01")));
  EXPECT_EQ(pagePort().requestIndex(), 2);
}

TEST_F(ReadRequestTest, RequestLeavesExactlyItsFrameInTheBuffer) {
  // A long reply before: the system information's 111 bytes.
  link->send(GetSysInfo());
  replyOfLength(1, 111);
  link->send(GetSD());
  // The frame, its length and the length of its reply, and nothing of the
  // reply before.
  EXPECT_EQ(lastWritten(), serialFrame(99));
  EXPECT_EQ(lastWritten().size(), 7);
  EXPECT_EQ(port->receiveThreshold(), 8);
}

TEST_F(ReadRequestTest, AlarmStateReadNeedsAiChannels) {
  device.AiMaxIndex = -1;
  push({50});
  tick();
  EXPECT_TRUE(port->written.isEmpty());
}

}  // namespace qlnf::test

// The simulated device keeps what the AI writes send, in the layout of the
// read that returns it.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "sim/device_model.h"

namespace qlnf::sim {
namespace {

QByteArray counting(int size, int first) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = static_cast<char>(first + i);
  return b;
}

TEST(SimulatedAiWrites, EachWriteComesBackWithItsRead) {
  const struct {
    int write;
    int payloadSize;
    int read;
    int from;  // where the written bytes stand in the read's payload
  } cases[] = {
      {6, 64, 2, 0}, {7, 64, 3, 0}, {17, 32, 18, 16}, {61, 32, 62, 0}, {90, 260, 89, 0}, {5, 16, 18, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write);
    DeviceModel model;
    const QByteArray written = counting(c.payloadSize, c.write);
    QByteArray request = written;
    if (c.write == 17) request.append(QByteArray(12, '\0'));  // the engineering write is 44 bytes
    ASSERT_EQ(model.serialReplyPayload(c.write, request), request);
    const auto read = model.serialReplyPayload(c.read, {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mid(c.from, c.payloadSize).toHex(' '), written.toHex(' '));
  }
}

TEST(SimulatedAiWrites, EngineeringWriteKeepsTheSensorTypesAndLimitsReturnBehindTheAlarmBits) {
  DeviceModel model;
  model.sysInfo.sensorTypes[0] = 13;
  model.channels.alarmBits = 0x0105;
  model.serialReplyPayload(17, QByteArray(44, '\x01'));
  EXPECT_EQ(u8(*model.serialReplyPayload(18, {}), 0), 13);

  QByteArray limits(64, '\0');
  put16(limits, 0, 500);
  put16(limits, 2, static_cast<uint16_t>(-50));
  put16(limits, 60, 7);
  model.serialReplyPayload(51, limits);
  const QByteArray state = *model.serialReplyPayload(50, {});
  EXPECT_EQ(u16(state, 0), 0x0105);
  EXPECT_EQ(i16(state, 2), 500);
  EXPECT_EQ(i16(state, 4), -50);
  EXPECT_EQ(i16(state, 2 + 60), 7);
}

}  // namespace
}  // namespace qlnf::sim

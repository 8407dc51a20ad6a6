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
      {6, 64, 2, 0}, {7, 64, 3, 0}, {17, 32, 18, 16}, {61, 32, 62, 0}, {90, 260, 89, 0},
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

TEST(SimulatedAiWrites, TheEngineeringWriteKeepsTheSensorTypes) {
  DeviceModel model;
  model.sysInfo.sensorTypes[0] = 13;
  model.serialReplyPayload(17, QByteArray(44, '\x01'));
  const QByteArray read = *model.serialReplyPayload(18, {});
  EXPECT_EQ(u8(read, 0), 13);
  EXPECT_EQ(u16(read, 16), 0x0101);
}

}  // namespace
}  // namespace qlnf::sim

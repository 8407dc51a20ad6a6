// The AQ channels' real outputs and the two meters that measure them.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "sim/meter.h"

using namespace qlnf;

namespace {

QByteArray zeroFull(uint8_t mode, int16_t value) {
  QByteArray b(65, '\xFF');
  put8(b, 0, mode);
  for (int j = 0; j < 4; ++j) put16(b, 1 + 2 * j, static_cast<uint16_t>(value));
  return b;
}

}  // namespace

TEST(SimAqMeters, OutputsAreRightOnlyOnceTheRawPointsAreStored) {
  sim::Simulator device(sim::Simulator::Options{false, false});
  sim::Meter current(device, sim::Meter::Kind::Current, QStringLiteral("127.0.0.5"));
  sim::Meter voltage(device, sim::Meter::Kind::Voltage, QStringLiteral("127.0.0.6"));
  sim::DeviceModel& m = device.model();
  m.channels.aqTypes = {1, 1, 0, 2, 1, 1, 1, 1};
  m.aqFixture.response[0] = {5.1, 15.3};
  m.aqFixture.response[2] = {0.2, 10.4};

  // The raw points, by modes 0 and 1 (the slots' values do not matter).
  m.serialReplyPayload(34, zeroFull(0, 1234));
  EXPECT_EQ(current.counts()[0], 2550);
  m.serialReplyPayload(34, zeroFull(1, 1234));
  EXPECT_EQ(current.counts()[0], 7650);
  EXPECT_EQ(voltage.counts()[2], 5200);

  // An output value through the table the device believes (4..20 mA).
  QByteArray outputs(32, '\0');
  put16(outputs, 0, 20000);
  m.serialReplyPayload(16, outputs);
  EXPECT_EQ(current.counts()[0], sim::Meter::countOf(15.3));
  // Calibrated: what the raw points put out is stored, and 20 mA is 20 mA.
  m.serialReplyPayload(34, zeroFull(2, 5100));
  m.serialReplyPayload(34, zeroFull(3, 15300));
  EXPECT_EQ(current.counts()[0], 10000);

  // Each meter reads only its kind; switching channels read their DQ level.
  EXPECT_EQ(current.counts()[2], 0);
  EXPECT_EQ(voltage.counts()[0], 0);
  EXPECT_EQ(voltage.counts()[3], sim::Meter::countOf(-2.0));
  m.serialReplyPayload(41, QByteArray::fromHex("0800"));
  EXPECT_EQ(voltage.counts()[3], sim::Meter::countOf(21.0));
  EXPECT_EQ(sim::Meter::countOf(100.0), 32767);
  EXPECT_EQ(sim::Meter::countOf(-100.0), -32768);

  // The reading and, at the voltage meter only, the fixture byte.
  const sim::NetRequest read{sim::kReadKind, 16, 9, 110, 0, 0, {}};
  const QByteArray reply = *current.answer(read);
  ASSERT_EQ(reply.size(), 28);
  EXPECT_EQ(u8(reply, 0), 0x4C);
  EXPECT_EQ(u16(reply, 6), 9);
  EXPECT_EQ(i16(reply, 12), 10000);
  const sim::NetRequest fixture{sim::kWriteKind, 19, 4, 10003, 14, 0, QByteArray(1, '\1')};
  EXPECT_FALSE(current.answer(fixture));
  EXPECT_EQ(u8(*voltage.answer(fixture), 0), 0x4D);
  EXPECT_EQ(voltage.fixtureBytes(), (std::vector<uint8_t>{1}));
  EXPECT_FALSE(voltage.answer({sim::kReadKind, 16, 10, 10003, 15, 0, {}}));
}

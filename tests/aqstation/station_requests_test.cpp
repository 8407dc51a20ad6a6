// The station's requests, decoders, reply acceptance and range check as
// values: one table per concern.
#include <gtest/gtest.h>

#include "aqstation/station_requests.h"
#include "common/bytes.h"
#include "common/vberror.h"

namespace qlnf::aq {
namespace {

// Sets only the automatic and manual options, the verification step and the manual point, and
// leaves every other field at its default. The tests pass -1 for the option that is on and 0 for
// the one that is off.
AqStationState stateWith(int16_t autoOption, int16_t manualOption, int16_t step, int16_t point) {
  AqStationState s;
  s.AqAutoOption = autoOption;
  s.AqManualOption = manualOption;
  s.AqVerifyStep = step;
  s.AqManualPoint = point;
  return s;
}

TEST(StationRequests, EveryBuilderOnBothTransports) {
  // Output values: automatic step 2 on four channels is 20000 (20 4E) in
  // slots 0 to 3, 0 above, on the line and in the network block.
  const AqStationState autoStep2 = stateWith(-1, 0, 2, 0);
  // Automatic step 2 selects point 2, which is 20000 counts. Maximum index 3 fills channels 0 to 3
  // only.
  const auto frame = outputValuesFrame(outputPoint(autoStep2), 3);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->code, 16);
  // A length of 39 is the 32-byte payload (8 bytes checked here plus the 24 zero bytes below) and
  // 7 bytes of framing. The expected reply has the same length.
  EXPECT_EQ(frame->frameLength(), 39);
  EXPECT_EQ(frame->replyLength, 39);
  // 20000 is 0x4E20, and it is sent low byte first as "20 4e".
  EXPECT_EQ(frame->payload.left(10).toHex(' '), "20 4e 20 4e 20 4e 20 4e 00 00");
  EXPECT_EQ(frame->payload.mid(8), QByteArray(24, '\0'));
  const auto block = outputValuesBlock(outputPoint(autoStep2), 3);
  ASSERT_TRUE(block);
  // The network block is 16 bytes, which is eight 16-bit slots, while the line payload is 32
  // bytes.
  EXPECT_EQ(block->size(), 16);
  EXPECT_EQ(block->left(8), frame->payload.left(8));
  // Manual point 1 is 10000; neither option is point 0; a point out of
  // range sends nothing on either transport.
  EXPECT_EQ(i16(outputValuesFrame(outputPoint(stateWith(0, -1, 3, 1)), 0)->payload, 0), 10000);
  // With neither option on, point 0 is chosen even though the step and the point are both 2.
  EXPECT_EQ(outputPoint(stateWith(0, 0, 2, 2)), 0);
  // Only points 0 to 2 are accepted. Point 3 and point -1 both yield no request.
  EXPECT_FALSE(outputValuesFrame(3, 7));
  EXPECT_FALSE(outputValuesBlock(3, 7));
  EXPECT_FALSE(outputValuesBlock(-1, 7));

  // The DQ byte: high only at automatic step 1 or manual point 1.
  struct DqCase {
    AqStationState s;
    uint8_t byte;
  };
  // The byte follows the active option only. In automatic mode the manual point is ignored, and in
  // manual mode the step is ignored.
  for (const DqCase& c : {DqCase{stateWith(-1, 0, 1, 0), 0xFF}, DqCase{stateWith(-1, 0, 0, 1), 0x00},
                          DqCase{stateWith(0, -1, 0, 1), 0xFF}, DqCase{stateWith(0, -1, 1, 0), 0x00}})
    EXPECT_EQ(dqByteFor(c.s), c.byte);
  // The DQ byte goes first in a 6-byte payload and a 13-byte reply is expected. The AQ-to-DQ copy
  // uses a 2-byte payload and expects a 9-byte reply.
  EXPECT_EQ(dqFrame(0xFF), (SerialRequest{14, QByteArray::fromHex("ff0000000000"), 13}));
  EXPECT_EQ(aqToDqFrame(0xFF), (SerialRequest{41, QByteArray::fromHex("ff00"), 9}));

  // Channel types: channels 0..maxIndex, too few entries refused.
  const std::vector<uint8_t> types(8, 1);
  // Channels 0 to 3 carry their types and the other 12 bytes of the 16-byte payload stay zero.
  EXPECT_EQ(typesFrame(types, 3), (SerialRequest{38, QByteArray::fromHex("01010101000000000000000000000000"), 23}));
  EXPECT_EQ(typesBlock(types, 3).toHex(), "0101010100000000");
  // Two entries cannot cover channels 0 to 3, so the builder throws instead of sending a short
  // frame.
  EXPECT_THROW(typesFrame({1, 1}, 3), TrappedError);
  // The read requests have no payload. Their reply lengths, 55 and 134, are the ones the serial
  // decoders accept below.
  EXPECT_EQ(typesReadFrame(), (SerialRequest{39, {}, 55}));
  EXPECT_EQ(zeroFullReadFrame(), (SerialRequest{35, {}, 134}));

}

TEST(StationRequests, ZeroFullModeWordAndValues) {
  AqStationState s;
  // Mode word 8 yields mode 2 and becomes 9. Word 9 yields mode 3 and clears to 0. Word 0 yields
  // 0. Together these cover a zero-then-full pair.
  s.AqModeWord = 8;
  EXPECT_EQ(takeZeroFullMode(s), 2);
  EXPECT_EQ(s.AqModeWord, 9);
  EXPECT_EQ(takeZeroFullMode(s), 3);
  EXPECT_EQ(s.AqModeWord, 0);
  EXPECT_EQ(takeZeroFullMode(s), 0);
  // A calibration takes its modes from its state and advances it.
  s.AqAutoCalibrating = -1;
  s.AqCalibrationState = 1;
  std::vector<int> modes;
  for (int i = 0; i < 5; ++i) modes.push_back(takeZeroFullMode(s));
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3, 0}));
  // A manual adjustment forces the output modes.
  AqStationState m;
  m.AqModeWord = 8;
  m.AqManualAdjusting = -1;
  m.AqAdjustPoint = 2;
  // Adjust point 2 forces mode 1, yet the mode word still advances from 8 to 9.
  EXPECT_EQ(takeZeroFullMode(m), 1);
  EXPECT_EQ(m.AqModeWord, 9);

  AqVerifyTexts slots{QStringLiteral("4.012"), QStringLiteral("-0.002"), QStringLiteral("0.0625"),
                      QStringLiteral("0.1875"), QStringLiteral("9")};
  // The block is 65 bytes: one mode byte plus 32 slots of two bytes. Texts are stored as
  // thousandths.
  const QByteArray block = zeroFullBlock(2, slots, 3, false);
  ASSERT_EQ(block.size(), 65);
  EXPECT_EQ(u8(block, 0), 2);
  EXPECT_EQ(i16(block, 1), 4012);
  EXPECT_EQ(i16(block, 3), -2);
  // 0.0625 is 62.5 thousandths and 0.1875 is 187.5. Both halves go to the even neighbour, giving
  // 62 and 188.
  EXPECT_EQ(i16(block, 5), 62);
  EXPECT_EQ(i16(block, 7), 188);
  EXPECT_EQ(block.mid(9), QByteArray(56, '\xFF'));  // slot 4 is beyond channel 3
  // Outputs leave an empty box as 0xFFFF; writes refuse it.
  AqVerifyTexts gap{QStringLiteral("5"), QString()};
  // The text "5" becomes 5000 (0x1388), sent as "88 13". The empty box in the output block becomes
  // ffff.
  EXPECT_EQ(zeroFullBlock(0, gap, 1, true).mid(1, 4).toHex(), "8813ffff");
  EXPECT_THROW(zeroFullBlock(2, gap, 1, false), TrappedError);

  struct FaultCase {
    const char* text;
    bool fault;
  };
  // The accepted range is -32.768 to 32.767, which is what fits in a 16-bit count of thousandths.
  // Surrounding spaces are accepted. Empty or non-numeric text is a fault.
  for (const FaultCase& c : {FaultCase{"", true}, FaultCase{"abc", true}, FaultCase{"32.768", true},
                             FaultCase{"-32.769", true}, FaultCase{"32.767", false}, FaultCase{" -32.768 ", false},
                             FaultCase{"5.1", false}})
    EXPECT_EQ(!zeroFullTextFault(QString::fromUtf8(c.text)).isEmpty(), c.fault) << c.text;
}

TEST(StationRequests, DecodersCheckTheLengthFirst) {
  // On the line, values start at byte 3. Each of the four 32-byte sections (voltage zero, voltage
  // full, current zero, current full) holds 16 slots of two bytes.
  QByteArray serialTable(134, '\0');
  put16(serialTable, 3 + 0, 6500);
  put16(serialTable, 3 + 32 + 2, 16000);
  put16(serialTable, 3 + 64 + 14, static_cast<uint16_t>(-3));
  put16(serialTable, 3 + 96 + 6, 15300);
  const auto t = decodeZeroFull(serialTable, true);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->voltageZero[0], 6500);
  EXPECT_EQ(t->voltageFull[1], 16000);
  EXPECT_EQ(t->currentZero[7], -3);
  EXPECT_EQ(t->currentFull[3], 15300);
  // The length must be exactly 134, so one byte short or one byte over is refused.
  EXPECT_FALSE(decodeZeroFull(serialTable.left(133), true));
  EXPECT_FALSE(decodeZeroFull(serialTable + '\0', true));

  // The datagram carries the same four sections after a 12-byte header, for 124 bytes in total.
  QByteArray datagram(124, '\0');
  put16(datagram, 12 + 96 + 14, 20000);
  EXPECT_EQ(decodeZeroFull(datagram, false)->currentFull[7], 20000);
  EXPECT_FALSE(decodeZeroFull(datagram.left(123), false));

  QByteArray types(55, '\0');
  types[3] = 1;
  // Byte 10 is channel 7 because the types start at byte 3.
  types[10] = 5;
  EXPECT_EQ((*decodeTypes(types, true))[7], 5);
  EXPECT_FALSE(decodeTypes(types.left(54), true));
  EXPECT_FALSE(decodeTypes(QByteArray(19, '\0'), false));
  EXPECT_TRUE(decodeTypes(QByteArray(20, '\0'), false));

  // A meter reading is a 12-byte header followed by eight 16-bit counts.
  QByteArray reading(28, '\0');
  put16(reading, 12 + 14, 10000);
  EXPECT_EQ((*decodeMeterCounts(reading))[7], 10000);
  EXPECT_FALSE(decodeMeterCounts(reading.left(27)));
}

TEST(StationRequests, CountsToReadingTexts) {
  struct Case {
    int16_t count;
    const char* text;
  };
  // One count is 0.002 mA or V.
  for (const Case& c : {Case{10000, "20.000"}, Case{5000, "10.000"}, Case{0, "0.000"}, Case{-1, "-0.002"},
                        Case{-2, "-0.004"}, Case{32767, "65.534"}, Case{-32768, "-65.536"}, Case{2006, "4.012"}})
    EXPECT_EQ(countText(c.count), QString::fromLatin1(c.text)) << c.count;
  EXPECT_EQ(thousandthsText(5000), QStringLiteral("5.000"));
  EXPECT_EQ(thousandthsText(-3), QStringLiteral("-0.003"));
}

TEST(StationRequests, DatagramAcceptance) {
  // The head byte goes at byte 0 and the sequence number at bytes 6 and 7. A reply shorter than 8
  // bytes has no sequence number.
  auto reply = [](uint8_t head, uint16_t sequence, int size = 12) {
    QByteArray d(size, '\0');
    put8(d, 0, head);
    if (size >= 8) put16(d, 6, sequence);
    return d;
  };
  // A pending request is a kind (0x0C read, 0x0D write) and the number that its reply must echo.
  const PendingNet read{0x0C, 41};
  const PendingNet write{0x0D, 7};
  struct Case {
    const char* what;
    QByteArray datagram;
    PendingNet pending;
    Acceptance expected;
  };
  // Success needs the head's kind to match, bit 6 to be set and bit 7 to be clear; for example,
  // 0x4C is 0x40 plus 0x0C. A matching reply without that status is a failure. A wrong kind, a
  // wrong number, a short reply or nothing awaited is dropped.
  const Case cases[] = {
      {"read success", reply(0x4C, 41), read, Acceptance::Success},
      {"write success", reply(0x4D, 7), write, Acceptance::Success},
      {"failure status (bit 7)", reply(0x8C, 41), read, Acceptance::Failure},
      {"failure status (bit 6 clear)", reply(0x0D, 7), write, Acceptance::Failure},
      {"wrong kind", reply(0x4D, 41), read, Acceptance::Dropped},
      {"stale number", reply(0x4C, 40), read, Acceptance::Dropped},
      {"the other counter's number", reply(0x4C, 7), read, Acceptance::Dropped},
      {"unknown kind", reply(0x41, 41), read, Acceptance::Dropped},
      {"short", reply(0x4C, 41, 7), read, Acceptance::Dropped},
      {"nothing awaited", reply(0x4C, 41), PendingNet{}, Acceptance::Dropped},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptReply(c.datagram, c.pending), c.expected) << c.what;
}

TEST(StationRequests, RangeCheckEdges) {
  struct Case {
    Row row;
    const char* text;
    bool dedicated;
    std::optional<bool> inside;
  };
  // Bounds are inclusive, for example 4.000 to 7.000 for the current zero. For the DQ rows the
  // dedicated flag moves the window: -2.000 is inside only without it, and 23.000 is inside only
  // with it.
  const Case cases[] = {
      {Row::AQZ_M, "4.000", false, true},    {Row::AQZ_M, "7.000", false, true},
      {Row::AQZ_M, "3.999", false, false},   {Row::AQZ_M, "7.001", false, false},
      {Row::AQF_M, "13.500", false, true},   {Row::AQF_M, "17.501", false, false},
      {Row::AQZ_V, "6.500", false, true},    {Row::AQZ_V, "7.100", false, false},
      {Row::AQF_V, "15.499", false, false},  {Row::AQF_V, "18.500", false, true},
      {Row::AQ_M_0, "-0.100", false, true},  {Row::AQ_M_0, "0.100", false, true},
      {Row::AQ_M_0, "0.101", false, false},  {Row::AQ_V_10, "9.900", false, true},
      {Row::AQ_V_10, "10.100", false, true}, {Row::AQ_M_20, "20.101", false, false},
      {Row::AQ_V_5, "-0.101", false, false},
      {Row::AQ_T_0, "-1.000", false, true},  {Row::AQ_T_0, "-1.000", true, true},
      {Row::AQ_T_0, "0.500", false, false},  {Row::AQ_T_0, "0.500", true, true},
      {Row::AQ_T_0, "-2.000", false, true},  {Row::AQ_T_0, "-2.000", true, false},
      {Row::AQ_T_0, "-3.500", false, true},  {Row::AQ_T_0, "2.000", true, true},
      {Row::AQ_F_0, "19.000", false, true},  {Row::AQ_F_0, "19.000", true, false},
      {Row::AQ_F_0, "23.000", false, false}, {Row::AQ_F_0, "23.000", true, true},
      {Row::AQ_F_0, "22.000", false, true},  {Row::AQ_F_0, "23.500", true, true},
      {Row::AQ_M_10, "abc", false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inRange(c.row, QString::fromLatin1(c.text), c.dedicated), c.inside)
        << static_cast<int>(c.row) << " " << c.text << " " << c.dedicated;
  // The first argument is the kind (1 current, 2 voltage, 3 DQ) and the second is the point. DQ
  // has no point 2, and kind 0 has no rows.
  EXPECT_EQ(resultRow(1, 2), Row::AQ_M_20);
  EXPECT_EQ(resultRow(2, 0), Row::AQ_V_5);
  EXPECT_EQ(resultRow(3, 1), Row::AQ_F_0);
  EXPECT_FALSE(resultRow(3, 2));
  EXPECT_FALSE(resultRow(0, 0));
}

}  // namespace
}  // namespace qlnf::aq

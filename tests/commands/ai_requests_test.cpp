// The AI-channel writes as values: what each builder sends over either
// transport for a channel set and the boxes the operator left, and what it
// refuses or fails on.
#include <gtest/gtest.h>

#include <functional>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_channels.h"
#include "commands/ai_points.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/vberror.h"
#include "link/device_operation.h"

using namespace qlnf;

namespace {

// Turns the spaced hex in the case tables into bytes. QByteArray::fromHex skips characters that
// are not hex digits, so a value can be written as "0C 00".
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// Boxes of channels 0..n-1 from texts; the others hold "x", which no
// builder may read.
template <size_t N>
std::array<QString, N> texts(std::initializer_list<const char*> values) {
  std::array<QString, N> boxes;
  // The values fill boxes from 0 in order, so a call must pass no more than N of them.
  boxes.fill(QStringLiteral("x"));
  size_t i = 0;
  for (const char* v : values) boxes[i++] = QString::fromUtf8(v);
  return boxes;
}

// Box i holds first + i. For example, numbered<16>(1) gives "1".."16", so each channel's expected
// value in the hex is its index plus first.
template <size_t N>
std::array<QString, N> numbered(int first) {
  std::array<QString, N> boxes;
  for (size_t i = 0; i < N; ++i) boxes[i] = QString::number(first + static_cast<int>(i));
  return boxes;
}

// aiMax is the highest AI channel index, so deviceWith(11) is the 12-channel set the case names
// use. extraStart and extraCount add a run further up: deviceWith(11, 13, 3) is channels 0..11 and
// 13..15.
DeviceState deviceWith(int aiMax, int extraStart = 0, int extraCount = 0) {
  DeviceState d;
  d.AiMaxIndex = static_cast<int16_t>(aiMax);
  d.ExtraAiStart = static_cast<int16_t>(extraStart);
  d.ExtraAiCount = static_cast<int16_t>(extraCount);
  return d;
}

struct BuildCase {
  const char* name;
  // Kept as a function so each builder runs inside the loop under its own SCOPED_TRACE.
  std::function<QByteArray()> build;
  const char* expected;  // hex, every byte of the payload or block
};

TEST(AiRequests, EachBuilderSendsItsChannelsAtTheirPlaceAndZeroElsewhere) {
  const BuildCase cases[] = {
      {"serial sensor types: all 16 codes",
       [] {
         DeviceState d = deviceWith(1);
         // The codes are 25 down to 10, so the payload reads 0x19 to 0x0A in channel order.
         for (int i = 0; i < 16; ++i) d.SysInfo.SensorTypes[i] = static_cast<uint8_t>(25 - i);
         return sensorTypeRequest(d.SysInfo).payload;
       },
       "19 18 17 16 15 14 13 12 11 10 0F 0E 0D 0C 0B 0A"},
      {"network sensor types: the same 16 codes",
       [] {
         DeviceState d = deviceWith(1);
         for (int i = 0; i < 16; ++i) d.SysInfo.SensorTypes[i] = static_cast<uint8_t>(i + 10);
         return sensorTypeBlock(d.SysInfo);
       },
       "0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19"},
      {"network zero: channels 0..3 and 8..9 of the set",
       [] {
         // This is channels 0..3 and 8..9, each sent as 4 little-endian bytes. "12.5" rounds half
         // to even to 12 (0C) and "13.5" to 14 (0E). Channels 4..7 send zero, -7 is F9 FF FF FF
         // and 300 is 2C 01. The block stops after 11 slots (44 bytes).
         DeviceState d = deviceWith(3, 8, 2);
         AiPointBoxes b;
         b.zero = texts<16>({"1", "-2", "12.5", "13.5", "x", "x", "x", "x", "-7", "300"});
         return pointWriteBlock(PointKind::Zero, b, d, d);
       },
       "01 00 00 00 FE FF FF FF 0C 00 00 00 0E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "F9 FF FF FF 2C 01 00 00 00 00 00 00"},
      {"network zero on 12 channels: the block carries 0..10",
       [] {
         // The block holds 11 slots, so channel 11's box ("12") is left out. The reply text in the
         // last test names it.
         DeviceState d = deviceWith(11);
         AiPointBoxes b;
         b.zero = numbered<16>(1);
         return pointWriteBlock(PointKind::Zero, b, d, d);
       },
       "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00 "
       "09 00 00 00 0A 00 00 00 0B 00 00 00"},
      {"serial full on 12 channels: all of them",
       [] {
         // The serial payload has 16 slots of 4 bytes: all 12 channels, then four zero slots.
         DeviceState d = deviceWith(11);
         AiPointBoxes b;
         b.full = numbered<16>(1);
         return pointWriteRequest(PointKind::Full, b, d, d).payload;
       },
       "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00 "
       "09 00 00 00 0A 00 00 00 0B 00 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"limits: the leading decimal number, rounded half to even",
       [] {
         // Each channel sends its up limit then its down limit as 16-bit little-endian values.
         // "12abc" reads as 12 and an empty box as 0. " 1 2 " reads as 12, with its spaces
         // skipped, and "&H10" reads as 0. The point boxes below reject both of these.
         AlarmLimitBoxes b;
         b.txt_AIUp = texts<13>({"12abc", "12.5", "-32768", " 1 2 "});
         b.txt_AIDown = texts<13>({"", "13.5", "32767", "&H10"});
         return alarmLimitBlock(b, deviceWith(3));
       },
       "0C 00 00 00 0C 00 0E 00 00 80 FF 7F 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"limits of a 16-channel device: channels 0..12, the boxes there are",
       [] {
         AlarmLimitBoxes b;
         b.txt_AIUp = numbered<13>(1);
         // Boxes -13..-1 give F3 FF..FF FF. Channels 13..15 have no boxes and send zero; the block
         // is 16 slots of 4 bytes.
         b.txt_AIDown = numbered<13>(-13);
         return alarmLimitBlock(b, deviceWith(15));
       },
       "01 00 F3 FF 02 00 F4 FF 03 00 F5 FF 04 00 F6 FF 05 00 F7 FF 06 00 F8 FF 07 00 F9 FF 08 00 FA FF "
       "09 00 FB FF 0A 00 FC FF 0B 00 FD FF 0C 00 FE FF 0D 00 FF FF 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"network engineering: channels 0..7 in 22 bytes",
       [] {
         EngineeringBoxes b;
         b.prjTxt = numbered<16>(-3);
         // Eleven 2-byte slots: channels 0..7 from -3 (FD FF) up to 4, then three zero slots.
         return engineeringPayload(b, deviceWith(7), kNetEngineeringSize, kLastNetEngineeringChannel).payload;
       },
       "FD FF FE FF FF FF 00 00 01 00 02 00 03 00 04 00 00 00 00 00 00 00"},
      {"network engineering of a WQ120: what fits, channels 0..10; the boxes beyond are not read",
       [] {
         EngineeringBoxes b;
         b.prjTxt = numbered<16>(1);
         // Boxes 11 and 13 could not convert, yet the payload comes out whole. This shows that the
         // 11 slots hold only channels 0..10.
         b.prjTxt[11] = b.prjTxt[13] = QStringLiteral("x");
         return engineeringPayload(b, deviceWith(11, 13, 3), kNetEngineeringSize, kLastNetEngineeringChannel).payload;
       },
       "01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B 00"},
      {"serial internal: channels 0..12 of a 12-channel set and the extra 12",
       [] {
         InternalCalibrationBoxes b;
         b.txt_LeiCkeck = numbered<13>(100);
         // Boxes 100..112 become 0x64..0x70 in 16 slots of 2 bytes. Channels 0..11 and the extra
         // channel 12 take 13 slots; the last 3 are zero.
         return internalPayload(b, deviceWith(11, 12, 1), kSerialInternalSize, kLastSerialInternalChannel).payload;
       },
       "64 00 65 00 66 00 67 00 68 00 69 00 6A 00 6B 00 6C 00 6D 00 6E 00 6F 00 70 00 00 00 00 00 00 00"},
      {"network internal: what fits, channels 0..7",
       [] {
         InternalCalibrationBoxes b;
         // Only boxes 0..7 fit the network size. "40000", "y", "" and "z" sit beyond it and cause
         // no refusal.
         b.txt_LeiCkeck = texts<13>({"-32768", "32767", "0", "1", "2", "3", "4", "5", "40000", "y", "", "z"});
         return internalPayload(b, deviceWith(11), kNetInternalSize, kLastNetInternalChannel).payload;
       },
       "00 80 FF 7F 00 00 01 00 02 00 03 00 04 00 05 00"},
      {"serial self calibration, offset", [] { return selfCalibrationRequest(1).payload; }, "01"},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing spaced hex text makes a failure print readable bytes.
    EXPECT_EQ(c.build().toHex(' '), hex(c.expected).toHex(' '));
  }
}

TEST(AiRequests, PointsTakenForAWriteAreStoredAndFiledByTheirSensorGroup) {
  DeviceState d = deviceWith(4);
  // From the checks below, types 1 and 24 are filed under voltage, 2 and 25 under current, and 13
  // under neither.
  d.SysInfo.SensorTypes = {1, 24, 2, 25, 13};
  // Preset to 77 so that a write into the wrong group shows up.
  d.CurrentZero[0] = d.VoltageZero[2] = d.VoltageZero[4] = d.CurrentZero[4] = 77;
  AiPointBoxes b;
  b.zero = texts<16>({"10", "11", "12", "13", "14"});
  // Only the side effect on d is checked here; the request itself is discarded.
  pointWriteRequest(PointKind::Zero, b, d, d);
  EXPECT_EQ(d.ZeroPoints[4], 14);
  EXPECT_EQ(d.VoltageZero[0], 10);
  EXPECT_EQ(d.VoltageZero[1], 11);
  EXPECT_EQ(d.CurrentZero[2], 12);
  EXPECT_EQ(d.CurrentZero[3], 13);
  // Neither group: a PT100 channel, and the other group of each channel, keep theirs.
  EXPECT_EQ(d.VoltageZero[4], 77);
  EXPECT_EQ(d.CurrentZero[4], 77);
  EXPECT_EQ(d.CurrentZero[0], 77);
  EXPECT_EQ(d.VoltageZero[2], 77);
  EXPECT_EQ(d.FullPoints[0], 0);
}

TEST(AiRequests, APointBoxWithoutADecimalNumberStopsTheWriteThereAndKeepsTheChannelsBefore) {
  // The six texts are: empty, letters, hex notation, a grouping comma, an inner space, and a value
  // too large for the conversion.
  for (const char* bad : {"", "abc", "&H10", "1,000", "1 2", "99999999999"}) {
    SCOPED_TRACE(bad);
    DeviceState d = deviceWith(3);
    d.SysInfo.SensorTypes[0] = 1;
    // Preset to 55 so that stopping at the bad box leaves channels 2 and 3 untouched.
    d.ZeroPoints[2] = d.ZeroPoints[3] = 55;
    AiPointBoxes b;
    b.zero = texts<16>({"5", "6", bad, "8"});
    EXPECT_THROW(pointWriteRequest(PointKind::Zero, b, d, d), TrappedError);
    // The block builder runs after the request has already stored channels 0 and 1, so the checks
    // below hold after both throws.
    EXPECT_THROW(pointWriteBlock(PointKind::Zero, b, d, d), TrappedError);
    EXPECT_EQ(d.ZeroPoints[0], 5);
    // Channel 0 has sensor type 1, so it is filed as voltage before the write stops.
    EXPECT_EQ(d.VoltageZero[0], 5);
    EXPECT_EQ(d.ZeroPoints[1], 6);
    EXPECT_EQ(d.ZeroPoints[2], 55);
    EXPECT_EQ(d.ZeroPoints[3], 55);
  }
}

TEST(AiRequests, ALimitOutsideSixteenBitsStopsTheWrite) {
  // "40000" and "-32769" fall outside int16. "32767.5" rounds half to even to 32768, which is also
  // outside.
  for (const char* bad : {"40000", "-32769", "32767.5"}) {
    SCOPED_TRACE(bad);
    AlarmLimitBoxes b;
    b.txt_AIUp = texts<13>({"1", "2"});
    b.txt_AIDown = texts<13>({"1", bad});
    EXPECT_THROW(alarmLimitBlock(b, deviceWith(1)), TrappedError);
  }
}

// A refusal comes back as a value rather than a throw. It names the box kind and the channel,
// carries a warning message, and leaves the payload empty.
TEST(AiRequests, CalibrationBoxesTheOperatorMustCorrectRefuseTheWrite) {
  struct Case {
    const char* name;
    std::function<CalibrationWrite()> build;
    CalibrationBox box;
    int channel;
    const char* text;
  };
  auto engineering = [](std::initializer_list<const char*> values, int size) {
    EngineeringBoxes b;
    b.prjTxt = texts<16>(values);
    // The last channel follows the size: the network size gets the network limit, any other size
    // the serial one.
    return engineeringPayload(b, deviceWith(3), size,
                              size == kNetEngineeringSize ? kLastNetEngineeringChannel : kLastSerialEngineeringChannel);
  };
  auto internal = [](std::initializer_list<const char*> values, int size, int last) {
    InternalCalibrationBoxes b;
    b.txt_LeiCkeck = texts<13>(values);
    return internalPayload(b, deviceWith(3), size, last);
  };
  const Case cases[] = {
      {"engineering empty", [&] { return engineering({"1", "2", "3", ""}, kSerialEngineeringSize); },
       CalibrationBox::Engineering, 3, "3号工程校准值错误!"},
      {"engineering hexadecimal", [&] { return engineering({"&H10"}, kNetEngineeringSize); },
       CalibrationBox::Engineering, 0, "0号工程校准值错误!"},
      {"engineering 32768", [&] { return engineering({"32768", ""}, kSerialEngineeringSize); },
       CalibrationBox::Engineering, 0, "0号工程校准值超出范围!"},
      {"internal 40000", [&] { return internal({"0", "1", "40000"}, kSerialInternalSize, 12); },
       CalibrationBox::Internal, 2, "2号内部校准值超出范围!"},
      {"internal beyond 32 bits", [&] { return internal({"99999999999"}, kNetInternalSize, 7); },
       CalibrationBox::Internal, 0, "0号内部校准值超出范围!"},
      {"internal letters", [&] { return internal({"1", "abc"}, kSerialInternalSize, 12); }, CalibrationBox::Internal,
       1, "1号内部校准值错误!"},
      {"internal empty", [&] { return internal({"1", "2", "3", " "}, kNetInternalSize, 7); },
       CalibrationBox::Internal, 3, "3号内部校准值错误!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalibrationWrite w = c.build();
    ASSERT_TRUE(w.refusal);
    EXPECT_TRUE(w.payload.isEmpty());
    EXPECT_EQ(w.refusal->box, c.box);
    EXPECT_EQ(w.refusal->channel, c.channel);
    EXPECT_EQ(w.refusal->message.text, QString::fromUtf8(c.text));
    EXPECT_EQ(w.refusal->message.title, QStringLiteral("提示"));
    EXPECT_EQ(w.refusal->message.icon, MsgIcon::Warning);
  }
  // The boundaries pass.
  EXPECT_FALSE(engineering({"-32768", "32767", "12.5", "-0"}, kSerialEngineeringSize).refusal);
  // "32767.4" rounds to 32767 and "-32768.5" rounds half to even to -32768, so neither is refused.
  EXPECT_FALSE(internal({"-32768", "32767", "32767.4", "-32768.5"}, kSerialInternalSize, 12).refusal);
}

TEST(AiRequests, AnEngineeringValueTheConversionCannotTakeFailsTheBuild) {
  EngineeringBoxes b;
  // The internal builder refuses this same text as out of range; the engineering builder throws
  // instead.
  b.prjTxt = texts<16>({"99999999999"});
  EXPECT_THROW(engineeringPayload(b, deviceWith(0), kSerialEngineeringSize, kLastSerialEngineeringChannel),
               TrappedError);
  // A 16-channel device: every channel in the serial record, 0..10 in the network block.
  b.prjTxt = numbered<16>(0);
  // deviceWith(15) is 16 channels. In both transports the payload keeps its fixed size.
  EXPECT_EQ(engineeringPayload(b, deviceWith(15), kSerialEngineeringSize, kLastSerialEngineeringChannel).payload.size(),
            kSerialEngineeringSize);
  EXPECT_EQ(engineeringPayload(b, deviceWith(15), kNetEngineeringSize, kLastNetEngineeringChannel).payload.size(),
            kNetEngineeringSize);
}

TEST(AiRequests, NetworkWriteTextsNameTheChannelsTheirBlockLeftOut) {
  struct Case {
    DeviceState device;
    const char* zero;
    const char* full;
    const char* internal;
    const char* engineering;
  };
  // The zero, full and engineering blocks reach channel 10 and the network internal block channel
  // 7. Internal boxes exist only up to channel 12, so 13..15 never appear in the internal text.
  const Case cases[] = {
      {deviceWith(7), "写零点数据成功", "写满度数据成功", "写内部AI校准值成功", "写工程校准值成功"},
      {deviceWith(11), "写零点数据成功，通道11未写入", "写满度数据成功，通道11未写入",
       "写内部AI校准值成功，通道8、9、10、11未写入", "写工程校准值成功，通道11未写入"},
      {deviceWith(5, 12, 4), "写零点数据成功，通道12、13、14、15未写入", "写满度数据成功，通道12、13、14、15未写入",
       "写内部AI校准值成功，通道12未写入", "写工程校准值成功，通道12、13、14、15未写入"},
      // WQ120: channels 0..11 and 13..15.
      {deviceWith(11, 13, 3), "写零点数据成功，通道11、13、14、15未写入", "写满度数据成功，通道11、13、14、15未写入",
       "写内部AI校准值成功，通道8、9、10、11未写入", "写工程校准值成功，通道11、13、14、15未写入"},
  };
  for (const Case& c : cases) {
    // The zero text is distinct in each case, so it labels the case.
    SCOPED_TRACE(c.zero);
    EXPECT_EQ(pointWriteReplyText(PointKind::Zero, c.device), QString::fromUtf8(c.zero));
    EXPECT_EQ(pointWriteReplyText(PointKind::Full, c.device), QString::fromUtf8(c.full));
    EXPECT_EQ(internalWriteReplyText(c.device), QString::fromUtf8(c.internal));
    EXPECT_EQ(engineeringWriteReplyText(c.device), QString::fromUtf8(c.engineering));
  }
}

}  // namespace

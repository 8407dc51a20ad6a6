/*
 * Drives the two system-information decoders with hand-built reply images: SysInfoReplyCore for
 * the serial reply and DistributeSysParamCore for the network datagram. Both fill a
 * DeviceSystemInfo in place and return a SysInfoExtras holding values meant only for the window. A
 * Record numbers its fields from a base byte, so the same field offset pN names the same field in
 * both images, although serial data starts at byte 3 and network data at byte 12. The tests check
 * which fields each transport reads and which it keeps. They also check how a short buffer stops
 * decoding and logs once, and how the boot byte, the flash word and the sensor types are read.
 */
#include <gtest/gtest.h>

#include "commands/sysinfo_record.h"
#include "common/bytes.h"
#include "common/device_record.h"
#include "support/log_files.h"

using namespace qlnf;

namespace {

// Counts the lines logged under a procedure name; callers compare counts taken before and after a
// call, so only the difference matters.
int logLines(const char* procedure) { return test::logCount(QString::fromLatin1(procedure)); }

// A record image with distinctive values; p0 is byte `base` of the buffer.
struct Record {
  // Whole zero-filled buffer, including header and trailer bytes outside the field area.
  QByteArray b;
  // Buffer index of field p0; byte(p) and word(p) write at base + p.
  int base;
  Record(int size, int base) : b(size, '\0'), base(base) {}
  void byte(int p, uint8_t v) { put8(b, base + p, v); }
  void word(int p, uint16_t v) { put16(b, base + p, v); }
};

// The 111-byte reply to function code 1.
Record serialReply() {
  // Base 3 places bytes 0 and 1 (0x55), the function code at byte 2, and the 0xAA trailer at
  // 109..110 outside the field area.
  Record r(111, 3);
  r.b[0] = r.b[1] = '\x55';
  r.b[2] = 1;
  r.b[109] = r.b[110] = '\xAA';
  // Serial number -5 stored as its 32-bit two's complement, so the decoder must read p0..p3 as
  // signed.
  put32(r.b, 3, static_cast<uint32_t>(-5));
  for (int k = 0; k < 4; ++k) r.byte(4 + k, static_cast<uint8_t>(std::array{192, 168, 1, 20}[k]));
  r.byte(8, 7);
  for (int p = 9; p <= 15; ++p) r.byte(p, 0xEE);  // the serial form carries no sensor types
  // Config words of ports 1 and 2; port 3's word is far away at p67.
  r.word(16, 0x11D3);
  r.word(18, 0x0103);
  r.byte(20, 0x17);
  r.word(21, 3000);  // 300 s of debounce: above one byte
  r.word(23, 1);
  r.byte(25, 0xC4);
  r.word(26, 0xFFFF);
  r.word(28, 0x8000);
  r.byte(30, 33);
  // p43 year, then p45..p49 month, day, hour, minute, second.
  r.word(31, 0x7777);
  r.word(35, 0x1B05);
  r.byte(37, 0xEE);
  r.byte(38, 0x0A);
  r.word(43, 2023);
  for (int k = 0; k < 5; ++k) r.byte(45 + k, static_cast<uint8_t>(std::array{4, 15, 9, 30, 59}[k]));
  r.byte(50, 1);
  r.byte(51, 0);
  r.byte(52, 0x05);
  r.word(53, 0xFFFF);
  r.word(55, 0x8001);
  r.byte(57, 3);
  r.word(58, 0xFFFF);
  r.word(60, 0x8000);
  r.byte(62, 32);
  r.byte(63, 16);
  r.byte(64, 2);
  // Boot byte 0x1A: high nibble 1 and low nibble 10, captioned 1.10.
  r.byte(65, 0x1A);
  r.byte(66, 1);
  r.word(67, 0x0D07);
  r.byte(69, 1);
  // Port 3 error count p70, interval p71 and wait time p73.
  r.byte(70, 9);
  r.word(71, 0x8000);
  r.word(73, 0xFFFF);
  r.byte(75, 8);
  r.byte(82, 0x81);
  // Port 2 error count p85, interval p86 and wait time p88.
  r.byte(85, 4);
  r.word(86, 0xFFFF);
  r.word(88, 0x1234);
  // Flash word whose low byte has only bit 3 set, lighting lamp 3 and the parameter error.
  r.word(90, 0x0008);
  return r;
}

// The 114-byte network read reply (data from byte 12).
Record networkReply() {
  // Base 12 leaves a 12-byte header with only byte 0 set; 12 + 102 = 114, so the flash word at
  // p100 ends on the last byte.
  Record r(114, 12);
  r.b[0] = '\x4C';
  put32(r.b, 12, 12345);
  for (int k = 0; k < 4; ++k) r.byte(4 + k, static_cast<uint8_t>(10 + k));
  r.byte(8, 250);
  // Channels 0..6 at p9..p15; channel 7 is p37 and channels 8..10 are p67..p69, so the list reads
  // 1..11.
  for (int i = 0; i < 7; ++i) r.byte(9 + i, static_cast<uint8_t>(i + 1));
  r.word(16, 0x00C3);
  r.word(18, 0x1DC4);
  r.byte(20, 0x03);
  r.word(21, 25);
  r.word(23, 0xA55A);
  r.byte(25, 0x40);
  r.word(26, 1);
  r.word(28, 2);
  r.byte(30, 3);
  // In the network layout p31 and p33 are the first two AQ calibration values.
  r.word(31, static_cast<uint16_t>(-100));
  r.word(33, 200);
  r.word(35, 0x2554);
  r.byte(37, 8);
  r.byte(38, 0x99);  // not read over the network
  r.word(43, 2024);
  for (int k = 0; k < 5; ++k) r.byte(45 + k, static_cast<uint8_t>(k + 1));
  r.byte(50, 0);
  r.byte(51, 1);
  r.byte(52, 0xF0);
  r.word(53, 12000);
  r.word(55, 7);
  r.byte(57, 1);
  r.word(58, 100);
  r.word(60, 200);
  r.byte(62, 4);
  r.byte(63, 2);
  r.byte(64, 1);
  r.byte(65, 0x1A);
  r.byte(66, 0);
  for (int k = 0; k < 3; ++k) r.byte(67 + k, static_cast<uint8_t>(9 + k));
  // AQ calibration channels 2..7 receive -2..-7 at p70, p72 and so on up to p80.
  for (int c = 2; c < 8; ++c) r.word(70 + 2 * (c - 2), static_cast<uint16_t>(-c));
  // Enable bits of channels 8..15: 0x03 sets channels 8 and 9.
  r.byte(82, 0x03);
  // The network layout puts port 2's error count, interval and wait time at p87, p88 and p90, not
  // at the serial p85, p86 and p88.
  r.byte(87, 5);
  r.word(88, 0x8000);
  r.word(90, 0xFFFF);
  // 0x0100 has a zero low byte, so no lamp is red.
  r.word(100, 0x0100);
  return r;
}

}  // namespace

TEST(SysInfoRecord, SerialReplyFillsSysInfoAndTheWindowExtras) {
  DeviceSystemInfo info;
  // Zero-filled so that only channel 0's preset kind can reach the mixed-kind check at the end.
  info.SensorTypes.fill(0);
  info.SensorTypes[0] = 13;
  const SysInfoExtras x = SysInfoReplyCore(serialReply().b, true, info);
  ASSERT_TRUE(x.complete);

  EXPECT_EQ(info.SerialNumber, -5);
  EXPECT_EQ(info.IpAddress, (std::array<uint8_t, 4>{192, 168, 1, 20}));
  EXPECT_EQ(info.ModuleAddress, 7);
  EXPECT_EQ(info.SensorTypes[1], 0);  // untouched
  // The third word comes from p67, not next to p16 and p18.
  EXPECT_EQ(info.PortConfig, (std::array<uint16_t, 3>{0x11D3, 0x0103, 0x0D07}));
  EXPECT_EQ(info.AdFilterRate, 0x17);
  // p21 is read as a whole word; DiDebounceText turns 3000 tenths into "300".
  EXPECT_EQ(info.DiDebounce, 3000);
  EXPECT_EQ(DiDebounceText(info.DiDebounce), "300");  // survives a read-back above 25.5
  // Serial p23 comes back as the IO protection extra.
  EXPECT_EQ(x.ioProtection, 1);
  EXPECT_EQ(info.ColdJunction, 0xC4);
  EXPECT_EQ(info.ScanControl, 0xFFFF);
  EXPECT_EQ(info.ScanInterval, 0x8000);
  EXPECT_EQ(info.DeviceTypeCode, 33);
  EXPECT_EQ(info.AqCalibration[0], 0);  // the serial form carries none
  EXPECT_EQ(info.FirmwareVersion, 0x1B05);
  // Read from p38; the network decode keeps the old value instead.
  EXPECT_EQ(info.VersionByte, 0x0A);
  EXPECT_EQ(info.ProductionTime.Year, 2023);
  EXPECT_EQ(info.ProductionTime.Month, 4);
  EXPECT_EQ(info.ProductionTime.Day, 15);
  EXPECT_EQ(info.ProductionTime.Hour, 9);
  EXPECT_EQ(info.ProductionTime.Minute, 30);
  EXPECT_EQ(info.ProductionTime.Second, 59);
  EXPECT_EQ(info.MasterSlave, (std::array<uint8_t, 3>{1, 0, 1}));
  // p52 = 0x05 sets channels 0 and 2; p82 = 0x81 sets channels 8 and 15.
  EXPECT_EQ(info.ChannelEnable,
            (std::array<uint8_t, 16>{1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(info.UdpPort, 0xFFFF);
  EXPECT_EQ(info.CpuType, 0x8001);
  EXPECT_EQ(info.Port1ErrorCount, 3);
  EXPECT_EQ(info.Port1Interval, 0xFFFF);
  EXPECT_EQ(info.Port1WaitTime, 0x8000);
  // The third interval is p75, not next to p62 and p63.
  EXPECT_EQ(info.PacketInterval, (std::array<uint8_t, 3>{32, 16, 8}));
  EXPECT_EQ(info.RunFlag, 1);
  EXPECT_EQ(info.BootVersionText, "1.10");

  EXPECT_EQ(x.bootCaption, QStringLiteral("BootVer： 1.10"));
  // The serial record carries the version byte, not the AQ calibration.
  EXPECT_TRUE(x.versionRead);
  EXPECT_FALSE(x.aqCalibrationRead);
  EXPECT_FALSE(x.noUserProgram);  // p64 = 2
  EXPECT_FALSE(x.txtSubErr[0]);
  // Index 0 stays empty; port 2's numbers become decimal text, so 0x1234 reads "4660".
  EXPECT_EQ(x.txtSubErr[1], "4");
  EXPECT_EQ(x.txtSubcommIntv[1], "65535");
  EXPECT_EQ(x.txtSubWaitTime[1], "4660");
  EXPECT_EQ(x.txtSubErr[2], "9");
  EXPECT_EQ(x.txtSubcommIntv[2], "32768");
  EXPECT_EQ(x.txtSubWaitTime[2], "65535");
  EXPECT_TRUE(x.enableRamTest);
  ASSERT_TRUE(x.flashRed);
  // Only lamp 3 is red because the flash word's low byte is 0x08.
  EXPECT_EQ(*x.flashRed, (std::array<bool, 8>{false, false, false, true, false, false, false, false}));
  EXPECT_TRUE(x.parameterError);
  EXPECT_FALSE(x.queueMixedZeroFullRead);  // PT100 is no mixed kind
}

TEST(SysInfoRecord, BootByteUserProgramFlagAndFlashLamps) {
  struct Case {
    uint8_t boot;
    const char* caption;  // both transports caption the label alike
    uint8_t p64;
    uint16_t flash;
    uint8_t redMask;
  };
  // The caption is the high nibble, a dot, then the low nibble in decimal: 0xF0 gives 15.0 and
  // 0x12 gives 1.2. Only the flash word's low byte drives the lamps: 0x0100 gives none and 0xFFF7
  // gives 0xF7.
  const Case cases[] = {
      {0x1A, "BootVer： 1.10", 1, 0x0008, 0x08},
      {0x00, "BootVer： 0.0", 2, 0x0100, 0x00},
      {0x12, "BootVer： 1.2", 0, 0x00FF, 0xFF},
      {0xF0, "BootVer： 15.0", 1, 0xFFF7, 0xF7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "boot " << int(c.boot) << " flash " << c.flash);
    Record s = serialReply();
    s.byte(65, c.boot);
    s.byte(64, c.p64);
    s.word(90, c.flash);
    Record n = networkReply();
    n.byte(65, c.boot);
    n.byte(64, c.p64);
    n.word(100, c.flash);
    DeviceSystemInfo serialInfo, netInfo;
    // The network decode must leave BootVersionText alone even though it sets the caption.
    netInfo.BootVersionText = QStringLiteral("kept");
    const SysInfoExtras xs = SysInfoReplyCore(s.b, true, serialInfo);
    const SysInfoExtras xn = DistributeSysParamCore(n.b, netInfo);
    EXPECT_EQ(xs.bootCaption, QString::fromUtf8(c.caption));
    EXPECT_EQ(xn.bootCaption, QString::fromUtf8(c.caption));
    EXPECT_EQ(netInfo.BootVersionText, "kept");
    for (const SysInfoExtras* x : {&xs, &xn}) {
      EXPECT_TRUE(x->complete);
      EXPECT_EQ(x->noUserProgram, c.p64 == 1);
      ASSERT_TRUE(x->flashRed);
      for (int i = 0; i < 8; ++i) EXPECT_EQ((*x->flashRed)[i], ((c.redMask >> i) & 1) != 0) << "lamp " << i;
      // parameterError follows lamp 3 alone.
      EXPECT_EQ(x->parameterError, (c.redMask & 0x08) != 0);
    }
  }
}

TEST(SysInfoRecord, SerialReplyQueuesTheMixedZeroFullReadOnlyForMixedKindsOverSerial) {
  struct Case {
    int channel;
    uint8_t code;
    bool serialChosen;
    bool queued;
  };
  const Case cases[] = {
      {3, 24, true, true},  {3, 24, false, false}, {0, 1, true, true},   {12, 2, true, true},
      {7, 26, true, true},  {5, 25, true, true},   {13, 24, true, false}, {3, 13, true, false},
      {3, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << " code " << int(c.code));
    DeviceSystemInfo info;
    // The serial reply never writes SensorTypes, so this one preset entry decides the outcome.
    info.SensorTypes[c.channel] = c.code;
    EXPECT_EQ(SysInfoReplyCore(serialReply().b, c.serialChosen, info).queueMixedZeroFullRead, c.queued);
  }
}

TEST(SysInfoRecord, ShortSerialReplyStopsAtTheFirstMissingFieldAndLogs) {
  const Record full = serialReply();
  DeviceSystemInfo info;
  info.AdFilterRate = 0x42;
  info.PortConfig[2] = 0xBEEF;
  const int before = logLines("comm1_OnComm(Form1)");
  // Cut after p66: port 3's word at p67 is the first field beyond the end.
  const SysInfoExtras x = SysInfoReplyCore(full.b.left(3 + 67), true, info);
  EXPECT_FALSE(x.complete);
  EXPECT_EQ(logLines("comm1_OnComm(Form1)"), before + 1);
  // The caption step runs first, so it is set even on a short reply.
  EXPECT_EQ(x.bootCaption, QStringLiteral("BootVer： 1.10"));
  EXPECT_EQ(info.SerialNumber, -5);
  EXPECT_EQ(info.PortConfig[1], 0x0103);
  EXPECT_EQ(info.PortConfig[2], 0xBEEF);
  // p20 lies inside the buffer, yet 0x42 stays: decoding follows a step order and stops at the
  // port 3 word before the filter-rate step.
  EXPECT_EQ(info.AdFilterRate, 0x42);
  // Lamp and RAM-test extras stay unset when decoding stops early.
  EXPECT_FALSE(x.flashRed);
  EXPECT_FALSE(x.enableRamTest);
}

TEST(SysInfoRecord, NetworkReplyFillsSysInfoAndKeepsWhatOnlyTheSerialFormCarries) {
  DeviceSystemInfo info;
  info.DeviceTypeCode = 3;  // previous read: a device that reports its sensor types
  info.VersionByte = 0x21;
  info.PortConfig[2] = 0x0D07;
  info.MasterSlave[2] = 1;
  info.PacketInterval[2] = 9;
  const SysInfoExtras x = DistributeSysParamCore(networkReply().b, info);
  ASSERT_TRUE(x.complete);

  EXPECT_EQ(info.SerialNumber, 12345);
  EXPECT_EQ(info.IpAddress, (std::array<uint8_t, 4>{10, 11, 12, 13}));
  EXPECT_EQ(info.ModuleAddress, 250);
  EXPECT_EQ(info.SensorTypes,
            (std::array<uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0, 0}));
  EXPECT_EQ(info.PortConfig, (std::array<uint16_t, 3>{0x00C3, 0x1DC4, 0x0D07}));
  EXPECT_EQ(info.AdFilterRate, 0x03);
  EXPECT_EQ(info.DiDebounce, 25);
  EXPECT_EQ(info.ParamWord, 0xA55A);
  // Network p23 is the parameter word 0xA55A, so no IO protection value is produced.
  EXPECT_FALSE(x.ioProtection);
  EXPECT_EQ(info.ColdJunction, 0x40);
  EXPECT_EQ(info.ScanControl, 1);
  EXPECT_EQ(info.ScanInterval, 2);
  EXPECT_EQ(info.DeviceTypeCode, 3);
  // p31 = -100 and p33 = 200, then -2..-7 from p70..p80; the last eight stay 0.
  EXPECT_EQ(info.AqCalibration, (std::array<int16_t, 16>{-100, 200, -2, -3, -4, -5, -6, -7}));
  EXPECT_EQ(info.FirmwareVersion, 0x2554);
  // p38 = 0x99 is ignored and the preset 0x21 is kept.
  EXPECT_EQ(info.VersionByte, 0x21);
  EXPECT_EQ(info.ProductionTime.Year, 2024);
  EXPECT_EQ(info.ProductionTime.Second, 5);
  // p50 and p51 come from the reply; the third entry keeps its preset.
  EXPECT_EQ(info.MasterSlave, (std::array<uint8_t, 3>{0, 1, 1}));
  EXPECT_EQ(info.ChannelEnable,
            (std::array<uint8_t, 16>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(info.UdpPort, 12000);
  EXPECT_EQ(info.CpuType, 7);
  EXPECT_EQ(info.Port1ErrorCount, 1);
  EXPECT_EQ(info.Port1Interval, 100);
  EXPECT_EQ(info.Port1WaitTime, 200);
  // The third interval keeps its preset 9, as PortConfig[2] keeps 0x0D07.
  EXPECT_EQ(info.PacketInterval, (std::array<uint8_t, 3>{4, 2, 9}));
  EXPECT_EQ(info.RunFlag, 0);
  EXPECT_EQ(x.bootCaption, QStringLiteral("BootVer： 1.10"));
  // The network record carries the AQ calibration, not the version byte.
  EXPECT_TRUE(x.aqCalibrationRead);
  EXPECT_FALSE(x.versionRead);
  EXPECT_TRUE(x.noUserProgram);
  EXPECT_EQ(x.txtSubErr[1], "5");
  EXPECT_EQ(x.txtSubcommIntv[1], "32768");
  EXPECT_EQ(x.txtSubWaitTime[1], "65535");
  // Port 3 boxes get no value from the network reply.
  EXPECT_FALSE(x.txtSubErr[2]);
  EXPECT_FALSE(x.enableRamTest);
  EXPECT_FALSE(x.queueMixedZeroFullRead);
  EXPECT_FALSE(x.parameterError);
}

// Sensor types are taken only when the stored DeviceTypeCode is already non-zero before the call.
// The first call stores type 3 from p30 but skips the types; the second call sees 3 and takes
// them.
TEST(SysInfoRecord, NetworkSensorTypesFollowTheDeviceTypeOfThePreviousRead) {
  DeviceSystemInfo info;  // first read after start: type 0
  DistributeSysParamCore(networkReply().b, info);
  EXPECT_EQ(info.DeviceTypeCode, 3);
  EXPECT_EQ(info.SensorTypes[0], 0);
  DistributeSysParamCore(networkReply().b, info);  // the second read takes them
  EXPECT_EQ(info.SensorTypes[0], 1);
  EXPECT_EQ(info.SensorTypes[10], 11);
}

TEST(SysInfoRecord, ShortDatagramStopsAtTheFirstFieldBeyondItsEnd) {
  struct Case {
    int length;
    bool caption;       // step 1 reached
    bool serialNumber;  // step 3
    bool firstSensors;  // step 4, channels 0..7
    bool laterSensors;  // step 4, channels 8..10
    bool portWords;     // step 5
    bool runFlag;       // step 13
    bool complete;
  };
  // Lengths are buffer sizes and pN is byte 12 + N. At 77, p65 is missing, so nothing is written.
  // At 78, p65 is present but p67 is not. At 82, p69 is present but p70 is not. At 113, the flash
  // word's high byte is missing.
  const Case cases[] = {
      {0, false, false, false, false, false, false, false},
      {12, false, false, false, false, false, false, false},
      {77, false, false, false, false, false, false, false},  // p65 is byte 77
      {78, true, true, true, false, false, false, false},     // p67 is beyond
      {82, true, true, true, true, true, false, false},       // p70 is beyond (AQ calibration)
      {113, true, true, true, true, true, true, false},       // only the flash word's high byte missing
      {114, true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length);
    DeviceSystemInfo info;
    // A non-zero stored type, so sensor types are taken once their bytes are present.
    info.DeviceTypeCode = 8;
    // Sentinels showing which steps wrote.
    info.SerialNumber = -1;
    info.SensorTypes.fill(99);
    info.PortConfig[0] = 0xFFFF;
    info.RunFlag = 7;
    const int before = logLines("DistributeSysParam(Form1)");
    const SysInfoExtras x = DistributeSysParamCore(networkReply().b.left(c.length), info);
    EXPECT_EQ(x.complete, c.complete);
    // Exactly one log line for any incomplete datagram and none for the full one.
    EXPECT_EQ(logLines("DistributeSysParam(Form1)"), before + (c.complete ? 0 : 1));
    EXPECT_EQ(x.bootCaption.has_value(), c.caption);
    EXPECT_EQ(info.SerialNumber, c.serialNumber ? 12345 : -1);
    EXPECT_EQ(info.SensorTypes[7], c.firstSensors ? 8 : 99);
    EXPECT_EQ(info.SensorTypes[8], c.laterSensors ? 9 : 99);
    EXPECT_EQ(info.PortConfig[0], c.portWords ? 0x00C3 : 0xFFFF);
    EXPECT_EQ(info.RunFlag, c.runFlag ? 0 : 7);
    EXPECT_EQ(x.flashRed.has_value(), c.complete);
  }
}

/*
 * Tests the builders that turn a device's DeviceSystemInfo and the system-parameter window's boxes
 * into outgoing records. These are SetSysInfoCore (serial, 60 bytes), StoreSysInfoCore (network,
 * 84 bytes), StoreSysInfoFixCore (long network, 232 bytes) and SetSysInfoFixCore (long serial, 213
 * bytes), plus the rule that picks the long form. The fixture fills one DeviceRecord and one
 * SysParamWindow with distinctive values, and each test edits copies before building. A
 * RecordBuild reports completeness, the bytes, an optional message box, a MAC box to focus and,
 * for the serial long form, new device-ID text. Tests check layouts by byte offset and how
 * unparsable or out-of-range boxes refuse a record, with or without a message and a log line.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands/sysparam_record.h"
#include "common/bytes.h"
#include "common/codec.h"
#include "common/errorlog.h"
#include "support/log_files.h"

using namespace qlnf;

namespace {

// Counts the lines logged under a procedure name, given here exactly as the tests search for it,
// quotes included.
int logLines(const char* procedure) { return test::logCount(QString::fromLatin1(procedure)); }

class SysParamRecord : public ::testing::Test {
 protected:
  // AiMaxIndex 3 and AqMaxIndex 1 limit the long record to AI channels 0..3 and AQ channels 0..1;
  // SerialPortCount 3 makes the serial record carry port 3's boxes.
  void SetUp() override {
    DeviceSystemInfo& i = device.SysInfo;
    i.SerialNumber = -5;
    i.IpAddress = {192, 168, 8, 20};
    i.ModuleAddress = 7;
    // Channels 0..3 carry kinds 13, 1, 2, 24, which appear as 0x0D 0x01 0x02 0x18 in the long
    // record.
    i.SensorTypes = {13, 1, 2, 24, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    i.PortConfig = {0x11D3, 0x0103, 0x0D47};
    i.AdFilterRate = 0x17;
    i.DiDebounce = 3000;
    i.ParamWord = 0xA55A;
    i.ColdJunction = 0xC4;
    i.ScanControl = 0x0102;
    i.ScanInterval = 0x0304;
    i.AqCalibration = {-2, 300};
    i.ProductionTime = {2023, 4, 15, 9, 30, 59};
    i.MasterSlave = {1, 0, 1};
    // Enabled channels 0, 2, 3, 13 and 15: 0x0D in the low byte and 0xA0 in the high byte.
    i.ChannelEnable = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    i.UdpPort = 0xFFFF;
    i.CpuType = 0x8001;
    i.Port1ErrorCount = 3;
    i.Port1Interval = 0xFFFF;
    i.Port1WaitTime = 0x8000;
    i.PacketInterval = {32, 16, 8};
    i.SerialPortCount = 3;
    device.IoProtection = 1;
    device.AiMaxIndex = 3;
    device.AqMaxIndex = 1;

    // Indices 1 and 2 are the port 2 and port 3 boxes the records carry.
    w.txtSubErr = {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("9")};
    w.txtSubcommIntv = {QStringLiteral("0"), QStringLiteral("65535"), QStringLiteral("32768")};
    w.txtSubWaitTime = {QStringLiteral("0"), QStringLiteral("4660"), QStringLiteral("1")};
    // Hex text of either case and any length up to two digits, each parsed to one byte: "1a" gives
    // 0x1A and "7" gives 0x07.
    w.txt_MAC = {QStringLiteral("00"), QStringLiteral("1a"), QStringLiteral("FF"),
                 QStringLiteral("0"),  QStringLiteral("7"),  QStringLiteral("c3")};
    for (int k = 0; k < 16; ++k) w.prjTxt[k] = QString::number(1000 + k);
    for (int k = 0; k < 13; ++k) {
      w.txt_AIUp[k] = QString::number(100 + k);
      w.txt_AIDown[k] = QString::number(-20 - k);
    }
    // A selection of -1 means nothing is selected, which the long record refuses for channels up
    // to AqMaxIndex.
    w.ComboType2 = {1, 2, -1, -1, -1, -1, -1, -1};
    // 32 characters, filling the device-ID field exactly.
    w.txtDevID = QStringLiteral("00000000000000000145202304150012");
    w.txtPD_Tag = QStringLiteral("AB");
  }
  // The builders with the device of the fixture.
  RecordBuild SetSysInfoCore(const SysParamWindow& win) {
    // IoProtection is passed separately; the serial record puts it where the network record puts
    // ParamWord.
    return qlnf::SetSysInfoCore(win, device.SysInfo, device, device.IoProtection);
  }
  RecordBuild StoreSysInfoCore(const SysParamWindow& win) { return qlnf::StoreSysInfoCore(win, device.SysInfo, device); }
  RecordBuild StoreSysInfoFixCore(const SysParamWindow& win) {
    return qlnf::StoreSysInfoFixCore(win, device.SysInfo, device);
  }
  RecordBuild SetSysInfoFixCore(const SysParamWindow& win) {
    return qlnf::SetSysInfoFixCore(win, device.SysInfo, device);
  }

  DeviceRecord device;
  SysParamWindow w;
};

uint16_t word(const QByteArray& b, int at) { return u16(b, at); }

}  // namespace

TEST_F(SysParamRecord, SerialRecordCarriesSysInfoAndThePortBoxes) {
  const RecordBuild r = SetSysInfoCore(w);
  ASSERT_TRUE(r.complete);
  const QByteArray& p = r.bytes;
  ASSERT_EQ(p.size(), 60);  // the payload of a 67-byte frame: code, CRC and trailer are the link's
  EXPECT_EQ(i32(p, 0), -5);
  EXPECT_EQ(p.mid(4, 5), QByteArray("\xC0\xA8\x08\x14\x07", 5));
  EXPECT_EQ(word(p, 9), 0x11D3);
  EXPECT_EQ(word(p, 11), 0x0103);
  EXPECT_EQ(u8(p, 13), 0x17);
  EXPECT_EQ(p.mid(14, 2), QByteArray("\xB8\x0B", 2));  // 3000 tenths, little-endian
  EXPECT_EQ(word(p, 16), 1);                          // IO protection, not the parameter word
  EXPECT_EQ(u8(p, 18), 0xC4);
  // Year 2023 as 0xE7 0x07, then month, day, hour, minute and second.
  EXPECT_EQ(p.mid(19, 7), QByteArray("\xE7\x07\x04\x0F\x09\x1E\x3B", 7));
  EXPECT_EQ(p.mid(26, 5), QByteArray("\x01\x00\x0D\xA0\x00", 5));  // all 16 enables as they are
  EXPECT_EQ(word(p, 31), 0xFFFF);
  EXPECT_EQ(word(p, 33), 0x8001);
  EXPECT_EQ(u8(p, 35), 3);
  EXPECT_EQ(word(p, 36), 0xFFFF);
  EXPECT_EQ(word(p, 38), 0x8000);
  EXPECT_EQ(word(p, 40), 0x0102);
  EXPECT_EQ(word(p, 42), 0x0304);
  // PacketInterval 32 and 16, then port 2's error count 4 parsed from its box.
  EXPECT_EQ(p.mid(44, 3), QByteArray("\x20\x10\x04", 3));
  EXPECT_EQ(word(p, 47), 65535);  // port intervals are unsigned both ways
  EXPECT_EQ(word(p, 49), 4660);
  EXPECT_EQ(word(p, 51), 0x0D47);
  // MasterSlave[2], PacketInterval[2] and port 3's error count 9.
  EXPECT_EQ(p.mid(53, 3), QByteArray("\x01\x08\x09", 3));
  EXPECT_EQ(word(p, 56), 32768);
  EXPECT_EQ(word(p, 58), 1);

  // With two serial ports, bytes 51..59 are zero and port 3's box is not parsed, so even "not
  // read" leaves the record complete.
  device.SysInfo.SerialPortCount = 2;
  w.txtSubErr[2] = QStringLiteral("not read");
  const RecordBuild two = SetSysInfoCore(w);
  ASSERT_TRUE(two.complete);
  EXPECT_EQ(two.bytes.mid(51, 9), QByteArray(9, '\0'));
  EXPECT_EQ(two.bytes.left(51), p.left(51));
}

TEST_F(SysParamRecord, PortBoxThatDoesNotConvertSendsNothingAndLogs) {
  struct Case {
    int port;
    const char* err;
    const char* interval;
  };
  // An error count must fit a byte (256 fails) and an interval must fit an unsigned word (65536
  // and -1 fail); empty and letter boxes fail too.
  const Case cases[] = {{1, "", "1"}, {1, "256", "1"}, {1, "1", "65536"}, {1, "1", "-1"}, {2, "x", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port + 1 << " '" << c.err << "' '" << c.interval << "'");
    SysParamWindow bad = w;
    bad.txtSubErr[c.port] = QString::fromLatin1(c.err);
    bad.txtSubcommIntv[c.port] = QString::fromLatin1(c.interval);
    const int serialBefore = logLines("\"SetSysInfo(Form1)\"");
    EXPECT_FALSE(SetSysInfoCore(bad).complete);
    EXPECT_EQ(logLines("\"SetSysInfo(Form1)\""), serialBefore + 1);
    // Only the port 2 box is tried on the network builder; its refusal logs one line and shows no
    // message.
    if (c.port == 1) {
      const int netBefore = logLines("\"StoreSysInfo(Form1)\"");
      const RecordBuild n = StoreSysInfoCore(bad);
      EXPECT_FALSE(n.complete);
      EXPECT_FALSE(n.message);
      EXPECT_EQ(logLines("\"StoreSysInfo(Form1)\""), netBefore + 1);
    }
  }
}

TEST_F(SysParamRecord, ShortNetworkBlockTakesOnlyChannelsOfTheChannelSet) {
  device.AiMaxIndex = 11;  // channel 13 enabled but outside the set, 15 in the extra range
  device.ExtraAiStart = 15;
  device.ExtraAiCount = 1;
  const RecordBuild r = StoreSysInfoCore(w);
  ASSERT_TRUE(r.complete);
  const QByteArray& b = r.bytes;
  // The fields end at byte 51, followed by 32 zero bytes.
  ASSERT_EQ(b.size(), 84);
  EXPECT_EQ(i32(b, 0), -5);
  EXPECT_EQ(word(b, 9), 0x11D3);
  EXPECT_EQ(word(b, 14), 3000);
  EXPECT_EQ(word(b, 16), 0xA55A);  // the parameter word
  EXPECT_EQ(b.mid(19, 7), QByteArray("\xE7\x07\x04\x0F\x09\x1E\x3B", 7));
  // The low enable byte keeps channels 0, 2 and 3 (0x0D), all within AiMaxIndex 11.
  EXPECT_EQ(u8(b, 28), 0x0D);
  EXPECT_EQ(word(b, 29), 0xFFFF);
  EXPECT_EQ(word(b, 31), 0x8001);
  EXPECT_EQ(u8(b, 33), 3);
  EXPECT_EQ(word(b, 34), 0xFFFF);
  EXPECT_EQ(word(b, 36), 0x8000);
  EXPECT_EQ(word(b, 38), 0x0102);
  EXPECT_EQ(word(b, 40), 0x0304);
  EXPECT_EQ(b.mid(42, 5), QByteArray("\x20\x10\x80\x55\xAA", 5));  // bit 5 (channel 13) clear, bit 7 set
  EXPECT_EQ(u8(b, 47), 4);
  // Port 2's interval and wait time sit one byte later than in the serial record.
  EXPECT_EQ(word(b, 48), 65535);
  EXPECT_EQ(word(b, 50), 4660);
  EXPECT_EQ(b.mid(52), QByteArray(32, '\0'));

  device.AiMaxIndex = -1;  // no AI: parameter word and enables are 0
  device.ExtraAiCount = 0;
  const RecordBuild none = StoreSysInfoCore(w);
  ASSERT_TRUE(none.complete);
  EXPECT_EQ(word(none.bytes, 16), 0);
  EXPECT_EQ(u8(none.bytes, 28), 0);
  EXPECT_EQ(u8(none.bytes, 44), 0);
}

TEST_F(SysParamRecord, LongRecordChoiceFollowsDeviceTypeAndFirmware) {
  struct Case {
    uint8_t type;
    uint16_t firmware;
    bool longForm;
  };
  // In these cases, type 3 is long only for firmware 0x1107..0x1FFF and from 0x2554 upward. Types
  // 0x21 and 0x1D are long at the firmware tried, and 0x20 at 0x2000 is not.
  const Case cases[] = {
      {3, 0x1106, false}, {3, 0x1107, true},  {3, 0x1FFF, true},  {3, 0x2000, false}, {3, 0x2553, false},
      {3, 0x2554, true},  {0x21, 0x1000, true}, {0x1D, 0x0000, true}, {0x20, 0x2000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " firmware " << c.firmware);
    DeviceSystemInfo i;
    i.DeviceTypeCode = c.type;
    i.FirmwareVersion = c.firmware;
    EXPECT_EQ(UsesLongSystemParameterRecord(i), c.longForm);
  }
}

TEST_F(SysParamRecord, LongNetworkRecordFillsEveryArea) {
  const RecordBuild r = StoreSysInfoFixCore(w);
  ASSERT_TRUE(r.complete);
  const QByteArray& b = r.bytes;
  // The short layout's first 52 bytes, then MAC, channel kinds, calibrations, AQ types and values,
  // alarm limits, device ID, PD tag and 19 zero bytes.
  ASSERT_EQ(b.size(), 232);
  EXPECT_EQ(b.left(52), StoreSysInfoCore(w).bytes.left(52));
  // Two fixed bytes 0x55 0xAA, then the six MAC boxes parsed as hex.
  EXPECT_EQ(b.mid(52, 8), QByteArray("\x55\xAA\x00\x1A\xFF\x00\x07\xC3", 8));
  // Eleven kind bytes, filled only for channels 0 to AiMaxIndex (3).
  EXPECT_EQ(b.mid(60, 11), QByteArray("\x0D\x01\x02\x18", 4) + QByteArray(7, '\0'));  // channels 0..3
  // Eleven signed calibration words parsed from prjTxt.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(i16(b, 71 + 2 * i), i <= 3 ? 1000 + i : 0) << "calibration " << i;
  // Eight AQ type bytes from ComboType2, filled for channels 0 to AqMaxIndex (1).
  EXPECT_EQ(b.mid(93, 8), QByteArray("\x01\x02", 2) + QByteArray(6, '\0'));
  EXPECT_EQ(i16(b, 101), -2);
  EXPECT_EQ(i16(b, 103), 300);
  // The six AQ calibration words after the two that are sent.
  EXPECT_EQ(b.mid(105, 12), QByteArray(12, '\0'));
  // Eight upper limits from byte 117 and eight lower limits from byte 133.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(i16(b, 117 + 2 * i), i <= 3 ? 100 + i : 0) << "upper limit " << i;
    EXPECT_EQ(i16(b, 133 + 2 * i), i <= 3 ? -20 - i : 0) << "lower limit " << i;
  }
  EXPECT_EQ(b.mid(149, 32), QByteArray("00000000000000000145202304150012"));
  // The PD tag is padded with 0x1F, not zero.
  EXPECT_EQ(b.mid(181, 32), QByteArray("AB") + QByteArray(30, '\x1F'));
  EXPECT_EQ(b.mid(213), QByteArray(19, '\0'));
}

// Without AI or AQ channels, bytes 60..148 are zero, yet the MAC, an all-'0' device ID and an
// all-0x1F tag are still written.
TEST_F(SysParamRecord, LongRecordOfADeviceWithoutChannelsStillCarriesIdentity) {
  device.AiMaxIndex = -1;
  device.AqMaxIndex = -1;
  w.txtDevID.clear();
  w.txtPD_Tag.clear();
  const RecordBuild r = StoreSysInfoFixCore(w);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.bytes.mid(54, 6), QByteArray("\x00\x1A\xFF\x00\x07\xC3", 6));
  EXPECT_EQ(r.bytes.mid(60, 89), QByteArray(89, '\0'));
  EXPECT_EQ(r.bytes.mid(149, 32), QByteArray(32, '0'));
  EXPECT_EQ(r.bytes.mid(181, 32), QByteArray(32, '\x1F'));
}

// AiMaxIndex 11 gives twelve channels, but the calibration area has eleven slots and the alarm
// areas eight. Channel 11's box is parsed but not stored, so byte 93, the first AQ type, keeps 2.
TEST_F(SysParamRecord, ChannelsBeyondTheRecordAreCheckedButNeverOverwriteTheNextArea) {
  device.AiMaxIndex = 11;
  device.AqMaxIndex = 0;
  w.ComboType2[0] = 2;
  w.prjTxt[11] = QStringLiteral("-1");  // would land on byte 93 if written
  const RecordBuild r = StoreSysInfoFixCore(w);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(u8(r.bytes, 93), 2);
  EXPECT_EQ(i16(r.bytes, 71 + 20), 1010);
  EXPECT_EQ(i16(r.bytes, 117 + 14), 107);  // alarm limits of channel 7 are the last
  // With AqMaxIndex 0, only the first AQ type byte is written.
  EXPECT_EQ(u8(r.bytes, 94), 0);

  // A box that is never stored still refuses the record when it cannot be parsed.
  w.prjTxt[11] = QStringLiteral("abc");
  const RecordBuild refused = StoreSysInfoFixCore(w);
  EXPECT_FALSE(refused.complete);
  ASSERT_TRUE(refused.message);
  EXPECT_EQ(refused.message->text, "工程校准值错误!");
}

TEST_F(SysParamRecord, LongRecordChecksAndMessages) {
  struct Case {
    const char* what;
    std::function<void(SysParamWindow&)> edit;
    bool complete;
    const char* message;  // nullptr: no message box
    bool logged;
    std::function<bool(const QByteArray&)> bytes = nullptr;
  };
  // Bytes 181..212, the PD tag field.
  const auto tag = [](const QByteArray& b) { return b.mid(181, 32); };
  // Sixteen copies of one CJK character; the case compares against toAnsi of the same text, which
  // fills the 32-byte field.
  const QString chinese16 = QString(16, QChar(0x4E2D));  // 中
  // A bad hex digit or a leading blank in a MAC box gives a message naming the box, with no log.
  // An empty box or a value over FF logs without a message, and leading zeros are accepted.
  // Calibration rounds half to even and must fit a signed 16-bit value. Alarm boxes parse
  // leniently (letters give 0, trailing text is dropped) but refuse out-of-range values with a
  // message naming the channel. The device ID is cut to 32 characters or padded with '0'. The PD
  // tag must fit 32 bytes after toAnsi.
  const Case cases[] = {
      {"MAC 1G in box 2", [](auto& w) { w.txt_MAC[2] = "1G"; }, false, "2号地址书写错误", false},
      {"MAC blank in box 0", [](auto& w) { w.txt_MAC[0] = " 1"; }, false, "0号地址书写错误", false},
      {"MAC empty box", [](auto& w) { w.txt_MAC[5] = ""; }, false, nullptr, true},
      {"MAC above FF", [](auto& w) { w.txt_MAC[1] = "100"; }, false, nullptr, true},
      {"MAC 0001", [](auto& w) { w.txt_MAC[1] = "0001"; }, true, nullptr, false,
       [](const QByteArray& b) { return u8(b, 55) == 1; }},
      {"calibration 12.5 and 13.5 round to even", [](auto& w) { w.prjTxt[0] = "12.5"; w.prjTxt[1] = "13.5"; }, true,
       nullptr, false, [](const QByteArray& b) { return i16(b, 71) == 12 && i16(b, 73) == 14; }},
      {"calibration -32768", [](auto& w) { w.prjTxt[2] = "-32768"; }, true, nullptr, false,
       [](const QByteArray& b) { return i16(b, 75) == -32768; }},
      {"calibration 32768", [](auto& w) { w.prjTxt[2] = "32768"; }, false, "工程校准值超出范围!", false},
      {"calibration letters", [](auto& w) { w.prjTxt[3] = "abc"; }, false, "工程校准值错误!", false},
      {"calibration empty", [](auto& w) { w.prjTxt[0] = ""; }, false, "工程校准值错误!", false},
      {"alarm letters give 0", [](auto& w) { w.txt_AIUp[1] = "abc"; }, true, nullptr, false,
       [](const QByteArray& b) { return i16(b, 119) == 0; }},
      {"alarm -20", [](auto& w) { w.txt_AIDown[0] = "-20x"; }, true, nullptr, false,
       [](const QByteArray& b) { return i16(b, 133) == -20; }},
      {"alarm 70000 is refused, not wrapped", [](auto& w) { w.txt_AIUp[2] = "70000"; }, false,
       "2路AI报警上限应为-32768～32767之间的数值，参数未写入", false},
      {"alarm -32769", [](auto& w) { w.txt_AIDown[3] = "-32769"; }, false,
       "3路AI报警下限应为-32768～32767之间的数值，参数未写入", false},
      {"AQ type without selection", [](auto& w) { w.ComboType2[1] = -1; }, false, nullptr, true},
      {"device ID of 40 characters", [](auto& w) { w.txtDevID = QString(32, 'A') + "BBBBBBBB"; }, true, nullptr,
       false, [](const QByteArray& b) { return b.mid(149, 32) == QByteArray(32, 'A'); }},
      {"device ID short", [](auto& w) { w.txtDevID = "12"; }, true, nullptr, false,
       [](const QByteArray& b) { return b.mid(149, 32) == QByteArray("12") + QByteArray(30, '0'); }},
      {"PD tag of 16 Chinese characters fills the field", [&](auto& w) { w.txtPD_Tag = chinese16; }, true, nullptr,
       false, [&](const QByteArray& b) { return tag(b) == toAnsi(chinese16); }},
      {"PD tag of 17 Chinese characters", [&](auto& w) { w.txtPD_Tag = chinese16 + QChar(0x4E2D); }, false, nullptr,
       true},
      {"PD tag mixed", [](auto& w) { w.txtPD_Tag = QStringLiteral("WQ121中"); }, true, nullptr, false,
       [&](const QByteArray& b) { return tag(b) == QByteArray("WQ121\xD6\xD0") + QByteArray(25, '\x1F'); }},
      {"PD tag Latin-1 character is one byte", [](auto& w) { w.txtPD_Tag = QStringLiteral("é"); }, true, nullptr,
       false, [&](const QByteArray& b) { return tag(b) == QByteArray("\xE9") + QByteArray(31, '\x1F'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SysParamWindow win = w;
    c.edit(win);
    const int before = logLines("\"StoreSysInfoFix(Form1)\"");
    const RecordBuild r = StoreSysInfoFixCore(win);
    EXPECT_EQ(r.complete, c.complete);
    EXPECT_EQ(r.message.has_value(), c.message != nullptr);
    // The text is compared only when a message is both expected and present; a missing one has
    // already failed above.
    if (c.message && r.message) {
      EXPECT_EQ(r.message->text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(logLines("\"StoreSysInfoFix(Form1)\""), before + (c.logged ? 1 : 0));
    if (c.bytes) {
      EXPECT_TRUE(c.bytes(r.bytes));
    }
  }

  // The MAC refusal is shown under the application title, without an icon,
  // with the focus on the box.
  SysParamWindow win = w;
  win.txt_MAC[4] = QStringLiteral("x");
  const RecordBuild mac = StoreSysInfoFixCore(win);
  ASSERT_TRUE(mac.message);
  EXPECT_EQ(mac.message->title, applicationTitle());
  EXPECT_EQ(mac.message->icon, MsgIcon::None);
  // focusMacBox carries the refused box's index; it is -1 for other refusals.
  EXPECT_EQ(mac.focusMacBox, 4);
  win = w;
  win.prjTxt[0] = QStringLiteral("x");
  const RecordBuild cal = StoreSysInfoFixCore(win);
  ASSERT_TRUE(cal.message);
  // Calibration refusals use a fixed title and the warning icon instead.
  EXPECT_EQ(cal.message->title, "提示");
  EXPECT_EQ(cal.message->icon, MsgIcon::Warning);
  EXPECT_EQ(cal.focusMacBox, -1);
}

TEST_F(SysParamRecord, SerialLongFormTakesAlarmsUpToAiMaxIndexAndRewritesTheDeviceId) {
  // The extra AI range 2..3 adds channels that the network form includes in the alarm areas; the
  // serial form stops at AiMaxIndex 1.
  device.AiMaxIndex = 1;
  device.ExtraAiStart = 2;
  device.ExtraAiCount = 2;
  w.txtDevID = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const RecordBuild net = StoreSysInfoFixCore(w);
  const RecordBuild ser = SetSysInfoFixCore(w);
  ASSERT_TRUE(net.complete);
  ASSERT_TRUE(ser.complete);
  ASSERT_EQ(ser.bytes.size(), 213);  // the payload of a 220-byte frame
  const QByteArray& rec = ser.bytes;
  // Everything but the alarm limits of the extra range is the same.
  EXPECT_EQ(rec.left(117), net.bytes.left(117));
  EXPECT_EQ(rec.mid(149, 64), net.bytes.mid(149, 64));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(i16(net.bytes, 117 + 2 * i), 100 + i);
    EXPECT_EQ(i16(rec, 117 + 2 * i), i <= 1 ? 100 + i : 0);
  }
  // Only the serial long builder returns new ID text: the 26-character ID with its first 16
  // characters replaced by '0', keeping "QRSTUVWXYZ".
  EXPECT_EQ(ser.newDevIdText, QString(16, u'0') + QStringLiteral("QRSTUVWXYZ"));
  EXPECT_FALSE(net.newDevIdText);
  EXPECT_EQ(rec.mid(149, 26), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));  // the bytes taken before
}

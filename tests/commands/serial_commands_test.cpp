// One table over the whole serial command set: what each command number
// writes to the port, the receive threshold, the reply time-out, the status
// text and the channel guard. A builder that later work delivers turns its
// row's "nothing sent yet" into the frame it must send.
#include <set>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_operations.h"
#include "commands/ai_points.h"
#include "commands/aq_panel.h"
#include "commands/clock_records.h"
#include "commands/identity_operations.h"
#include "commands/identity_records.h"
#include "commands/io_records.h"
#include "commands/network_settings_records.h"
#include "commands/sysparam_window.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/seam_recorders.h"
#include "link/serial_frame.h"
#include "link/window_port.h"
#include "support/fake_link_host.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"

namespace qlnf::test {

namespace {

// A row whose code is kLater must leave the port empty, and the whole-set test requires kLater on
// exactly those rows whose operation reports no built request.
constexpr int kLater = -1;  // builder of later work: nothing is sent yet

// One expected outcome per serial command: run() applies arrange before the command is pushed, and
// the test applies check after the shared expectations. Both default to empty so most rows can
// omit them.
struct Row {
  int16_t command;
  // A null payload makes the test check only the frame's size, its code byte, its CRC and its
  // framing, because the payload is too long to list.
  int code;             // function code sent, or kLater
  const char* payload;  // hex, p0 onward
  int threshold;        // receive threshold (expected reply length)
  int waitMs;           // 0: does not wait
  const char16_t* status;
  ChannelGuard guard;
  std::function<void(LinkTest&)> arrange = {};
  std::function<void(LinkTest&)> check = {};
};

// Short aliases that keep the guard column of the table narrow.
constexpr auto N = ChannelGuard::None;
constexpr auto AI = ChannelGuard::Ai;
constexpr auto AQ = ChannelGuard::Aq;

// A page that is there, with a block of its own.
std::function<void(LinkTest&)> page(PageId id, const char* block) {
  // The hex text is parsed once when the table is built, and the bytes are captured by value in
  // the returned lambda.
  const QByteArray b = hex(block);
  return [id, b](LinkTest& t) { attachRecordingPage(*t.link, id, b); };
}

// A function-local static, so the table is built on first use and every test shares the same
// vector. Returning a reference keeps rows().begin() and rows().end() on one object for find_if.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // System, identity and network settings
      {1, 1, "", 111, 5000, u"", N},
      // The 60-byte record from SysInfo and the port-2/3 boxes of a three-port device.
      {4, 4,
       "04 03 02 01 C0 A8 01 14 11 13 01 26 0D 14 2C 01 01 00 44 E8 07 05 14 0A 1E 2D 01 00 05 20 00 88 13 34 12 03 FF "
       "FF E8 03 02 01 64 00 0A 14 07 40 9C F4 01 05 08 01 1E 09 FF FF 02 00",
       67, 5000, u"置系统信息", N,
       [](LinkTest& t) {
         DeviceSystemInfo& s = t.device.SysInfo;
         s.SerialNumber = 0x01020304;
         s.IpAddress = {192, 168, 1, 20};
         s.ModuleAddress = 17;
         s.PortConfig = {0x0113, 0x0D26, 0x0805};
         s.AdFilterRate = 0x14;
         s.DiDebounce = 300;
         t.device.IoProtection = 1;
         s.ColdJunction = 0x44;
         s.ProductionTime = {2024, 5, 20, 10, 30, 45};
         s.MasterSlave = {1, 0, 1};
         s.ChannelEnable[0] = s.ChannelEnable[2] = s.ChannelEnable[13] = 1;
         s.UdpPort = 5000;
         s.CpuType = 0x1234;
         s.Port1ErrorCount = 3;
         s.Port1Interval = 0xFFFF;
         s.Port1WaitTime = 1000;
         s.ScanControl = 0x0102;
         s.ScanInterval = 100;
         s.PacketInterval = {10, 20, 30};
         s.SerialPortCount = 3;
         // The window holds boxes for ports 2 and 3 at k = 1 and 2; 40000 goes out as 40 9C and
         // 500 as F4 01.
         SysParamWindow w;
         const char* boxes[2][3] = {{"7", "40000", "500"}, {"9", "65535", "2"}};
         for (int k = 1; k <= 2; ++k) {
           w.txtSubErr[k] = QString::fromLatin1(boxes[k - 1][0]);
           w.txtSubcommIntv[k] = QString::fromLatin1(boxes[k - 1][1]);
           w.txtSubWaitTime[k] = QString::fromLatin1(boxes[k - 1][2]);
         }
         // The builder reads the window through this provider, and the lambda returns the copy of
         // w that it captured.
         t.operations().window().provide<SysParamWindow>([w] { return w; });
       }},
      {15, 21, "", 71, 3000, u"读DeviceID、PDTag", N},
      // A 31-character ID (seventeen "0" and the number) goes out with its
      // number ending at the last byte; the PD tag is filled with blanks.
      {17, 22,
       "30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 31 32 33 34 35 36 37 38 39 30 31 32 33 34 "
       "61 62 63 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20",
       71, 2000, u"正在写DeviceID、PDTag", N,
       [](LinkTest& t) {
         // 17 zeros plus 14 digits make 31 characters, but the field is 32 bytes, so one more 0x30
         // leads. The tag "abc" is then padded with 29 blanks to its own 32 bytes.
         t.operations().window().provide<IdentityTexts>(
             [] { return IdentityTexts{QString(17, u'0') + QStringLiteral("12345678901234"), QStringLiteral("abc")}; });
       }},
      {36, 36, "00 1A FF 00 07 B0", 13, 1000, u"正在写设备MAC地址", N,
       [](LinkTest& t) {
         // Each box is read as hex: "ff" gives FF and "b0" gives B0, so lower case is accepted,
         // and the empty fourth box gives 00.
         t.operations().window().provide<MacBoxes>([] { return MacBoxes{{"0", "1A", "ff", "", "7", "b0"}}; });
       }},
      {37, 37, "", 13, 1000, u"正在读设备MAC地址", N},
      {52, 52, "", 7, 12000, u"正在恢复默认参数", N},
      {55, 55, "", 7, 1000, u"正在保存系统参数", N},
      {56, 56, "55 AA 4A", 7, 12000, u"正在恢复默认参数", N, [](LinkTest& t) { t.device.RestoreGroupMask = 0x4A; }},
      {60, 60, "01 00 00 00", 11, 1000, u"正在写入IO保护值", N, [](LinkTest& t) { t.device.IoProtection = 1; }},
      {72, 63, "", 7, 12000, u"正在转换设备类型", N},
      {75, 77, "", 15, 1000, u"正在读取网关信息", N},
      {76, 78, "C0 A8 01 01 FF FF FF 00", 7, 3000, u"正在写入网关信息", N,
       [](LinkTest& t) {
         t.operations().window().provide<GatewayBoxes>(
             [] { return GatewayBoxes{{"192", "168", "1", "1"}, {"255", "255", "255", "0"}}; });
       }},
      {79, 79, "", 8, 2000, u"正在读Profibus状态", N},
      {80, 80, "01", 8, 3000, u"正在写Profibus状态", N,
       [](LinkTest& t) { t.operations().window().provide<ProfibusCheck>([] { return ProfibusCheck{true}; }); }},
      {100, 100, "03 05", 9, 0, u"", N, [](LinkTest& t) { t.device.ModelCode = 0x0503; }},
      // AI channels
      {2, 2, "", 71, 5000, u"", AI},
      {3, 3, "", 71, 5000, u"", AI},
      // The codes of all 16 channels, whatever the channel set.
      {5, 5, "0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19", 23, 5000, u"正在写入传感器类型，请等待", AI,
       [](LinkTest& t) {
         // Types 10 to 25 fill all 16 bytes as 0A to 19, even though run() sets only AI channels 0
         // to 7.
         for (int i = 0; i < 16; ++i) t.device.SysInfo.SensorTypes[i] = static_cast<uint8_t>(10 + i);
       }},
      // Channels 0..3 and the extra range 8..9: 1, -2, 12.5 -> 12, 13.5 -> 14, " -7 ", 300 at p32 and p36.
      {6, 6,
       "01 00 00 00 FE FF FF FF 0C 00 00 00 0E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "F9 FF FF FF 2C 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       71, 5000, u"正在写入零点数据，请等待", AI,
       [](LinkTest& t) {
         // The set is channels 0 to 3 plus 8 and 9. The values are 32-bit, so channel 8 lands at
         // p32 and channel 9 at p36.
         t.device.AiMaxIndex = 3;
         t.device.ExtraAiStart = 8;
         t.device.ExtraAiCount = 2;
         // The stored 44 for channel 4 is not sent: p16 stays 0, and the check confirms the stored
         // value is kept.
         t.device.ZeroPoints[4] = 44;
         AiPointBoxes boxes;
         // Boxes outside the set hold "x", which is not a number.
         boxes.zero.fill(QStringLiteral("x"));
         const char* texts[] = {"1", "-2", "12.5", "13.5"};
         // "12.5" gives 12 and "13.5" gives 14, so halves round to even.
         for (int i = 0; i < 4; ++i) boxes.zero[i] = QString::fromLatin1(texts[i]);
         // The blanks are trimmed, and -7 goes out as F9 FF FF FF.
         boxes.zero[8] = QStringLiteral(" -7 ");
         boxes.zero[9] = QStringLiteral("300");
         t.operations().window().provide<AiPointBoxes>([boxes] { return boxes; });
       },
       [](LinkTest& t) {
         // The values parsed for channels in the set are stored back in ZeroPoints.
         EXPECT_EQ(t.device.ZeroPoints[2], 12);
         EXPECT_EQ(t.device.ZeroPoints[8], -7);
         EXPECT_EQ(t.device.ZeroPoints[4], 44);  // outside the set: kept
       }},
      {7, 7,
       "64 00 00 00 65 00 00 00 66 00 00 00 67 00 00 00 68 00 00 00 69 00 00 00 6A 00 00 00 6B 00 00 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       71, 5000, u"正在写入满度数据，请等待", AI,
       [](LinkTest& t) {
         // run() leaves AI channels 0 to 7, so 100 to 107 go out as 64 to 6B, and the boxes for 8
         // to 15 give zeros.
         AiPointBoxes boxes;
         for (int i = 0; i < 16; ++i) boxes.full[i] = QString::number(100 + i);
         t.operations().window().provide<AiPointBoxes>([boxes] { return boxes; });
       }},
      {8, 12, "", 71, 3000, u"读AD转换码", AI, [](LinkTest& t) { t.device.MeasurementKind = 2; }},
      {9, 18, "", 55, 3000, u"读工程校准值", AI},
      {11, 11, "01", 14, 20000, u"正在写入自增益校准值，请等待", AI, [](LinkTest& t) { t.device.SelfCalMode = 1; },
       [](LinkTest& t) { EXPECT_EQ(t.lastWritten(), hex("55 55 0B 01 C7 40 AA AA")); }},
      // Channels 0..7 and the extra range 12..13: p0..p15 and p24..p27, the rest 0.
      {12, 17,
       "00 00 01 00 FF FF 00 80 FF 7F 0C 00 0E 00 64 00 00 00 00 00 00 00 00 00 2C 01 D4 FE 00 00 00 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00",
       51, 1000, u"写工程校准值", AI,
       [](LinkTest& t) {
         // Here the values are 16-bit, so channel 12 starts at p24. With no AiMaxIndex set, run()
         // leaves the set at 0 to 7.
         t.device.ExtraAiStart = 12;
         t.device.ExtraAiCount = 2;
         EngineeringBoxes boxes;
         boxes.prjTxt.fill(QStringLiteral("x"));
         // The edges pass through unchanged: -1 is FF FF, -32768 is 00 80 and 32767 is FF 7F. 12.5
         // and 13.5 round to 0C and 0E, and " 100 " is trimmed to 64.
         const char* texts[] = {"0", "1", "-1", "-32768", "32767", "12.5", "13.5", " 100 "};
         for (int i = 0; i < 8; ++i) boxes.prjTxt[i] = QString::fromLatin1(texts[i]);
         boxes.prjTxt[12] = QStringLiteral("300");
         // -300 goes out as D4 FE at p26, right after 300 as 2C 01.
         boxes.prjTxt[13] = QStringLiteral("-300");
         t.operations().window().provide<EngineeringBoxes>([boxes] { return boxes; });
       }},
      {50, 50, "", 73, 3000, u"正在刷新AI报警灯状态", AI},
      // Channels 0..7: the number each box begins with, rounded half to even; 0 for 8..15.
      {51, 51,
       "0C 00 00 00 0C 00 0E 00 9C FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 08 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       71, 3000, u"正在写AI报警上下限值", AI,
       [](LinkTest& t) {
         // Boxes 8 to 15 hold "99" but go out as 0, because run() limits the set to channels 0 to
         // 7.
         AlarmLimitBoxes boxes;
         boxes.txt_AIUp.fill(QStringLiteral("99"));
         boxes.txt_AIDown.fill(QStringLiteral("99"));
         // Each channel sends its upper limit and then its lower limit. "12abc" gives 12, "" gives
         // 0, "-100" gives 9C FF and "&H10" gives 0.
         const char* up[] = {"12abc", "12.5", "-100", "", "", "", "", "7"};
         const char* down[] = {"", "13.5", "&H10", "", "", "", "", "8"};
         for (int i = 0; i < 8; ++i) {
           boxes.txt_AIUp[i] = QString::fromLatin1(up[i]);
           boxes.txt_AIDown[i] = QString::fromLatin1(down[i]);
         }
         t.operations().window().provide<AlarmLimitBoxes>([boxes] { return boxes; });
       }},
      // Channels 0..5 and 8..10 of the set; the boxes outside it are not read.
      {61, 61,
       "01 00 FF FF 00 80 03 00 04 00 05 00 00 00 00 00 08 00 09 00 0A 00 00 00 00 00 00 00 00 00 00 00", 39, 1000,
       u"正在写入内部AI工程校准值", AI,
       [](LinkTest& t) {
         // The set is channels 0 to 5 and 8 to 10, two bytes each. Channels 6 and 7 go out as 0 at
         // p12 to p15, and 8 to 10 start at p16.
         t.device.AiMaxIndex = 5;
         t.device.ExtraAiStart = 8;
         t.device.ExtraAiCount = 3;
         // The "x" entries sit only in boxes outside the set, at 6, 7, 11 and 12.
         const char* texts[] = {"1", "-1", "-32768", "3", "4", "5", "x", "x", "8", "9", "10", "x", "x"};
         InternalCalibrationBoxes boxes;
         for (int i = 0; i <= 12; ++i) boxes.txt_LeiCkeck[i] = QString::fromLatin1(texts[i]);
         t.operations().window().provide<InternalCalibrationBoxes>([boxes] { return boxes; });
       }},
      {62, 62, "", 39, 1000, u"正在读取内部AI工程校准值", AI},
      {89, 89, "", 267, 3000, u"读取AI混合型零点满度值", N},
      {90, 90, nullptr, 267, 3000, u"正在写入AI混合型零点满度值", N,
       [](LinkTest& t) {
         // The payload is four 16-entry int32 tables (voltage zero, voltage full, current zero,
         // current full, 64 bytes each) and the reference at p256: 260 bytes in a 267-byte frame.
         // Only channels 0 and 1 are in the set.
         t.device.AiMaxIndex = 1;
         for (int i = 0; i < 16; ++i) {
           t.device.VoltageZero[i] = 100 + i;
           t.device.VoltageFull[i] = 200 + i;
           t.device.CurrentZero[i] = -(300 + i);
           t.device.CurrentFull[i] = 400 + i;
         }
         t.device.SysInfo.AiZeroFullReference = 0x01020304;
       },
       [](LinkTest& t) {
         // The payload starts after three leading bytes, the third of which is the function code
         // checked by the table test.
         const QByteArray p = t.lastWritten().mid(3, 260);
         EXPECT_EQ(i32(p, 0), 100);
         EXPECT_EQ(i32(p, 4), 101);
         EXPECT_EQ(i32(p, 8), 0);  // channel 2 is outside the set
         // Each table starts 64 bytes after the one before, so voltage full of channel 1 sits at
         // 64 + 4.
         EXPECT_EQ(i32(p, 64 + 4), 201);
         EXPECT_EQ(i32(p, 128), -300);
         EXPECT_EQ(i32(p, 192 + 4), 401);
         EXPECT_EQ(i32(p, 192 + 8), 0);
         EXPECT_EQ(i32(p, 256), 0x01020304);
       }},
      {99, 99, "", 8, 1000, u"正在读SD卡", N},
      // I/O, lamps, run control and AQ
      // All 16 calibration values, whatever the channel count.
      {10, 10, "01 00 FF FF 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 27", 39,
       2000, u"正在写入AQ工程校准值", AQ,
       [](LinkTest& t) {
         // All 16 values go out whatever AqMaxIndex is: 10000 is 10 27 at p30.
         t.device.SysInfo.AqCalibration = {1, -1, 2};
         t.device.SysInfo.AqCalibration[15] = 10000;
       }},
      {13, 13, "", 69, 5000, u"读IO状态", N},
      // All 48 outputs go out; entries from 48 on never do.
      {14, 14, "FF 00 00 00 00 80", 13, 5000, u"正在写入DO数据，请等待", N,
       [](LinkTest& t) {
         // Output 0 sets bit 0 of the first byte, so outputs 0 to 7 give FF, and output 47 gives
         // 80 in the sixth byte.
         t.device.DoStates.fill(0);
         for (int k = 0; k <= 7; ++k) t.device.DoStates[k] = 1;
         t.device.DoStates[47] = 1;
         // Entries 48 and 64 are set to show that only 48 outputs, six bytes, are packed.
         t.device.DoStates[48] = t.device.DoStates[64] = 1;
       }},
      // Channels 0..3 in thousandths, the rest 0 whatever their set values.
      {16, 16, "20 4E F4 01 39 30 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 39,
       5000, u"正在写入AQ数据，请等待", AQ,
       [](LinkTest& t) { t.device.AqSetPoints = {20, 0.5, 12.345, 0, 7}; },
       [](LinkTest& t) { EXPECT_EQ(t.device.AqValues[2], 12345); }},
      {23, 23, "", 25, 2000, u"正在读取小灯状态", N},
      {24, 24, "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00", 25, 2000, u"正在写入小灯状态", N,
       [](LinkTest& t) {
         // The payload holds 18 lamp bytes, so lamps 0 and 16 appear as 01, and lamp 18 falls
         // outside the payload.
         t.device.LampStates.fill(0);
         t.device.LampStates[0] = t.device.LampStates[16] = t.device.LampStates[18] = 1;
       }},
      // Output of the zero points: voltage, current, switching, untyped.
      {34, 34, "00 DC 05 A0 0F 00 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", 72, 2000, u"输出或写入AQ零点满度信息", AQ,
       [](LinkTest& t) {
         AqPanelValues panel;
         // Channels 0 and 1 take their values from the voltage and current boxes: "1.5" gives 1500
         // (DC 05), and " 4 " is trimmed and gives 4000 (A0 0F).
         panel.ComboType2 = {0, 1, 2, -1};
         panel.txt_AQV[0] = QStringLiteral("1.5");
         panel.txt_AQM[1] = QStringLiteral(" 4 ");
         t.operations().window().provide<AqPanelValues>([panel] { return panel; });
       }},
      {35, 35, "", 134, 1000, u"正在读AQ零点满度信息", AQ},
      {38, 38, "00 01 02 00 00 00 00 00 00 00 00 00 00 00 00 01", 23, 5000, u"正在写AQ通道类型", AQ,
       [](LinkTest& t) { t.device.AqTypes = {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}; }},
      {39, 39, "", 55, 1000, u"正在读AQ通道类型", AQ},
      {40, 40, "", 8, 16000, u"正在测试扩展RAM", N, {},
       [](LinkTest& t) {
         // The watchdog takes the row's 16000 ms wait, and the progress bar starts timed at 1 of
         // 9.
         EXPECT_EQ(t.watchdog().interval(), 16000);
         EXPECT_TRUE(t.watchdog().isEnabled());
         EXPECT_EQ(t.host.progressMaximum, 9);
         EXPECT_EQ(t.host.progressValue, 1);
         EXPECT_TRUE(t.host.progressTimed);
       }},
      {41, 41, "05 00", 9, 4000, u"正在写AQ转DQ状态信息", AQ, [](LinkTest& t) { t.device.AqDqStates = {1, 0, 1}; }},
      {42, 42, "", 9, 2000, u"正在读AQ转DQ状态", AQ},
      {43, 43, "", 7, 3000, u"正在写停止下位机运行并清除下位机指令命令", N},
      {44, 44, "01", 8, 2000, u"正在写使能灯板自动检测功能", N, [](LinkTest& t) { t.operations().setRequestIndex(1); }},
      // The button is grey (stopped): the device is asked to run.
      {49, 49, "01", 8, 3000, u"正在启动下位机运行或停止状态", N,
       [](LinkTest& t) { t.operations().window().provide<RunButtonState>([] { return RunButtonState{true}; }); },
       [](LinkTest& t) { EXPECT_EQ(t.device.RunStopSent, 1); }},
      // Clock, slaves, ZigBee, pages and upgrade
      {18, 19, "", 15, 2000, u"正在读实时时钟", N},
      {19, 20, "E8 07 06 0F 08 09 0A 06", 15, 2000, u"正在写实时时钟", N,
       [](LinkTest& t) {
         // The year 2024 goes out as E8 07, followed by month, day, hour, minute and second. The
         // third picker value, 5, goes out as 06.
         t.operations().window().provide<ClockPickers>(
             [] { return ClockPickers{QDate(2024, 6, 15), QTime(8, 9, 10), 5}; });
       }},
      {32, 32, "05 01", 19, 2000, u"正在读从设备信息", N, [](LinkTest& t) { t.operations().setRequestIndex(5); },
       [](LinkTest& t) { EXPECT_EQ(t.pagePort().requestIndex(), 6); }},
      // One marked slave row, from the page.
      {33, 33, "02 01 00 00 05 01 0B 00 E8 03 07 00", 19, 1000, u"正在写从设备信息", N,
       page(PageId::SlaveTable, "02 01 00 00 05 01 0B 00 E8 03 07 00")},
      {45, 45, "", 7, 15000, u"正在启动下位机刷主程序", N, {},
       [](LinkTest& t) {
         EXPECT_EQ(t.timer1().interval(), 5000);
         t.expectUpgradeStepTimeOut(45);
       }},
      {46, 46, "2C 01", 9, 7000, u"正在通知下位机主程序大小", N, [](LinkTest& t) { t.production.ImageBlockCount = 300; },
       [](LinkTest& t) {
         // 300 blocks announced as 2C 01.
         EXPECT_EQ(t.timer1().interval(), 5000);
         t.expectUpgradeStepTimeOut(46);
       }},
      {47, 47, nullptr, 7, 5000, u"正在发送主程序", N,
       [](LinkTest& t) {
         // Index 1 of a two-block image makes the frame carry bytes 512 to 1023, and its 519-byte
         // size is what the table test expects from a nullptr payload with threshold 7.
         t.production.ImageBlocks = upgradeImage();
         t.production.ImageBlockCount = 2;
         t.production.ImageBlockIndex = 1;
       },
       [](LinkTest& t) {
         EXPECT_EQ(t.lastWritten().mid(3, 512), upgradeImage().mid(512));
         // Timer1 drops to 10 ms while blocks are sent, and the index stays at 1 until an
         // acknowledgement.
         EXPECT_EQ(t.timer1().interval(), 10);
         EXPECT_EQ(t.production.ImageBlockIndex, 1);  // moves on when the device acknowledges
         t.expectUpgradeStepTimeOut(47);
       }},
      {57, 57, "", 41, 1000, u"正在读取zigbee配置参数", N},
      {64, 64, "02 05", 41, 1000, u"正在写入zigbee配置参数", N, page(PageId::Zigbee, "02 05")},
      {65, 65, "", 9, 12000, u"正在进行zigbee通信测试", N},
      {66, 75, "", 249, 10000, u"正在读取控制参数", N},
      {67, 76, "01 02 03", 7, 10000, u"正在写入控制参数", N, page(PageId::Control, "01 02 03")},
      {68, 73, "", 519, 10000, u"正在读取SM区数据", N},
      {69, 74, "5A 5B", 7, 10000, u"正在写入SM区数据", N, page(PageId::SmArea, "5A 5B")},
      {70, 68, "", 495, 10000, u"正在读取转发参数", N},
      {71, 69, "04", 7, 10000, u"正在写入转发参数", N, page(PageId::Forwarding, "04")},
      {73, 70, "", 227, 10000, u"正在读取冗余信息", N},
      {74, 71, "05 06", 7, 10000, u"正在写入冗余信息", N, page(PageId::Redundancy, "05 06")},
      {77, 66, "", 71, 3000, u"正在读取从设备转发信息", N},
      {78, 67, "07", 7, 3000, u"正在写入从设备转发信息", N, page(PageId::SlaveForwarding, "07")},
      // Conditioning board: a start or stop sends the item in RequestIndex
      // (the page pushes it as the command's argument) plus one.
      {81, 81, "01", 8, 3000, u"正在启动调理板校准", N, [](LinkTest& t) { t.operations().setRequestIndex(0); }},
      {82, 82, "", 13, 3000, u"正在读取调理板校准值", N},
      {83, 83, "01", 8, 3000, u"正在停止调理板校准并写入校准值", N, [](LinkTest& t) { t.operations().setRequestIndex(0); }},
      {84, 84, "", 163, 3000, u"正在读取调理板所有校准值", N},
      {85, 85, "08 09", 163, 3000, u"正在设置调理板所有校准值", N, page(PageId::Conditioning, "08 09")},
      {86, 86, "01", 11, 3000, u"正在读取调理板当前值", N},
      {87, 87, "0A", 16, 3000, u"设置标定调理板校准值", N, page(PageId::Conditioning, "0A")},
      {88, 88, "", 127, 3000, u"读取标定调理板校准值", N},
  };
  return table;
}

}  // namespace

// A fixture that runs one table row at a time on the serial link, with the link's clock driven by
// nowMs so no test waits in real time.
class SerialCommandTable : public LinkTest {
 protected:
  // Runs the row's command once; `withChannels` false runs it on a device
  // without AI and AQ channels.
  void run(const Row& r, bool withChannels = true) {
    // Each row runs with nothing on the line: the request of the row before
    // it, never answered, timed out long enough ago that no reply comes.
    link->setClockMs([this] { return nowMs; });
    // An earlier row's request still awaiting a reply is ended by its time-out first, so every row
    // starts from an idle link.
    if (waiting()) timeOut();
    nowMs += 10000;
    // The channel sets are reset for every row (AI 0 to 7, AQ 0 to 3, no extra range), and arrange
    // may override them afterwards.
    device.AiMaxIndex = 7;
    device.AqMaxIndex = 3;
    device.ExtraAiStart = device.ExtraAiCount = 0;
    // Clearing the port and the threshold means the expectations see only what this row's command
    // did.
    port->written.clear();
    port->setReceiveThreshold(0);
    // A placeholder status, so a command that sets no text cannot pass by matching a stale one.
    host.setStatus(QStringLiteral("previous"));
    timer1().setInterval(300);
    timer1().setEnabled(true);
    // Timer2 is off with a 20000 ms interval, so a command that waits must enable it and set its
    // own interval.
    timer2().setEnabled(false);
    timer2().setInterval(20000);
    if (r.arrange) r.arrange(*this);
    // Applied after arrange, so rows whose arrange sets AiMaxIndex (6, 61, 90) still end up
    // without channels.
    if (!withChannels) device.AiMaxIndex = device.AqMaxIndex = -1;
    push({r.command});
    // One sequencer tick pops the pushed command and sends its request.
    tick();
  }
  qint64 nowMs = 0;
};

TEST_F(SerialCommandTable, EveryCommandSendsWaitsAndReports) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(testing::Message() << "command " << r.command);
    run(r);
    if (r.code == kLater) {
      EXPECT_TRUE(port->written.isEmpty());
    } else {
      ASSERT_EQ(port->written.size(), 1);
      if (r.payload) {
        // Comparing hex text makes a failure print readable bytes.
        EXPECT_EQ(port->written[0].toHex(' '), serialFrame(r.code, hex(r.payload)).toHex(' '));
      } else {
        // Only rows 47 and 90 have a null payload: the upgrade block (threshold 7) is 519 bytes
        // and the mixed zero/full write is 267.
        EXPECT_EQ(port->written[0].size(), r.threshold == 7 ? 519 : 267);
        EXPECT_EQ(static_cast<uint8_t>(port->written[0][2]), r.code);
        EXPECT_TRUE(serialCrcOk(port->written[0]) && serialFramingOk(port->written[0]));
      }
      EXPECT_EQ(port->receiveThreshold(), r.threshold);
    }
    expectCommandRan(r.status, r.waitMs);
    if (r.check) r.check(*this);
  }
}

// A guarded command on a device without its channels must write nothing, clear the status, leave
// Timer1 running and Timer2 off, and leave the command stack at 0.
TEST_F(SerialCommandTable, GuardedCommandsDoNothingWithoutTheirChannels) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(testing::Message() << "command " << r.command);
    run(r, false);
    // An unguarded command still runs: it shows its text and waits only if its row has a wait.
    if (r.guard == ChannelGuard::None) {
      EXPECT_EQ(status(), QString::fromUtf16(r.status));
      EXPECT_EQ(r.waitMs > 0, waiting());
      continue;
    }
    EXPECT_TRUE(port->written.isEmpty());
    EXPECT_EQ(status(), QString());
    EXPECT_TRUE(timer1().isEnabled());
    EXPECT_FALSE(timer2().isEnabled());
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
}

// The serial command numbers below kFirstTestOnlyCommand, excluding kNoCommand, must match the
// table's numbers one for one, with no duplicates on either side.
TEST_F(SerialCommandTable, CoversTheWholeCommandSet) {
  std::set<int16_t> inTable, inSet;
  for (const Row& r : rows()) EXPECT_TRUE(inTable.insert(r.command).second) << "twice: " << r.command;
  for (const DeviceOperation& c : registeredOperations()) {
    if (c.transport != Transport::Serial || c.number == kNoCommand || c.number >= kFirstTestOnlyCommand) continue;
    EXPECT_TRUE(inSet.insert(c.number).second) << "twice in the set: " << c.number;
    // A row whose request is not built sends nothing: the table says so.
    const auto row = std::find_if(rows().begin(), rows().end(), [&](const Row& r) { return r.command == c.number; });
    if (row != rows().end()) {
      EXPECT_EQ(row->code == kLater, !c.requestBuilt()) << c.number;
    }
    const auto it = std::find_if(rows().begin(), rows().end(), [&](const Row& r) { return r.command == c.number; });
    // Each row's guard must equal the guard the operation registers, so the guarded-commands test
    // exercises the real guards.
    if (it != rows().end()) {
      EXPECT_EQ(it->guard, c.guard) << c.number;
    }
  }
  EXPECT_EQ(inTable, inSet);
}

// Command 44 takes its text from RequestIndex: 1 enables the check, 0 disables it, and any other
// value leaves the status empty.
TEST_F(SerialCommandTable, LampBoardCheckTextFollowsTheSubParameter) {
  struct Case {
    int index;
    QString text;
  };
  const Case cases[] = {{1, QStringLiteral("正在写使能灯板自动检测功能")},
                        {0, QStringLiteral("正在写禁止灯板自动检测功能")},
                        {2, QString()}};
  for (const Case& c : cases) {
    const int index = c.index;
    // A bare row: only the status is checked here, so the null payload and empty text are never
    // compared.
    run(Row{44, 44, nullptr, 8, 2000, u"", N, [index](LinkTest& t) { t.operations().setRequestIndex(index); }});
    EXPECT_EQ(status(), c.text) << index;
  }
}

// Every serial reply code belongs to at most one operation. The listed codes must each have a
// handler, and the codes at the end must have none.
TEST_F(SerialCommandTable, EveryReplyCodeHasOneHandlerRowAndOthersAreUnknown) {
  std::set<int> codes;
  for (const DeviceOperation& op : registeredOperations()) {
    if (op.transport != Transport::Serial || op.replyCode < 0) continue;
    EXPECT_TRUE(codes.insert(op.replyCode).second) << "reply code twice: " << op.replyCode;
  }
  // The codes the device answers with, including those of replies whose
  // handling is not built yet: they complete the step quietly.
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 32, 33, 34,
                   35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 55, 56, 57, 60, 61, 62, 64,
                   65, 66, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
                   90, 99, 100})
    EXPECT_TRUE(codes.count(code)) << "no row handles code " << code;
  for (int code : {15, 25, 31, 53, 54, 58, 59, 63, 72, 91, 98}) EXPECT_FALSE(codes.count(code)) << code;

  // A page's reply completes with its row's text (no page is attached here);
  // a code no row knows completes with "无此功能号", the device type
  // conversion's too.
  struct Case {
    uint8_t code;
    const char* text;
    int16_t command = 1;
  };
  // Code 70 answered to command 1 completes with its own row's text even with no page attached.
  // Code 15 has no row. Code 63, the code command 72 sends, has no row either and completes with
  // the same unknown-code text.
  for (const Case& c : {Case{70, "读取冗余信息成功"}, Case{15, "无此功能号"}, Case{63, "无此功能号", 72}}) {
    SCOPED_TRACE(int(c.code));
    push({c.command});
    tick();
    ASSERT_TRUE(waiting());
    awaitReply(c.code, 7);
    // A threshold of 7 lets the 7-byte reply complete the read.
    port->setReceiveThreshold(7);
    replyOfLength(c.code, 7);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(status(), QString::fromUtf8(c.text));
  }
}

}  // namespace qlnf::test

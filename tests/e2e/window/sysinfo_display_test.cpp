// The system-information reply on the screen: a record received from the
// device, the model it reports, its serial number and the decoder's fields,
// the device ID, and the values that end the display.
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/device_operation.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/sysinfo_display.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/indicator_colours.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {


// Payload of a system-information reply (p0..p103) of a WQ100 (device type
// 104: AI channels 0..5 and 8..10, one serial port, model id 144).
QByteArray wq100Record() {
  // Every byte not put below stays zero, so the user-program flag at 64 and the lamp word at 90
  // read as zero, and all eight lamps show green, unless a test puts them.
  QByteArray p(104, '\0');
  // The window builds lblNUM "144202304152345" from this number: the model id 144, the date
  // 20230415 from bytes 43..47, and 2345, the last four digits of 12345. The decoder then shows
  // 2345 as the series.
  put32(p, 0, 12345);                 // serial number
  putBytes(p, 4, hex("C0 A8 01 14"));  // 192.168.1.20
  put8(p, 8, 17);                     // module address
  put16(p, 16, 0x11D3);               // port 1: Mark, 8 bits, 2 stop, 9600, ModbusRTU
  put16(p, 18, 0x0103);
  put8(p, 20, 0x17);                  // filter on, rate 7
  // Shown in tenths with a trailing ".0" dropped: 300 becomes "30". In the cases further down, 25
  // becomes "2.5" and 65535 becomes "6553.5".
  put16(p, 21, 300);                  // debounce: 30.0
  put16(p, 23, 1);                    // IO protection
  // By the cases further down, 0x44 and 0xC4 select entry 1 of ComboCold, and 0x00 and 0x40 select
  // entry 0.
  put8(p, 25, 0xC4);                  // cold-junction compensation on
  put16(p, 26, 0xFFFF);               // scan control
  put16(p, 28, 100);
  // Type 104 gives ModelName WQ100 and AiMaxIndex 5, although channels 8..10 are shown as well.
  put8(p, 30, 104);                   // device type WQ100
  put8(p, 35, 0x05);                  // firmware 1.B05
  // Together with byte 35 this is shown as "1.B05" and stored as MainVersionText "1B05".
  put8(p, 36, 0x1B);
  // Shown as its two hex digits around a point: 0x0A gives "0.A", 0x21 gives "2.1" and 0xFF gives
  // "F.F".
  put8(p, 38, 0x0A);                  // version byte 0.A
  put16(p, 43, 2023);
  // Month, day, hour, minute and second, one byte each after the two-byte year. They reach
  // datePicker, timePicker and digits 3..10 of lblNUM.
  putBytes(p, 45, hex("04 0F 0A 14 1E"));  // 15 April, 10:20:30
  put8(p, 50, 1);                     // port 1 master
  // Bit k is the enable flag at position k. 0x45 sets positions 0, 2 and 6, and with this model's
  // channels 0..5 then 8..10, position 6 belongs to channel 8.
  put8(p, 52, 0x45);                  // enables 0, 2, 6
  put16(p, 53, 5000);                 // UDP port
  put16(p, 55, 0x8000);               // CPU type
  // Bytes 57, 58 and 60 are port 1's counters, shown as 3, 65535 and 1000 in txtSubErr[0],
  // txtSubcommIntv[0] and txtSubWaitTime[0].
  put8(p, 57, 3);
  put16(p, 58, 0xFFFF);
  put16(p, 60, 1000);
  // Bytes 62 and 63 are shown in txt_RSDataTime[0] and [1].
  put8(p, 62, 12);
  put8(p, 63, 13);
  // Shown as "1.10": the high nibble, a point, then the low nibble 0xA as the decimal 10.
  put8(p, 65, 0x1A);                  // boot 1.10
  put8(p, 66, 1);                     // user program runs
  put16(p, 67, 0x0D05);
  // Bytes 70, 71 and 73 are port 3's counters (9, 32768, 7). Bytes 85, 86 and 88 are port 2's (4,
  // 65535, 2).
  put8(p, 70, 9);
  put16(p, 71, 0x8000);
  put16(p, 73, 7);
  put8(p, 75, 30);                    // port 3 packet interval
  // Position 8 is bit 0 of this byte, which gives channel 10 its enabled flag.
  put8(p, 82, 0x01);                  // enable 8
  put8(p, 85, 4);
  put16(p, 86, 0xFFFF);
  put16(p, 88, 2);
  return p;
}

class SysInfoDisplayTest : public SerialWindowTest {
 public:
  // The read of command 1 and the device's reply.
  void readSysInfo(const QByteArray& payload) {
    // The reply is matched to the request that the tick sends, so push, tick and reply must come
    // in this order.
    push({1});
    tick();
    reply(1, payload);
  }
  // Counts the lines logged under a procedure name in a log file, the error log unless another is
  // named.
  int logLines(const char* procedure, const char* file = kErrorLog) const {
    return logCount(QString::fromLatin1(procedure), file);
  }
};

}  // namespace

TEST_F(SysInfoDisplayTest, ReplyShowsTheDeviceItsSerialNumberAndItsParameters) {
  // The payload holds no sensor types, so these come from the device state and show as ChnlSensor
  // entries 3 and 5.
  device.SysInfo.SensorTypes[0] = 3;
  device.SysInfo.SensorTypes[8] = 5;
  readSysInfo(wq100Record());
  Form1& f = *form;

  EXPECT_EQ(status(), QStringLiteral("取系统信息成功"));
  // Timer2 times out the reply, so it stops once the step is done, while Timer1 keeps polling.
  EXPECT_FALSE(timer2().isEnabled());  // the step is complete
  EXPECT_TRUE(timer1().isEnabled());

  // The model the device reports, its serial number, and what the decoder
  // derives from that number.
  EXPECT_EQ(device.ModelName, QStringLiteral("WQ100"));
  EXPECT_EQ(device.AiMaxIndex, 5);
  EXPECT_EQ(f.lblNUM->text(), QStringLiteral("144202304152345"));
  EXPECT_EQ(f.txtDeviceType->currentText(), QStringLiteral("WQ100"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("2345"));
  EXPECT_EQ(f.datePicker->date(), QDate(2023, 4, 15));
  EXPECT_EQ(f.timePicker->time(), QTime(10, 20, 30));
  // lblNUM padded with 17 zeros to 32 characters.
  EXPECT_EQ(f.txtDevID->text(), QStringLiteral("00000000000000000144202304152345"));

  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("17"));
  QStringList ip;
  for (QLineEdit* box : f.txtIp) ip << box->text();
  EXPECT_EQ(ip, (QStringList{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("1"), QStringLiteral("20")}));
  EXPECT_EQ(f.txtDIPrevent->text(), QStringLiteral("30"));
  // Two-byte fields are shown unsigned: 0xFFFF gives 65535 and 0x8000 gives 32768.
  EXPECT_EQ(f.ScanCtrl->text(), QStringLiteral("65535"));
  EXPECT_EQ(f.ScanInterval->text(), QStringLiteral("100"));
  EXPECT_EQ(f.uPortTxt->text(), QStringLiteral("5000"));
  EXPECT_EQ(f.cpuTxt->text(), QStringLiteral("32768"));
  EXPECT_EQ(f.lblVersion->text(), QStringLiteral("0.A"));
  EXPECT_EQ(f.txtInnerVersion->text(), QStringLiteral("1.B05"));
  EXPECT_EQ(device.SysInfo.MainVersionText, QStringLiteral("1B05"));
  EXPECT_EQ(f.lb_BookNo->text(), QStringLiteral("BootVer： 1.10"));
  EXPECT_EQ(backColor(f.bt_RunStop), kGreen);
  EXPECT_TRUE(f.bt_CheckRAM->isEnabled());
  EXPECT_TRUE(f.ophandornot[1]->isChecked());
  EXPECT_FALSE(f.txt_MAC[0]->isEnabled());

  // Channels 0..5 and 8..10 of this model; channel 8's button shows the
  // enable flag at position 6, channel 10's at position 8.
  EXPECT_EQ(f.ChnlSensor[0]->currentIndex(), 3);
  EXPECT_EQ(f.ChnlSensor[8]->currentIndex(), 5);
  const struct {
    int channel;
    bool enabled;
  } enables[] = {{0, true}, {1, false}, {2, true}, {5, false}, {8, true}, {9, false}, {10, true}};
  for (const auto& e : enables) {
    SCOPED_TRACE(e.channel);
    EXPECT_EQ(f.cmdChnlEnable[e.channel]->text(), e.enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    EXPECT_EQ(backColor(f.cmdChnlEnable[e.channel]), e.enabled ? kGreen : buttonFaceColor());
  }
  EXPECT_EQ(backColor(f.Cmd_Wtite_Temprature), buttonFaceColor());  // IO protection 1
  EXPECT_EQ(device.IoProtection, 1);

  // A/D: filter on, rate 7 of the filtered list; compensation on.
  EXPECT_EQ(f.ComboADFilter->currentIndex(), 1);
  // With the filter on, the rate is shown in ComboADRate1 and ComboADRate is hidden.
  EXPECT_FALSE(f.ComboADRate1->isHidden());
  EXPECT_TRUE(f.ComboADRate->isHidden());
  EXPECT_EQ(f.ComboADRate1->currentIndex(), 7);
  EXPECT_EQ(f.ComboCold->currentIndex(), 1);
  EXPECT_TRUE(f.Option1->isChecked());
  EXPECT_TRUE(f.opSingle->isChecked());

  // Serial port 1, its counters, and the counters of ports 2 and 3.
  EXPECT_EQ(f.Combo6[0]->currentText(), QStringLiteral("Mark校验"));
  EXPECT_EQ(f.Combo7[0]->currentText(), QStringLiteral("8位"));
  EXPECT_EQ(f.Combo8[0]->currentText(), QStringLiteral("2位"));
  EXPECT_EQ(f.Combo9[0]->currentText(), QStringLiteral("9600bps"));
  EXPECT_EQ(f.Combo10[0]->currentText(), QStringLiteral("ModbusRTU"));
  EXPECT_EQ(f.ComboMS[0]->currentText(), QStringLiteral("主"));
  const QStringList counters[3] = {{"3", "65535", "1000"}, {"4", "65535", "2"}, {"9", "32768", "7"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(f.txtSubErr[k]->text(), counters[k][0]) << k;
    EXPECT_EQ(f.txtSubcommIntv[k]->text(), counters[k][1]) << k;
    EXPECT_EQ(f.txtSubWaitTime[k]->text(), counters[k][2]) << k;
  }
  EXPECT_EQ(f.txt_RSDataTime[0]->text(), QStringLiteral("12"));
  EXPECT_EQ(f.txt_RSDataTime[1]->text(), QStringLiteral("13"));
  EXPECT_EQ(device.SysInfo.PacketInterval[2], 30);
  // The lamp word at 90 is zero in this record, so no lamp is red.
  for (QFrame* lamp : f.shpFlash) EXPECT_EQ(backColor(lamp), kGreen);
  EXPECT_TRUE(platform.fakeDialogs().transcript.empty());
}

// On the second read lblNUM gets the same text, so its change handler does not run. txtSeries then
// keeps the full number 12345 that the display writes, not the decoder's four digits.
TEST_F(SysInfoDisplayTest, SameDeviceReadTwiceKeepsItsSerialNumberAndShowsThePlainSeries) {
  readSysInfo(wq100Record());
  ASSERT_EQ(form->txtSeries->text(), QStringLiteral("2345"));
  readSysInfo(wq100Record());
  // The number did not change, so its decoder did not run again.
  EXPECT_EQ(form->lblNUM->text(), QStringLiteral("144202304152345"));
  EXPECT_EQ(form->txtSeries->text(), QStringLiteral("12345"));
  EXPECT_EQ(status(), QStringLiteral("取系统信息成功"));
}

TEST_F(SysInfoDisplayTest, UnrecognisedDeviceCompletesWithoutSerialNumberDecoding) {
  QByteArray p = wq100Record();
  // An unknown type leaves the model id 0, so lblNUM has 13 characters, which the decoder does not
  // take for a serial number.
  put8(p, 30, 0xFE);
  readSysInfo(p);
  EXPECT_EQ(status(), QStringLiteral("取系统信息成功"));
  EXPECT_EQ(device.ModelName, QStringLiteral("不识别"));
  EXPECT_EQ(form->lblNUM->text(), QStringLiteral("0202304152345"));  // 13 characters: not decoded
  EXPECT_EQ(form->txtSeries->text(), QStringLiteral("12345"));
  EXPECT_EQ(form->txtDevID->text(), QStringLiteral("00000000000000000000202304152345").right(32));
}

TEST_F(SysInfoDisplayTest, UserProgramMissingAndParameterErrorAreReportedBeforeTheWindowIsFilled) {
  QByteArray p = wq100Record();
  put8(p, 64, 1);
  // Bit k of this word turns lamp k red: 0x0009 sets bits 0 and 3.
  put16(p, 90, 0x0009);  // lamps 0 and 3 red
  platform.fakeDialogs().transcript.clear();
  // Both messages come from one read, in this order, and the display still runs to its success
  // status.
  readSysInfo(p);
  EXPECT_EQ(platform.fakeDialogs().texts(),
            (QStringList{QStringLiteral("无用户程序，请升级用户程序"), QStringLiteral("设备参数错误，请恢复默认参数")}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(backColor(form->shpFlash[i]), i == 0 || i == 3 ? kRed : kGreen) << i;
  EXPECT_EQ(status(), QStringLiteral("取系统信息成功"));
}

TEST_F(SysInfoDisplayTest, MixedSensorKindQueuesTheMixedZeroFullReadNext) {
  // Sensor type 24 on channel 3 makes the display push command 89 onto the stack, and the next
  // tick sends that read.
  device.SysInfo.SensorTypes[3] = 24;
  readSysInfo(wq100Record());
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(pagePort().commandAt(1), 89);
  // Cleared so that lastWritten is the frame this tick sends.
  port->written.clear();
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(89));
}

// The reply is handled and logs one line under comm1_OnComm. Because it is shorter than the
// 104-byte record, it changes nothing shown and leaves the request waiting until Timer2's
// time-out.
TEST_F(SysInfoDisplayTest, ReplyTooShortForTheRecordIsNotShownAndEndsByTheTimeOut) {
  form->lblNUM->setText(QStringLiteral("before"));
  push({1});
  tick();
  port->setReceiveThreshold(20);
  reply(1, wq100Record().left(30));
  EXPECT_EQ(logLines("comm1_OnComm(Form1)"), 1);
  EXPECT_EQ(form->lblNUM->text(), QStringLiteral("before"));
  EXPECT_NE(status(), QStringLiteral("取系统信息成功"));
  EXPECT_TRUE(waiting());
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
}

// ShowSysInfo itself, from SysInfo as a decoder leaves it.
class ShowSysInfoTest : public SerialWindowTest {
 public:
  // Each test starts from a record that the display can show to the end, then changes only the
  // field it is about.
  void SetUp() override {
    SerialWindowTest::SetUp();
    device.SysInfo = wq100();
  }
  // A minimal record in which every field not set here keeps its default.
  static DeviceSystemInfo wq100() {
    DeviceSystemInfo s;
    s.DeviceTypeCode = 104;  // one serial port
    s.SerialNumber = 12;
    s.ProductionTime = {2023, 4, 15, 10, 20, 30};
    s.PortConfig[0] = 0x0103;
    s.AdFilterRate = 0x03;
    return s;
  }
  // The error log is removed and Text2 cleared before each display, so a loop of cases counts each
  // case's log line and status afresh.
  void show() {
    QFile::remove(QStringLiteral("ORV7000ErrorLog.ini"));
    form->Text2->clear();
    form->ShowSysInfo();
  }
  // The success status is written by the display's last step, so any earlier stop leaves Text2
  // empty.
  bool shownToTheEnd() const { return status() == QStringLiteral("取系统信息成功"); }
};

TEST_F(ShowSysInfoTest, PortWordsAreShownAsTheirLists) {
  struct Case {
    uint16_t word;
    const char* parity;
    const char* data;
    const char* stop;
    const char* baud;
    const char* protocol;
    uint16_t stored;  // SysInfo after the display
  };
  // stored shows which words the display rewrites: only 0x0D6C changes, its high byte 0x0D
  // becoming 0x08.
  const Case cases[] = {
      {0x11D3, "Mark校验", "8位", "2位", "9600bps", "ModbusRTU", 0x11D3},
      {0x01C3, "Space校验", "8位", "1位", "9600bps", "ModbusRTU", 0x01C3},
      {0x0D6C, "奇校验", "7位", "1位", "3.75M bps", "IO", 0x086C},  // 13 is IO, stored as 8
      {0x1DC0, "Mark校验", "8位", "1位", "1200bps", "IO", 0x1DC0},   // IO with Mark stays 29
      {0x0880, "偶校验", "8位", "1位", "1200bps", "IO", 0x0880},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    device.SysInfo.PortConfig[0] = c.word;
    show();
    ASSERT_TRUE(shownToTheEnd());
    EXPECT_EQ(form->Combo6[0]->currentText(), QString::fromUtf8(c.parity));
    EXPECT_EQ(form->Combo7[0]->currentText(), QString::fromUtf8(c.data));
    EXPECT_EQ(form->Combo8[0]->currentText(), QString::fromUtf8(c.stop));
    EXPECT_EQ(form->Combo9[0]->currentText(), QString::fromUtf8(c.baud));
    EXPECT_EQ(form->Combo10[0]->currentText(), QString::fromUtf8(c.protocol));
    EXPECT_EQ(device.SysInfo.PortConfig[0], c.stored);
  }
}

TEST_F(ShowSysInfoTest, MasterSlaveOtherThanZeroOrOneKeepsTheListAsItWas) {
  // Each value is shown on top of the one before it: 2 leaves entry 1 from the value 1, and 7
  // leaves entry 0 from the value 0.
  for (const auto& [value, shown] : std::vector<std::pair<uint8_t, int>>{{1, 1}, {2, 1}, {0, 0}, {7, 0}}) {
    device.SysInfo.MasterSlave[0] = value;
    show();
    EXPECT_EQ(form->ComboMS[0]->currentIndex(), shown) << int(value);
  }
}

TEST_F(ShowSysInfoTest, ProductionTimeOutsideItsRangeIsReplacedAndKept) {
  struct Case {
    DeviceSystemInfo::Time in, out;
  };
  // Years 0 and 3001 become 1900 while the rest is kept. Month 13 with day 0 and hour 24 resets
  // the date to 1 January and the time to midnight, and 3000-12-31 23:59:59 is accepted as it is.
  const Case cases[] = {
      {{0, 4, 15, 10, 20, 30}, {1900, 4, 15, 10, 20, 30}},
      {{3001, 4, 15, 10, 20, 30}, {1900, 4, 15, 10, 20, 30}},
      {{2023, 13, 0, 24, 60, 60}, {2023, 1, 1, 0, 0, 0}},
      {{3000, 12, 31, 23, 59, 59}, {3000, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    device.SysInfo.ProductionTime = c.in;
    show();
    ASSERT_TRUE(shownToTheEnd()) << c.in.Year;
    const auto& t = device.SysInfo.ProductionTime;
    EXPECT_EQ(QDate(t.Year, t.Month, t.Day), QDate(c.out.Year, c.out.Month, c.out.Day));
    EXPECT_EQ(QTime(t.Hour, t.Minute, t.Second), QTime(c.out.Hour, c.out.Minute, c.out.Second));
    EXPECT_EQ(form->datePicker->date(), QDate(c.out.Year, c.out.Month, c.out.Day));
    EXPECT_EQ(form->timePicker->time(), QTime(c.out.Hour, c.out.Minute, c.out.Second));
    // After the three-digit model id, lblNUM carries the corrected date, not the one received.
    EXPECT_EQ(form->lblNUM->text().mid(3, 8), form->datePicker->date().toString(QStringLiteral("yyyyMMdd")));
  }
}

TEST_F(ShowSysInfoTest, DeviceValuesTheWindowCannotShowEndTheDisplayWithALogLine) {
  struct Case {
    const char* what;
    std::function<void(DeviceSystemInfo&)> arrange;
  };
  // Each value is past its list or the calendar. ChnlSensor has 26 entries, ComboADRate1 8, Combo9
  // 13 and Combo10 9, and February has no 30th.
  const Case cases[] = {
      {"sensor type 26 on channel 2", [](DeviceSystemInfo& s) { s.SensorTypes[2] = 26; }},
      {"A/D rate 8", [](DeviceSystemInfo& s) { s.AdFilterRate = 0x08; }},
      {"baud 13", [](DeviceSystemInfo& s) { s.PortConfig[0] = 0x010D; }},
      {"protocol 9", [](DeviceSystemInfo& s) { s.PortConfig[0] = 0x0903; }},
      {"30 February", [](DeviceSystemInfo& s) { s.ProductionTime = {2023, 2, 30, 0, 0, 0}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device.SysInfo = wq100();
    form->lblNUM->setText(QStringLiteral("kept"));
    c.arrange(device.SysInfo);
    show();
    EXPECT_FALSE(shownToTheEnd());
    EXPECT_EQ(logText().count(QStringLiteral("ShowSysInfo(Form1)")), 1);
    // lblNUM is written after the failing step, so "kept" shows that the display stopped there.
    EXPECT_EQ(form->lblNUM->text(), QStringLiteral("kept"));  // the later steps did not run
  }
}

TEST_F(ShowSysInfoTest, ChannelRowsFollowTheModelsChannelSet) {
  // WQ120: channels 0..11 and 13..15; channel 12 is not shown, and channels
  // 13..15 show the enable flags at positions 12..14.
  device.SysInfo.DeviceTypeCode = 103;
  // Only position 12 is set, which on this model belongs to channel 13. Channel 14, at position
  // 13, is clear.
  device.SysInfo.ChannelEnable = {};
  device.SysInfo.ChannelEnable[12] = 1;
  device.SysInfo.SensorTypes[12] = 4;
  device.SysInfo.SensorTypes[13] = 6;
  form->cmdChnlEnable[12]->setText(QStringLiteral("untouched"));
  show();
  ASSERT_TRUE(shownToTheEnd());
  EXPECT_EQ(form->cmdChnlEnable[12]->text(), QStringLiteral("untouched"));
  EXPECT_EQ(form->cmdChnlEnable[13]->text(), QStringLiteral("Enabled"));
  EXPECT_EQ(form->cmdChnlEnable[14]->text(), QStringLiteral("Disabled"));
  EXPECT_EQ(form->ChnlSensor[13]->currentIndex(), 6);
  // For arguments 11, 5 and 7, displayedChannels gives 15, 14 and 16 channels. The list for 5
  // leaves out 6 and 7.
  EXPECT_EQ(displayedChannels(11).size(), 15u);
  EXPECT_EQ(displayedChannels(5), (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(displayedChannels(7).size(), 16u);
}

TEST_F(ShowSysInfoTest, DeviceWithoutAiKeepsTheAdListsAndTheDisplayOption) {
  // Without AI the display leaves the A/D lists and the Option2 choice as they were, whatever the
  // record says.
  device.SysInfo.DeviceTypeCode = 48;  // KTZ100: no AI
  form->Option2_Click();
  form->ComboADFilter->setCurrentIndex(0);
  form->ComboCold->setCurrentIndex(0);
  device.SysInfo.AdFilterRate = 0x17;
  device.SysInfo.ColdJunction = 0x44;
  show();
  ASSERT_TRUE(shownToTheEnd());
  EXPECT_TRUE(form->Option2->isChecked());
  EXPECT_EQ(form->ComboADFilter->currentIndex(), 0);
  EXPECT_EQ(form->ComboCold->currentIndex(), 0);
}

TEST_F(ShowSysInfoTest, SmallFieldsShownAsTheDeviceMeantThem) {
  struct Case {
    uint8_t cold;
    int coldEntry;
    uint16_t debounce;
    const char* debounceText;
    uint8_t version;
    const char* versionText;
  };
  const Case cases[] = {
      {0x44, 1, 25, "2.5", 0x21, "2.1"},
      {0x00, 0, 30, "3", 0x0A, "0.A"},
      {0xC4, 1, 3000, "300", 0xFF, "F.F"},   // a count above 255 survives the read-back
      {0x40, 0, 65535, "6553.5", 0x00, "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debounce);
    device.SysInfo.ColdJunction = c.cold;
    device.SysInfo.DiDebounce = c.debounce;
    device.SysInfo.VersionByte = c.version;
    show();
    ASSERT_TRUE(shownToTheEnd());
    EXPECT_EQ(form->ComboCold->currentIndex(), c.coldEntry);
    EXPECT_EQ(form->txtDIPrevent->text(), QString::fromLatin1(c.debounceText));
    EXPECT_EQ(form->lblVersion->text(), QString::fromLatin1(c.versionText));
  }
}

TEST_F(ShowSysInfoTest, PausedPollingStaysPausedAcrossTheDisplay) {
  form->cmdPause->setText(QStringLiteral("继续"));
  form->transport().paused = true;
  push({1});
  tick();
  timer1().setEnabled(false);
  // 111 bytes in all is a 104-byte zero payload plus 7, a whole record. Its display must neither
  // re-enable Timer1 nor change the caption.
  replyOfLength(1, 111);
  EXPECT_EQ(form->cmdPause->text(), QStringLiteral("继续"));
  EXPECT_FALSE(timer1().isEnabled());
}

// The serial-number decoder as the change handler of lblNUM.
TEST_F(ShowSysInfoTest, DecoderRunsOnceForEachNewNumberAndLogsARefusedDatePart) {
  Form1& f = *form;
  // Starting from 31 January, setting the month before the day would pass through 31 February. The
  // decoder sets the whole date at once.
  f.datePicker->setDate(QDate(2020, 1, 31));
  f.txtPD_Tag->setText(QStringLiteral("WQ121 A"));
  f.lblNUM->setText(QStringLiteral("143202402290012"));
  EXPECT_EQ(f.txtDeviceType->currentText(), QStringLiteral("WQ121"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("0012"));
  EXPECT_EQ(f.datePicker->date(), QDate(2024, 2, 29));  // whole date at once, no 31 February in between

  // Month 13: model text, series and year taken, the rest refused and logged.
  f.txtPD_Tag->clear();
  // Month 13 is refused. Only the year 2023 is taken, so the earlier 29 February 2024 is shown as
  // 28 February 2023, and one line is logged in QWSystem.ini.
  f.lblNUM->setText(QStringLiteral("145202313150077"));
  EXPECT_EQ(f.txtDeviceType->currentText(), QStringLiteral("KTZ100"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("0077"));
  EXPECT_EQ(f.datePicker->date(), QDate(2023, 2, 28));
  EXPECT_EQ(logText("QWSystem.ini").count(QStringLiteral("lblNUM_Change(Form1)")), 1);

  // The same text again runs nothing.
  f.txtSeries->setText(QStringLiteral("x"));
  // Setting the same text again fires no change, so the decoder neither runs nor logs.
  f.lblNUM->setText(QStringLiteral("145202313150077"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("x"));
  EXPECT_EQ(logText("QWSystem.ini").count(QStringLiteral("lblNUM_Change(Form1)")), 1);

  // The years the decoder accepts are years the date control holds.
  for (const auto& [number, date] : std::vector<std::pair<QString, QDate>>{
           {QStringLiteral("68160101010001"), QDate(1601, 1, 1)},
           {QStringLiteral("68999912310001"), QDate(9999, 12, 31)}}) {
    // These 14-character numbers reach the bounds 1601 and 9999 that the date control holds.
    f.lblNUM->setText(number);
    EXPECT_EQ(f.datePicker->date(), date) << qPrintable(number);
  }
  // Texts that are not serial numbers change nothing.
  f.txtSeries->setText(QStringLiteral("x"));
  // Neither the empty text nor a 13-character number is decoded, so txtSeries keeps "x".
  for (const QString& text : {QString(), QStringLiteral("0202304150012")}) f.lblNUM->setText(text);
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("x"));
}

// The network system-parameter row's decoder ends with the same display,
// but only with a whole record.
TEST_F(ShowSysInfoTest, NetworkRecordIsShownOnlyWhenTheDatagramHoldsItAll) {
  const DeviceOperation* row = findNetworkReply(NetKind::Read, 10003, 1, 0);
  ASSERT_TRUE(row && row->reply);
  // 12 zero bytes go in front of these 102 bytes, giving 114 in all. Only bytes 0..66 of the
  // serial record are copied into it.
  QByteArray data(102, '\0');
  const QByteArray serial = wq100Record();
  putBytes(data, 0, serial.left(67));  // the common part is the same in both forms
  // Bit 2 of this word turns lamp 2 red.
  put16(data, 100, 0x0004);           // flash lamp 2
  for (const int size : {60, 114}) {
    SCOPED_TRACE(size);
    form->Text2->clear();
    form->lblNUM->setText(QStringLiteral("before"));
    form->lblVersion->setText(QStringLiteral("9.9"));  // another device's
    // A 60-byte datagram is cut short of the record, so only a DistributeSysParam line is logged
    // and nothing is shown.
    row->reply(operations(), (QByteArray(12, '\0') + data).left(size));
    if (size < 114) {
      EXPECT_EQ(form->lblNUM->text(), QStringLiteral("before"));
      EXPECT_TRUE(logText().contains(QStringLiteral("DistributeSysParam(Form1)")));
    } else {
      EXPECT_EQ(form->lblNUM->text(), QStringLiteral("144202304152345"));
      // Captioned as the serial reply captions it.
      EXPECT_EQ(form->lb_BookNo->text(), QStringLiteral("BootVer： 1.10"));
      // The record carries no version byte: nothing of another device shows.
      EXPECT_EQ(form->lblVersion->text(), QString());
      EXPECT_EQ(backColor(form->shpFlash[2]), kRed);
      EXPECT_EQ(status(), QStringLiteral("取系统信息成功"));
    }
  }
}

}  // namespace qlnf::test

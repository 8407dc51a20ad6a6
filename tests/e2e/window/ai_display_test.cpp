// What the AI-channel and I/O-state replies leave in the channel tables and
// the main window, over either transport: serial replies as the device
// sends them, network read replies handed to their decoders as the network
// dispatch does.
#include <malloc.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>

#include "commands/ai_measurement.h"
#include "commands/ai_operations.h"
#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/window_port.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/heap_in_use.h"
#include "support/indicator_colours.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {


// A read reply datagram: 12 header bytes, then the data.
QByteArray datagram(const QByteArray& data) { return QByteArray(12, '\0') + data; }

// count slots of four bytes, zero-filled, with the listed values written from slot 0 on. Slots not
// listed stay 0, and the default of 16 covers every channel.
QByteArray i32s(std::initializer_list<int32_t> values, int count = 16) {
  QByteArray b(4 * count, '\0');
  int i = 0;
  for (int32_t v : values) put32(b, 4 * i++, static_cast<uint32_t>(v));
  return b;
}
QByteArray i16s(std::initializer_list<int16_t> values, int count = 16) {
  QByteArray b(2 * count, '\0');
  int i = 0;
  for (int16_t v : values) put16(b, 2 * i++, static_cast<uint16_t>(v));
  return b;
}

// reply sets the port's receive threshold to the payload plus 7, the reply's full length, so the
// whole frame arrives before the window reads it.
class AiDisplayTest : public SerialWindowTest {
 public:
  QString box(const QList<QLineEdit*>& boxes, int i) { return boxes[i]->text(); }
  QString dis(int i) { return box(form->ChnlDis, i); }
  // A serial reply as the device sends it, the port waiting for its length.
  void reply(uint8_t code, const QByteArray& payload) {
    port->setReceiveThreshold(static_cast<int>(payload.size()) + 7);
    SerialWindowTest::reply(code, payload);
  }
  // The boxes the AI and I/O replies write.
  QList<QLineEdit*> aiBoxes() {
    // The boxes that the AI and I/O replies write. A short datagram must leave every one of them
    // as it was.
    QList<QLineEdit*> boxes = form->ChnlDis + form->prjTxt + form->txt_LeiCkeck + form->txt_AIUp + form->txt_AIDown +
                              form->txtAQ;
    boxes << form->Text_Average << form->txt_HardAddr << form->txtCellPressure;
    return boxes;
  }
};

// The parameterized test runs arrange, then deliver, then check.
struct ReplyCase {
  const char* name;
  std::function<void(AiDisplayTest&)> arrange;
  std::function<void(AiDisplayTest&)> deliver;
  std::function<void(AiDisplayTest&)> check;
};

// A failing case names itself.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

std::vector<ReplyCase> replyCases() {
  return {
      {"serial zero points: a 0~5V channel files its point under the voltage kinds",
       [](AiDisplayTest& t) {
         // Sensor type 24 files channel 2's zero point under VoltageZero and leaves CurrentZero at
         // its earlier 9.
         t.device.SysInfo.SensorTypes[2] = 24;
         t.device.CurrentZero[2] = 9;
       },
       [](AiDisplayTest& t) { t.reply(2, i32s({0, 0, 1234, -5})); },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.status(), QStringLiteral("读入零点数据"));
         EXPECT_EQ(t.device.ZeroPoints[2], 1234);
         EXPECT_EQ(t.device.VoltageZero[2], 1234);
         EXPECT_EQ(t.device.CurrentZero[2], 9);
         // Zero points appear in display boxes from 16 on: channel 2 is box 18 and channel 3 is
         // box 19.
         EXPECT_EQ(t.dis(18), QStringLiteral("1234"));
         EXPECT_EQ(t.dis(19), QStringLiteral("-5"));
       }},
      {"network zero points: the same filing",
       [](AiDisplayTest& t) { t.device.SysInfo.SensorTypes[2] = 24; },
       [](AiDisplayTest& t) { DistributeZero(t.operations(), datagram(i32s({0, 0, 1234}))); },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.device.VoltageZero[2], 1234);
         EXPECT_EQ(t.dis(18), QStringLiteral("1234"));
       }},
      {"serial full points: a PT100 channel files nothing, channels outside the set keep theirs",
       [](AiDisplayTest& t) {
         // AiMaxIndex 1 limits the set to channels 0 and 1. Channel 2 keeps FullPoints 3, and its
         // box (32 + 2) keeps its text.
         t.device.AiMaxIndex = 1;
         // Type 13 files into neither the voltage nor the current table; type 25 files into
         // CurrentFull.
         t.device.SysInfo.SensorTypes[0] = 13;
         t.device.SysInfo.SensorTypes[1] = 25;
         t.device.FullPoints[2] = 3;
         t.form->ChnlDis[34]->setText(QStringLiteral("kept"));
       },
       [](AiDisplayTest& t) { t.reply(3, i32s({61000, 62000, 63000})); },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.status(), QStringLiteral("读入满度数据"));
         EXPECT_EQ(t.device.FullPoints[0], 61000);
         EXPECT_EQ(t.device.VoltageFull[0], 0);
         EXPECT_EQ(t.device.CurrentFull[0], 0);
         EXPECT_EQ(t.device.CurrentFull[1], 62000);
         EXPECT_EQ(t.device.FullPoints[2], 3);
         EXPECT_EQ(t.dis(32), QStringLiteral("61000"));
         EXPECT_EQ(t.dis(34), QStringLiteral("kept"));
       }},
      {"network full points: a current channel",
       [](AiDisplayTest& t) { t.device.SysInfo.SensorTypes[0] = 2; },
       [](AiDisplayTest& t) { DistributeFull(t.operations(), datagram(i32s({20000}))); },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.device.CurrentFull[0], 20000);
         EXPECT_EQ(t.dis(32), QStringLiteral("20000"));
       }},
      {"serial temperatures 2500 and 3100: the mean of 500 and -100",
       [](AiDisplayTest& t) { t.device.AiMaxIndex = 1; },
       [](AiDisplayTest& t) { t.reply(9, i16s({2500, 3100, 7000})); },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.status(), QStringLiteral("读温度测量值成功"));
         // Each reading t counts as 3000 - t: 2500 and 3100 give 500 and -100, whose mean is 200.
         // The other cases follow the same rule: 2998 and 2997 give 2 + 3 = 5, and 2.5 shows as 2;
         // 2996 and 2997 give 7, and 3.5 shows as 4. This is round-half-to-even.
         EXPECT_EQ(t.form->Text_Average->text(), QStringLiteral("200"));
         EXPECT_EQ(t.dis(0), QStringLiteral("2500"));
         EXPECT_EQ(t.device.Temperatures[2], 7000);  // the table takes all 16
         EXPECT_EQ(t.dis(2), QString());
       }},
      {"serial temperatures 2500 and 4001: Error",
       [](AiDisplayTest& t) { t.device.AiMaxIndex = 1; },
       [](AiDisplayTest& t) { t.reply(9, i16s({2500, 4001})); },
       [](AiDisplayTest& t) { EXPECT_EQ(t.form->Text_Average->text(), QStringLiteral("Error")); }},
      {"serial temperatures summing 5 over 2: 2.5 rounds to 2",
       [](AiDisplayTest& t) { t.device.AiMaxIndex = 1; },
       [](AiDisplayTest& t) { t.reply(9, i16s({2998, 2997})); },
       [](AiDisplayTest& t) { EXPECT_EQ(t.form->Text_Average->text(), QStringLiteral("2")); }},
      {"serial temperatures summing 7 over 2: 3.5 rounds to 4",
       [](AiDisplayTest& t) { t.device.AiMaxIndex = 1; },
       [](AiDisplayTest& t) { t.reply(9, i16s({2996, 2997})); },
       [](AiDisplayTest& t) { EXPECT_EQ(t.form->Text_Average->text(), QStringLiteral("4")); }},
      {"network temperatures leave the summary alone",
       [](AiDisplayTest& t) { t.form->Text_Average->setText(QStringLiteral("kept")); },
       [](AiDisplayTest& t) { DistributeTemMeas(t.operations(), datagram(i16s({5000}))); },
       [](AiDisplayTest& t) {
         // The network decoder fills the temperature boxes but leaves the average box as it was.
         EXPECT_EQ(t.dis(0), QStringLiteral("5000"));
         EXPECT_EQ(t.form->Text_Average->text(), QStringLiteral("kept"));
       }},
      {"serial and network A/D codes and voltages",
       [](AiDisplayTest&) {},
       [](AiDisplayTest& t) {
         // A/D codes are shown first. The voltage replies then overwrite boxes 0 to 2 with float
         // text.
         t.reply(8, i32s({-7, 8}));
         EXPECT_EQ(t.status(), QStringLiteral("读A/D测量值成功"));
         EXPECT_EQ(t.dis(0), QStringLiteral("-7"));
         DistributeADMeas(t.operations(), datagram(i32s({0, 123456})));
         EXPECT_EQ(t.dis(1), QStringLiteral("123456"));
         QByteArray volts(64, '\0');
         putF32(volts, 0, 2.5f);
         // One third shows as "0.3333333", seven significant digits.
         putF32(volts, 4, 1.0f / 3.0f);
         t.reply(12, volts);
         EXPECT_EQ(t.status(), QStringLiteral("读电压测量值成功"));
         // Slot 2 is set only for the network copy, so box 2 shows the network decoder's value.
         putF32(volts, 8, -10.25f);
         DistributeVoltMeas(t.operations(), datagram(volts));
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.device.AdCodes[1], 123456);
         EXPECT_EQ(t.dis(0), QStringLiteral("2.5"));
         EXPECT_EQ(t.dis(1), QStringLiteral("0.3333333"));
         EXPECT_EQ(t.dis(2), QStringLiteral("-10.25"));
       }},
      {"serial engineering values: sensor byte 26 keeps the list, a voltage channel queues the mixed read",
       [](AiDisplayTest& t) {
         t.form->ChnlSensor[2]->setCurrentIndex(5);
         t.device.SysInfo.SensorTypes[2] = 5;
       },
       [](AiDisplayTest& t) {
         // Bytes 0 to 15 are the channels' sensor codes and signed 16-bit values follow from byte
         // 16. Here channel 0 is 13, channel 1 is 1, and channel 2 is 26, which keeps its list and
         // type at 5.
         QByteArray p(48, '\0');
         put8(p, 0, 13);
         put8(p, 1, 1);
         put8(p, 2, 26);
         put16(p, 16 + 4, static_cast<uint16_t>(-25));
         put16(p, 16, 1200);
         t.reply(18, p);
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.status(), QStringLiteral("读工程校准值成功"));
         EXPECT_EQ(t.form->ChnlSensor[0]->currentIndex(), 13);
         EXPECT_EQ(t.form->ChnlSensor[1]->currentIndex(), 1);
         EXPECT_EQ(t.device.SysInfo.SensorTypes[1], 1);
         EXPECT_EQ(t.form->ChnlSensor[2]->currentIndex(), 5);
         EXPECT_EQ(t.device.SysInfo.SensorTypes[2], 5);
         EXPECT_EQ(t.box(t.form->prjTxt, 0), QStringLiteral("1200"));
         EXPECT_EQ(t.box(t.form->prjTxt, 2), QStringLiteral("-25"));
         // The top of the stack becomes 89, the read whose reply is the mixed zero/full record.
         EXPECT_EQ(t.pagePort().commandAt(t.pagePort().commandStackTop()), 89);
       }},
      {"serial engineering values: thermocouples only queue nothing",
       [](AiDisplayTest&) {},
       [](AiDisplayTest& t) {
         QByteArray p(48, '\0');
         // Every channel carries code 4, so no read is queued and the stack stays empty.
         for (int i = 0; i < 16; ++i) put8(p, i, 4);
         t.reply(18, p);
       },
       [](AiDisplayTest& t) { EXPECT_EQ(t.pagePort().commandStackTop(), 0); }},
      {"network engineering values",
       [](AiDisplayTest&) {},
       [](AiDisplayTest& t) { DistriPrj(t.operations(), datagram(i16s({-1, 2, 3}))); },
       [](AiDisplayTest& t) { EXPECT_EQ(t.box(t.form->prjTxt, 0), QStringLiteral("-1")); }},
      {"internal values: serial 62, network 21, never beyond channel 12",
       [](AiDisplayTest& t) {
         // AiMaxIndex 15, yet only boxes 0 to 12 take internal values. The network call sends 13
         // values, and box 1's "old" is replaced by 7.
         t.device.AiMaxIndex = 15;
         t.form->txt_LeiCkeck[1]->setText(QStringLiteral("old"));
       },
       [](AiDisplayTest& t) {
         t.reply(62, i16s({-300, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}));
         EXPECT_EQ(t.status(), QStringLiteral("读取内部工程校准值成功"));
         EXPECT_EQ(t.box(t.form->txt_LeiCkeck, 12), QStringLiteral("12"));
         DistributeInternalCalibration(t.operations(), datagram(i16s({0, 7}, 13)));
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.box(t.form->txt_LeiCkeck, 0), QStringLiteral("0"));
         EXPECT_EQ(t.box(t.form->txt_LeiCkeck, 1), QStringLiteral("7"));
       }},
      {"serial alarm: bits 0x05 and 0x01 on 12 channels light 0, 2 and 8; channel 12 keeps its lamp",
       [](AiDisplayTest& t) {
         // AiMaxIndex 11 limits the lamps to channels 0 to 11; channel 12 keeps green and its
         // limit box stays empty.
         t.device.AiMaxIndex = 11;
         setBackColor(t.form->sapAI[1], kRed);
         setBackColor(t.form->sapAI[12], kGreen);
       },
       [](AiDisplayTest& t) {
         QByteArray p(66, '\0');
         // Two mask bytes: 0x05 sets channels 0 and 2, and bit 0 of the second byte is channel 8.
         put8(p, 0, 0x05);
         put8(p, 1, 0x01);
         for (int i = 0; i < 16; ++i) {
           // Upper and lower limits alternate from byte 2 on. Channel 11's upper limit is 1000 +
           // 11 = 1011, and channel 0's lower limit is -100.
           put16(p, 2 + 4 * i, static_cast<uint16_t>(1000 + i));
           put16(p, 4 + 4 * i, static_cast<uint16_t>(-100 - i));
         }
         t.reply(50, p);
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.status(), QStringLiteral("读取AI通道报警灯成功"));
         for (int i = 0; i <= 11; ++i)
           EXPECT_EQ(backColor(t.form->sapAI[i]), (i == 0 || i == 2 || i == 8) ? kRed : kWhite) << i;
         EXPECT_EQ(backColor(t.form->sapAI[12]), kGreen);
         EXPECT_EQ(t.box(t.form->txt_AIUp, 11), QStringLiteral("1011"));
         EXPECT_EQ(t.box(t.form->txt_AIDown, 0), QStringLiteral("-100"));
         EXPECT_EQ(t.box(t.form->txt_AIUp, 12), QString());
       }},
      {"network alarm: the lamps of channels 8..12 keep their colour",
       [](AiDisplayTest& t) {
         t.device.AiMaxIndex = 11;
         for (int i = 8; i <= 11; ++i) setBackColor(t.form->sapAI[i], kRed);
       },
       [](AiDisplayTest& t) {
         // The network record has one mask byte, covering channels 0 to 7, so lamps 8 to 11 keep
         // red. The limits sit at 1 + 4i and 3 + 4i.
         QByteArray d(1 + 4 * 12, '\0');
         put8(d, 0, 0x05);
         put16(d, 1 + 4 * 11, 77);
         put16(d, 3 + 4 * 11, static_cast<uint16_t>(-77));
         DistributeAIAlarm(t.operations(), datagram(d));
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(backColor(t.form->sapAI[0]), kRed);
         EXPECT_EQ(backColor(t.form->sapAI[1]), kWhite);
         for (int i = 8; i <= 11; ++i) EXPECT_EQ(backColor(t.form->sapAI[i]), kRed) << i;
         EXPECT_EQ(t.box(t.form->txt_AIUp, 11), QStringLiteral("77"));
         EXPECT_EQ(t.box(t.form->txt_AIDown, 11), QStringLiteral("-77"));
       }},
      {"serial I/O: DI 0x81 behind 8 outputs lights buttons 8 and 15; AQ, address and battery",
       [](AiDisplayTest& t) {
         // Eight outputs take buttons 0 to 7, so inputs start at button 8.
         t.device.DqMaxIndex = 7;
         t.device.DiMaxIndex = 7;
         t.device.AqMaxIndex = 1;
         t.form->cmdSetAO->setEnabled(false);
       },
       [](AiDisplayTest& t) {
         QByteArray p(62, '\0');
         // DI byte 0x81 sets inputs 0 and 7, which are buttons 8 and 15.
         put8(p, 0, 0x81);
         // Bit 2 of byte 6 sets output 2: button 2, DqStates[2] and DoStates[2].
         put8(p, 6, 0x04);
         // Analog outputs at bytes 12, 14 and 16 show as thousandths: -1500 is "-1.5" and 12345 is
         // "12.345". The third is stored but not shown, since AqMaxIndex is 1.
         put16(p, 12, static_cast<uint16_t>(-1500));
         put16(p, 14, 12345);
         put16(p, 16, 4000);
         // Byte 60 is the hardware address. Byte 61 shows in tenths, so 36 is "3.6".
         put8(p, 60, 9);
         put8(p, 61, 36);
         t.reply(13, p);
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.status(), QStringLiteral("读DI/DQ状态成功"));
         for (int k = 0; k <= 15; ++k)
           EXPECT_EQ(backColor(t.form->ComdIO[k]), (k == 2 || k == 8 || k == 15) ? kGreen : kGrey) << k;
         EXPECT_EQ(t.device.DiStates[7], 1);
         EXPECT_EQ(t.device.DqStates[2], 1);
         EXPECT_EQ(t.device.DoStates[2], 1);
         EXPECT_EQ(t.device.AqValues[0], -1500);
         EXPECT_EQ(t.device.AqValues[2], 4000);
         EXPECT_EQ(t.box(t.form->txtAQ, 0), QStringLiteral("-1.5"));
         EXPECT_EQ(t.box(t.form->txtAQ, 1), QStringLiteral("12.345"));
         EXPECT_EQ(t.box(t.form->txtAQ, 2), QString());
         EXPECT_TRUE(t.form->cmdSetAO->isEnabled());
         EXPECT_EQ(t.device.SysInfo.HardwareAddress, 9);
         EXPECT_EQ(t.form->txt_HardAddr->text(), QStringLiteral("9"));
         EXPECT_EQ(t.form->txtCellPressure->text(), QStringLiteral("3.6"));
       }},
      {"serial I/O on device type 0x2F: inputs 8..15 come from the third DI byte",
       [](AiDisplayTest& t) {
         t.device.SysInfo.DeviceTypeCode = 0x2F;
         t.device.DqMaxIndex = -1;
         t.device.DiMaxIndex = 15;
       },
       [](AiDisplayTest& t) {
         QByteArray p(62, '\0');
         // Type 0x2F reads input 0 from byte 0 and ignores byte 1. Bit 1 of byte 2 is input 9.
         put8(p, 0, 0x01);
         put8(p, 1, 0xFF);
         put8(p, 2, 0x02);
         t.reply(13, p);
       },
       [](AiDisplayTest& t) {
         for (int i = 0; i <= 15; ++i)
           EXPECT_EQ(backColor(t.form->ComdIO[i]), (i == 0 || i == 9) ? kGreen : kGrey) << i;
       }},
      {"network I/O: DI bits at p0, DQ bits at p1, inputs and outputs from 8 on kept; type 0x1D shows the battery",
       [](AiDisplayTest& t) {
         t.device.SysInfo.DeviceTypeCode = 0x1D;
         // Ten outputs take buttons 0 to 9, so input 7 is button 17.
         t.device.DqMaxIndex = 9;
         t.device.DiMaxIndex = 9;
         t.device.AqMaxIndex = 0;
         t.device.DqStates[8] = t.device.DiStates[8] = 1;
         setBackColor(t.form->ComdIO[8], kGreen);
         setBackColor(t.form->ComdIO[18], kGreen);
         t.form->ComdIO[1]->setEnabled(false);
       },
       [](AiDisplayTest& t) {
         QByteArray d(20, '\0');
         // One byte per side carries bits 0 to 7 only. Output 8 and input 8 (buttons 8 and 18)
         // keep their states and colours.
         put8(d, 0, 0x80);
         // Bit 1 is output 1, which lights button 1 and enables it again.
         put8(d, 1, 0x02);
         // The analog output shows as -1.5, but AqValues stays as it was.
         put16(d, 2, static_cast<uint16_t>(-1500));
         // Byte 18 is the address and byte 19 the battery in tenths, shown here for type 0x1D.
         put8(d, 18, 4);
         put8(d, 19, 36);
         DistributeDIDO(t.operations(), datagram(d));
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(backColor(t.form->ComdIO[1]), kGreen);
         EXPECT_TRUE(t.form->ComdIO[1]->isEnabled());
         EXPECT_EQ(backColor(t.form->ComdIO[0]), kGrey);
         EXPECT_EQ(backColor(t.form->ComdIO[17]), kGreen);  // input 7 behind 10 outputs
         EXPECT_EQ(backColor(t.form->ComdIO[10]), kGrey);
         EXPECT_EQ(backColor(t.form->ComdIO[8]), kGreen);  // output 8 kept
         EXPECT_EQ(backColor(t.form->ComdIO[18]), kGreen);  // input 8 kept
         EXPECT_EQ(t.device.DqStates[8], 1);
         EXPECT_EQ(t.device.DiStates[8], 1);
         EXPECT_EQ(t.device.DoStates[1], 1);
         EXPECT_EQ(t.box(t.form->txtAQ, 0), QStringLiteral("-1.5"));
         EXPECT_EQ(t.device.AqValues[0], 0);  // the network record leaves the table alone
         EXPECT_EQ(t.form->txt_HardAddr->text(), QStringLiteral("4"));
         EXPECT_EQ(t.form->txtCellPressure->text(), QStringLiteral("3.6"));
       }},
      {"network I/O on firmware 0x3237 of another type: the battery box is emptied",
       [](AiDisplayTest& t) {
         t.device.SysInfo.DeviceTypeCode = 0x20;
         t.device.SysInfo.FirmwareVersion = 0x3237;
         // The record is 19 bytes, the least DistributeDIDO reads. For type 0x20 with this
         // firmware the battery box is cleared.
         t.form->txtCellPressure->setText(QStringLiteral("3.6"));
       },
       [](AiDisplayTest& t) { DistributeDIDO(t.operations(), datagram(QByteArray(19, '\x24'))); },
       [](AiDisplayTest& t) { EXPECT_EQ(t.form->txtCellPressure->text(), QString()); }},
      {"sensor-type reply takes the codes of the set; the mixed record replaces all 16 channels",
       [](AiDisplayTest& t) {
         t.device.AiMaxIndex = 1;
         t.device.SysInfo.SensorTypes[2] = 9;
       },
       [](AiDisplayTest& t) {
         // Only the codes of channels 0 and 1 are taken, so channel 2 keeps 9.
         t.reply(5, QByteArray("\x01\x02\x03", 3) + QByteArray(13, '\0'));
         EXPECT_EQ(t.status(), QStringLiteral("设置传感器类型成功"));
         QByteArray p(260, '\0');
         // The mixed record holds 64 values (i - 10) in four groups of 16: voltage zero, voltage
         // full, current zero, current full. Channel 15 in each group is slot 15, 31, 47 and 63,
         // giving 5, 21, 37 and 53.
         for (int i = 0; i < 64; ++i) put32(p, 4 * i, static_cast<uint32_t>(i - 10));
         // The reference value follows the 64 values, at byte 256.
         put32(p, 256, 2500);
         t.reply(89, p);
       },
       [](AiDisplayTest& t) {
         EXPECT_EQ(t.device.SysInfo.SensorTypes[1], 2);
         EXPECT_EQ(t.device.SysInfo.SensorTypes[2], 9);
         EXPECT_EQ(t.status(), QStringLiteral("读取AI混合型零点满度值成功"));
         EXPECT_EQ(t.device.VoltageZero[0], -10);
         EXPECT_EQ(t.device.VoltageFull[15], 21);
         EXPECT_EQ(t.device.CurrentZero[15], 37);
         EXPECT_EQ(t.device.CurrentFull[15], 53);
         EXPECT_EQ(t.device.SysInfo.AiZeroFullReference, 2500);
       }},
  };
}

class AiReplies : public AiDisplayTest, public ::testing::WithParamInterface<ReplyCase> {};

}  // namespace

TEST_P(AiReplies, FillTheTablesAndTheWindow) {
  const ReplyCase& c = GetParam();
  c.arrange(*this);
  c.deliver(*this);
  c.check(*this);
}

// gtest test names must be alphanumeric, so each case is named by its index. PrintTo gives the
// readable name in a failure.
INSTANTIATE_TEST_SUITE_P(BothTransports, AiReplies, ::testing::ValuesIn(replyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

// With AiMaxIndex -1 the device has no AI channels.
TEST_F(AiDisplayTest, WithoutAiChannelsGuardedRepliesShowNothingAndTheReadsChangeNoChannel) {
  device.AiMaxIndex = -1;
  for (QLineEdit* b : form->ChnlDis) b->setText(QStringLiteral("kept"));
  // Each reply as long as the device sends it; each still ends its wait.
  const struct {
    uint8_t code;
    int length;
    const char* text;
  } replies[] = {
      {5, 23, ""},   {6, 71, ""},  {7, 71, ""},   {9, 39, ""},   {11, 14, ""},
      {12, 71, ""},  {17, 51, ""}, {50, 73, ""},  {51, 71, ""},  {60, 11, ""},
      {61, 39, ""},  {62, 39, ""}, {2, 71, "读入零点数据"}, {3, 71, "读入满度数据"},
      {18, 55, "读工程校准值成功"}, {8, 71, "读A/D测量值成功"},
  };
  for (const auto& r : replies) {
    SCOPED_TRACE(int(r.code));
    // Each reply follows a tick that sent a request and a wait armed for its code and length. Only
    // four codes set a status text.
    push({1});
    tick();
    awaitReply(r.code, static_cast<int16_t>(r.length));
    reply(r.code, QByteArray(r.length - 7, '\x11'));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(status(), QString::fromUtf8(r.text));
  }
  for (QLineEdit* b : form->ChnlDis) EXPECT_EQ(b->text(), QStringLiteral("kept"));
  EXPECT_EQ(device.ZeroPoints[0], 0);
  EXPECT_EQ(device.Temperatures[0], 0);
  // Four 0x11 bytes make 0x11111111; code 8 fills the table even with no channels.
  EXPECT_EQ(device.AdCodes[15], 0x11111111);  // code 8 fills the table whatever the device has
  EXPECT_EQ(device.SysInfo.SensorTypes[0], 0);
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // The network decoders do nothing at all.
  const QByteArray full = datagram(QByteArray(64, '\x11'));
  // The network decoders neither write anything nor log anything.
  for (auto decode : {DistributeZero, DistributeFull, DistriPrj, DistributeADMeas, DistributeTemMeas,
                      DistributeVoltMeas, DistributeAIAlarm, DistributeInternalCalibration})
    decode(operations(), full);
  for (QLineEdit* b : form->ChnlDis) EXPECT_EQ(b->text(), QStringLiteral("kept"));
  EXPECT_EQ(device.ZeroPoints[0], 0);
  EXPECT_EQ(logText(), QString());
}

TEST_F(AiDisplayTest, AShortDatagramIsLoggedByItsDecoderAndChangesNothing) {
  // Twelve AI channels, eight DI and DQ, four AQ: 12 × 4 = 48 bytes of 32-bit values, 12 × 2 = 24
  // of 16-bit values, 1 + 48 = 49 for the alarm, and 19 for the I/O record.
  device.AiMaxIndex = 11;
  device.DiMaxIndex = device.DqMaxIndex = 7;
  device.AqMaxIndex = 3;
  const struct {
    void (*decode)(OperationContext&, const QByteArray&);
    const char* procedure;
    int needed;  // data bytes the decoder reads on this device
  } decoders[] = {
      {DistributeZero, "DistributeZero(Form1)", 48},
      {DistributeFull, "DistributeFull(Form1)", 48},
      {DistriPrj, "DistriPrj(Form1)", 24},
      {DistributeADMeas, "DistributeADMeas(Form1)", 48},
      {DistributeTemMeas, "DistributeTemMeas(Form1)", 24},
      {DistributeVoltMeas, "DistributeVoltMeas(Form1)", 48},
      {DistributeAIAlarm, "DistributeAIAlarm(Form1)", 49},
      {DistributeInternalCalibration, "wsckR_W_DataArrival(Form1)", 24},
      {DistributeDIDO, "DistributeDIDO(Form1)", 19},
  };
  for (const auto& d : decoders) {
    SCOPED_TRACE(d.procedure);
    removeLogs();
    for (QLineEdit* b : aiBoxes()) b->setText(QStringLiteral("kept"));
    // Snapshots of the tables, compared after the short datagram.
    const AiTables aiBefore = device;
    const IoTables ioBefore = device;
    d.decode(operations(), datagram(QByteArray(d.needed - 1, '\x22')));
    // Each short datagram is logged once under its decoder's procedure name; the internal
    // calibration uses "wsckR_W_DataArrival(Form1)".
    EXPECT_EQ(logCount(QString::fromLatin1(d.procedure)), 1);
    for (QLineEdit* b : aiBoxes()) ASSERT_EQ(b->text(), QStringLiteral("kept")) << b->objectName().toStdString();
    EXPECT_EQ(device.ZeroPoints, aiBefore.ZeroPoints);
    EXPECT_EQ(device.Temperatures, aiBefore.Temperatures);
    EXPECT_EQ(device.DiStates, ioBefore.DiStates);
    // One byte more and it is whole.
    removeLogs();
    // At exactly the needed length nothing is logged.
    d.decode(operations(), datagram(QByteArray(d.needed, '\x22')));
    EXPECT_EQ(logText(), QString());
  }
}

}  // namespace qlnf::test

namespace qlnf::test {

TEST_F(AiDisplayTest, ARefusedCalibrationWriteTellsTheOperatorAndPutsTheFocusOnTheBox) {
  // The AI frame as a device with AI channels leaves it: its boxes take the focus.
  for (QWidget* w = form->prjTxt[0]; w; w = w->parentWidget()) w->setEnabled(true);
  // Boxes and every parent are enabled, because a disabled widget cannot take the focus checked
  // below.
  for (QLineEdit* b : form->prjTxt + form->txt_LeiCkeck) b->setEnabled(true);
  const struct {
    int16_t command;
    QList<QLineEdit*> boxes;
    int channel;
    const char* text;
    const char* message;
  } cases[] = {
      {61, form->txt_LeiCkeck, 2, "40000", "2号内部校准值超出范围!"},
      {61, form->txt_LeiCkeck, 5, "0x10", "5号内部校准值错误!"},
      {12, form->prjTxt, 3, "", "3号工程校准值错误!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Every box is reset to 0, so only the case's box holds a bad value.
    for (QLineEdit* b : form->prjTxt + form->txt_LeiCkeck) b->setText(QStringLiteral("0"));
    // The focus is moved away first, so the check below proves the write moved it to the box.
    form->Text2->setFocus();
    platform.fakeDialogs().transcript.clear();
    port->written.clear();
    c.boxes[c.channel]->setText(QString::fromUtf8(c.text));
    push({c.command});
    tick();
    ASSERT_EQ(platform.fakeDialogs().texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(form->focusWidget(), c.boxes[c.channel]);
    EXPECT_TRUE(port->written.isEmpty());
    // The step ends by its time-out before the next case starts.
    timeOut();
  }
  // Corrected, the same write goes out.
  form->txt_LeiCkeck[5]->setText(QStringLiteral("-2"));
  // Channel 5's -2 goes out as FE FF: low byte first, after three leading bytes and 2 × 5 = 10
  // bytes of earlier channels.
  push({61});
  tick();
  ASSERT_EQ(port->written.size(), 1);
  EXPECT_EQ(port->written[0].mid(3 + 10, 2), QByteArray("\xFE\xFF", 2));
}

}  // namespace qlnf::test

namespace qlnf::test {

TEST_F(AiDisplayTest, AnIoStateIndexBeyondItsTableShowsWhatCameBeforeAndLeavesTheStepToItsTimeOut) {
  // On a device of type 0x2F input i from 8 on shows DiStates(i + 8): input 40 would need entry 48.
  device.SysInfo.DeviceTypeCode = 0x2F;
  // No outputs, so input i is button i.
  device.DqMaxIndex = -1;
  device.DiMaxIndex = 47;
  device.AqMaxIndex = 0;
  form->txt_HardAddr->setText(QStringLiteral("kept"));
  push({1});
  tick();
  // 62 payload bytes plus 7 make 69.
  awaitReply(13, 69);
  QByteArray p(62, '\0');
  // Bit 7 of byte 5 is entry 5 × 8 + 7 = 47, which input 39 shows.
  put8(p, 5, 0x80);  // DiStates(47): input 39
  put8(p, 60, 7);
  reply(13, p);
  EXPECT_EQ(backColor(form->ComdIO[39]), kGreen);
  EXPECT_EQ(backColor(form->ComdIO[38]), kGrey);
  // Reaching input 40 logs once under the serial handler. The reply then stops: the wait stays
  // armed, the address box keeps "kept", and the status shows the IO read text.
  EXPECT_EQ(logCount(QStringLiteral("comm1_OnComm(Form1)")), 1);
  EXPECT_TRUE(waiting());
  EXPECT_EQ(form->txt_HardAddr->text(), QStringLiteral("kept"));
  EXPECT_EQ(status(), QStringLiteral("读入IO数值成功"));
}

}  // namespace qlnf::test

namespace qlnf::test {

namespace {

IoStateDisplay ioState(bool input0) {
  IoStateDisplay io;
  // Eight outputs with k % 3 == 0 on (0, 3 and 6), then input button 8 as given.
  for (int k = 0; k < 8; ++k) io.ComdIO.push_back({k, k % 3 == 0, true});
  io.ComdIO.push_back({8, input0});
  io.txtAQ = {QStringLiteral("5"), QStringLiteral("12")};
  io.txt_HardAddr = QStringLiteral("1");
  io.txtCellPressure = QStringLiteral("3.6");
  return io;
}

}  // namespace

// The poll repeats the same state every tick: a control whose colour or
// text did not change keeps its palette and its text as they were (the
// operator's cursor in a box stays put); a change is shown at once.
TEST_F(AiDisplayTest, ARepeatedIoStateLeavesUnchangedControlsAlone) {
  const WindowPort& window = operations().window();
  window.show(ioState(false));
  // The palette cache keys tell whether a palette was replaced, not just whether the colour is the
  // same.
  const qint64 output0 = form->ComdIO[0]->palette().cacheKey();
  const qint64 input0 = form->ComdIO[8]->palette().cacheKey();
  // QLineEdit::setText puts the cursor at the end, so a cursor still at 0 shows that the text was
  // not set again.
  form->txtAQ[1]->setCursorPosition(0);
  form->txt_HardAddr->setCursorPosition(0);

  window.show(ioState(false));
  EXPECT_EQ(form->ComdIO[0]->palette().cacheKey(), output0);
  EXPECT_EQ(form->ComdIO[8]->palette().cacheKey(), input0);
  EXPECT_EQ(form->txtAQ[1]->cursorPosition(), 0);
  EXPECT_EQ(form->txt_HardAddr->cursorPosition(), 0);

  window.show(ioState(true));
  EXPECT_EQ(backColor(form->ComdIO[8]), kGreen);
  EXPECT_EQ(backColor(form->ComdIO[0]), kGreen);
  // Input 8 changed, yet output 0's palette is not replaced.
  EXPECT_EQ(form->ComdIO[0]->palette().cacheKey(), output0);
  IoStateDisplay other = ioState(true);
  other.txtAQ[1] = QStringLiteral("7.5");
  window.show(other);
  EXPECT_EQ(form->txtAQ[1]->text(), QStringLiteral("7.5"));
}

// Memory stays flat while the poll goes on: 10^5 replies through the
// window's handlers, the event loop running after each, an input changing
// now and then.
TEST_F(AiDisplayTest, TenToTheFiveIoRepliesGrowTheHeapByLessThanOneMegabyte) {
  // The window is shown, so processEvents has painting to do.
  form->show();
  const WindowPort& window = operations().window();
  const auto showReply = [&](long n) {
    // The phase flips every 10000 replies, changing input 8 and the channel texts 2500 and 2501.
    const bool phase = (n / 10000) % 2 == 1;
    if (n % 2 == 0) {
      window.show(ioState(phase));
    } else {
      AiLiveValues live;
      for (size_t i = 0; i < 8; ++i) live.ChnlDis[i] = QString::number(2500 + phase);
      window.show(live);
    }
    QApplication::processEvents();
  };
  // 2000 warm-up replies run before the first measurement.
  for (long n = 0; n < 2000; ++n) showReply(n);
  // malloc_trim gives free heap back before each measurement, so only memory still held is
  // compared.
  malloc_trim(0);
  const long long before = heapInUse(MappedBlocks::Left);
  for (long n = 0; n < 100000; ++n) showReply(n);
  malloc_trim(0);
  const double growth = static_cast<double>(heapInUse(MappedBlocks::Left) - before);
  // The heap must grow by less than 1 MiB over the 10^5 replies.
  EXPECT_LT(growth, 1024.0 * 1024.0);
}

}  // namespace qlnf::test

// Writing the system parameters: the window gathered into SysInfo
// (ChangeParameter), the records the write commands send, and the replies
// of the system group that end them.
#include <QComboBox>
#include <QDateEdit>

#include "commands/system_operations.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/operation_context.h"
#include "link/serial_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"
#include "support/operator_input.h"

namespace qlnf::test {
namespace {

// Reply payload of a three-port device with AI (NYT1800, device type 53,
// model id 161), with values at the edges of their fields.
QByteArray nyt1800Record() {
  QByteArray p(104, '\0');
  put32(p, 0, 2345);  // a four-digit series: the serial number the window can write back
  putBytes(p, 4, hex("0A 00 00 07"));
  put8(p, 8, 200);
  put16(p, 16, 0x11D3);  // Mark, ModbusRTU, 2 stop bits, 9600
  put16(p, 18, 0x1DC6);  // Mark, IO, 57600
  put8(p, 20, 0x17);
  put16(p, 21, 3000);    // 300 s debounce: more than one byte of tenths
  put16(p, 23, 1);
  put8(p, 25, 0xC5);     // compensation on, the device's own bit 0 set
  put16(p, 26, 0xFFFF);
  put16(p, 28, 40000);
  put8(p, 30, 53);
  put16(p, 43, 2023);
  putBytes(p, 45, hex("04 0F 0A 14 1E"));
  put8(p, 50, 1);
  put8(p, 51, 0);
  put8(p, 52, 0x25);
  put16(p, 53, 60000);
  put16(p, 55, 0x8001);
  put8(p, 57, 250);
  put16(p, 58, 0xFFFF);
  put16(p, 60, 40000);
  put8(p, 62, 200);
  put8(p, 63, 13);
  put8(p, 66, 1);
  put16(p, 67, 0x0D25);  // port 3: IO, 7 data bits, 38400
  put8(p, 69, 1);
  put8(p, 70, 9);
  put16(p, 71, 0x8000);
  put16(p, 73, 65535);
  put8(p, 75, 30);
  put8(p, 82, 0x03);
  put8(p, 85, 4);
  put16(p, 86, 40000);
  put16(p, 88, 2);
  return p;
}

// The SerialSystemParameterRecord that carries a read record back unchanged.
QByteArray recordFromRead(const QByteArray& p) {
  QByteArray r(60, '\0');
  auto copy = [&](int to, int from, int n) { putBytes(r, to, p.mid(from, n)); };
  copy(0, 0, 9);    // serial number, IP, module address
  copy(9, 16, 4);   // ports 1 and 2
  copy(13, 20, 6);  // A/D, debounce, IO protection, cold junction
  copy(19, 43, 7);  // production time
  copy(26, 50, 3);  // master/slave 1 and 2, enables 0..7
  copy(29, 82, 1);  // enables 8..15
  copy(31, 53, 9);  // UDP port, CPU type, port 1 counters
  copy(40, 26, 4);  // scan control and interval
  copy(44, 62, 2);  // packet intervals 1 and 2
  copy(46, 85, 5);  // port 2 counters
  copy(51, 67, 3);  // port 3 word, master/slave
  copy(54, 75, 1);  // port 3 packet interval
  copy(55, 70, 5);  // port 3 counters
  return r;
}

class ParameterWriteTest : public SerialWindowTest {
 public:
  void readSysInfo(const QByteArray& payload) {
    push({1});
    tick();
    reply(1, payload);
    ASSERT_EQ(status(), QStringLiteral("取系统信息成功"));
  }
  // Command 4 run by the sequencer; the frame it sent, if any.
  QByteArray write4() {
    port->written.clear();
    push({4});
    tick();
    return lastWritten();
  }
};

}  // namespace

TEST_F(ParameterWriteTest, ReadShownGatheredAndWrittenBackIsTheSameRecord) {
  const QByteArray read = nyt1800Record();
  readSysInfo(read);
  ASSERT_EQ(device.SysInfo.SerialPortCount, 3);
  ASSERT_TRUE(form->ChangeParameter());
  const QByteArray frame = write4();
  ASSERT_EQ(frame.size(), 67);
  EXPECT_EQ(frame.mid(3, 60).toHex(' '), recordFromRead(read).toHex(' '));
  EXPECT_EQ(frame, serialFrame(4, recordFromRead(read)));
  EXPECT_EQ(port->receiveThreshold(), 67);
  EXPECT_TRUE(waiting());
}

TEST_F(ParameterWriteTest, OperatorsChangesGoToTheDevice) {
  readSysInfo(nyt1800Record());
  Form1& f = *form;
  f.txtModuleAddr->setText(QStringLiteral("17"));
  f.txtDIPrevent->setText(QStringLiteral("2.5"));
  f.Combo9[1]->setCurrentIndex(12);   // port 2: 3.75M bps, the Mark parity kept
  f.Combo6[2]->setCurrentIndex(2);    // port 3: even parity
  f.ComboMS[2]->setCurrentIndex(-1);  // no choice: slave
  f.txt_RSDataTime[2]->setText(QStringLiteral("255"));
  f.txtSubcommIntv[1]->setText(QStringLiteral("65535"));
  ASSERT_TRUE(f.ChangeParameter());
  EXPECT_EQ(f.ComboMS[2]->currentText(), QStringLiteral("从"));
  const QByteArray frame = write4();
  ASSERT_EQ(frame.size(), 67);
  const QByteArray r = frame.mid(3, 60);
  EXPECT_EQ(u8(r, 8), 17);
  EXPECT_EQ(u16(r, 14), 25);
  EXPECT_EQ(u16(r, 11), 0x1DCC);
  EXPECT_EQ(u16(r, 51), 0x0DA5);
  EXPECT_EQ(u8(r, 53), 0);
  EXPECT_EQ(u8(r, 54), 255);
  EXPECT_EQ(u16(r, 47), 65535);
}

TEST_F(ParameterWriteTest, ValueThatDoesNotFitItsFieldIsRefusedNamingItAndNothingChanges) {
  struct Case {
    const char* field;  // named in the message
    std::function<void(Form1&)> edit;
  };
  const Case cases[] = {
      {"模块地址", [](Form1& f) { f.txtModuleAddr->setText(QStringLiteral("300")); }},
      {"模块地址", [](Form1& f) { f.txtModuleAddr->setText(QStringLiteral("-1")); }},
      {"序列号", [](Form1& f) { type(f.txtSeries, QStringLiteral("70000")); }},
      {"IP地址第3段", [](Form1& f) { f.txtIp[2]->setText(QStringLiteral("256")); }},
      {"DI防抖时间", [](Form1& f) { f.txtDIPrevent->setText(QStringLiteral("abc")); }},
      {"DI防抖时间", [](Form1& f) { f.txtDIPrevent->setText(QStringLiteral("6553.6")); }},
      {"串口3数据包间隔", [](Form1& f) { f.txt_RSDataTime[2]->setText(QStringLiteral("300")); }},
      {"串口2错误数", [](Form1& f) { f.txtSubErr[1]->clear(); }},
      {"串口3等待时间", [](Form1& f) { f.txtSubWaitTime[2]->setText(QStringLiteral("65536")); }},
  };
  readSysInfo(nyt1800Record());
  const DeviceSystemInfo before = device.SysInfo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    readSysInfo(nyt1800Record());
    platform.fakeDialogs().transcript.clear();
    form->ComboMS[1]->setCurrentIndex(-1);
    c.edit(*form);
    EXPECT_FALSE(form->ChangeParameter());
    const auto& shown = platform.fakeDialogs().transcript;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.field))) << qPrintable(shown[0].text);
    EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(device.SysInfo.ModuleAddress, before.ModuleAddress);
    EXPECT_EQ(device.SysInfo.DiDebounce, before.DiDebounce);
    EXPECT_EQ(device.SysInfo.PacketInterval, before.PacketInterval);
    EXPECT_EQ(form->ComboMS[1]->currentIndex(), -1);  // not even the list was touched
  }
}

TEST_F(ParameterWriteTest, RecordThatCannotBeBuiltIsNotSentAndTheStepEndsByItsTimeOut) {
  readSysInfo(nyt1800Record());
  form->txtSubWaitTime[2]->setText(QStringLiteral("x"));  // edited after the gathering
  EXPECT_TRUE(write4().isEmpty());
  EXPECT_TRUE(logText().contains(QStringLiteral("SetSysInfo(Form1)")));
  EXPECT_EQ(status(), QStringLiteral("置系统信息"));
  // The sender got nothing of the record: nothing went on the line.
  EXPECT_TRUE(port->written.isEmpty());
  ASSERT_TRUE(waiting());
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
}

TEST_F(ParameterWriteTest, NetworkBlocksAreStoredOnlyWhenComplete) {
  readSysInfo(nyt1800Record());
  Form1& f = *form;
  const char* mac[] = {"00", "1a", "FF", "0", "7", "c3"};
  for (int k = 0; k < 6; ++k) f.txt_MAC[k]->setText(QString::fromLatin1(mac[k]));
  for (QLineEdit* box : f.prjTxt) box->setText(QStringLiteral("100"));
  for (QComboBox* types : f.ComboType2) {
    types->addItems({QStringLiteral("电压输出"), QStringLiteral("电流输出")});
    types->setCurrentIndex(1);
  }

  std::optional<QByteArray> block = StoreSysInfo(operations());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 84);
  block = StoreSysInfoFix(operations());
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 232);
  EXPECT_EQ(block->mid(54, 6), hex("00 1A FF 00 07 C3"));

  // A MAC box that is no hexadecimal number: the box is pointed out, nothing stored.
  f.txt_MAC[2]->setText(QStringLiteral("1G"));
  platform.fakeDialogs().transcript.clear();
  EXPECT_FALSE(StoreSysInfoFix(operations()));
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{QStringLiteral("2号地址书写错误")});
  EXPECT_EQ(f.txt_MAC[2]->selectedText(), QStringLiteral("1G"));

  // A port-2 box that no longer converts: no message, a log line, nothing stored.
  f.txt_MAC[2]->setText(QStringLiteral("FF"));
  f.txtSubErr[1]->setText(QStringLiteral("256"));
  EXPECT_FALSE(StoreSysInfo(operations()));
  EXPECT_TRUE(logText().contains(QStringLiteral("StoreSysInfo(Form1)")));
}

TEST_F(ParameterWriteTest, SystemGroupRepliesReportAndEndTheirStep) {
  struct Case {
    int16_t command;
    uint8_t code;
    int length;
    const char* text;
  };
  const Case cases[] = {
      {4, 4, 67, "设置配置信息成功"},
      {55, 55, 7, "保存系统参数成功"},
      {56, 56, 7, "恢复系统参数成功"},
  };
  readSysInfo(nyt1800Record());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    push({c.command});
    tick();
    ASSERT_TRUE(waiting());
    timer1().setInterval(10);  // as an upgrade step leaves it
    replyOfLength(c.code, c.length);
    EXPECT_EQ(status(), QString::fromUtf8(c.text));
    EXPECT_FALSE(timer2().isEnabled());
    EXPECT_TRUE(timer1().isEnabled());
    if (c.code == 4) {
      EXPECT_EQ(timer1().interval(), operations().pollInterval());
    }
  }
  // The model code does not wait; its reply shows nothing.
  device.ModelCode = 0x0503;
  push({100});
  tick();
  EXPECT_TRUE(timer1().isEnabled());
  form->Text2->clear();
  replyOfLength(100, 9);
  EXPECT_EQ(status(), QString());
  EXPECT_TRUE(timer1().isEnabled());
}

}  // namespace qlnf::test

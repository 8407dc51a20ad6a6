// The operator's writes clicked while the read that feeds them is still on
// the serial line: the read's reply, whenever it comes, carries the device's
// values from before the click. It ends the wait it ends and changes
// nothing, so the write sends what the operator set and the window keeps it.
// On the fake port, the device answering from a simulated model.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <algorithm>
#include <functional>
#include <optional>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/pc_clock.h"
#include "e2e/panels/feeding_coverage.h"
#include "e2e/panels/panel_fixture.h"
#include "e2e/sim_window_fixture.h"
#include "link/device_link.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/main_window.h"
#include "panels/aq_output_panel.h"
#include "panels/device_test_panel.h"
#include "panels/io_test_panel.h"
#include "panels/mac_gateway_panel.h"
#include "sim/device_model.h"
#include "sim/sim_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

QString voidedReadLine(int code) {
  return QStringLiteral("写入操作员的值前发出的读请求（功能码%1）的应答已作废").arg(code);
}

constexpr int16_t kSaveZeroFullKey = 113, kZeroModeKey = 119;

class WritesInFlightTest : public PanelTest {
 public:
  // The NYT1800 the window was told of, as the device keeps it.
  sim::DeviceModel device = readyDevice();

  void SetUp() override {
    PanelTest::SetUp();
    readyToWrite();
    // The clock read of the start-up: "设置" waits for the device's clock.
    push({18});
    ASSERT_TRUE(runStack(device));
    removeLogs();
  }
  void TearDown() override {
    setPcClock({});
    PanelTest::TearDown();
  }

  // Sends `read` and leaves it on the line; the request sent.
  QByteArray readOnTheLine(int16_t read) {
    push({read});
    tick();
    EXPECT_TRUE(waiting());
    return lastWritten();
  }
  void answer(const QByteArray& request) { PanelTest::answer(device, request); }
  MainWindow& root() { return form.root(); }
  // The function codes of the frames sent from frame `from` on.
  QList<int> codesSentFrom(qsizetype from) const {
    QList<int> codes;
    for (qsizetype i = from; i < port->written.size(); ++i) codes << static_cast<uint8_t>(port->written[i][2]);
    return codes;
  }
  // The link's clock (ms), which dates a time-out.
  qint64 nowMs = 1000;
};

// A write, the read that feeds it, what the operator changes and how the
// write is started, and what the device and the window then hold.
struct WriteCase {
  const char* name;
  // The pair the row covers: the serial write the click queues and the
  // feeding read on the line (both by number).
  int16_t write;
  int16_t read;
  std::function<void(WritesInFlightTest&)> edit;
  std::function<void(WritesInFlightTest&)> click;
  std::function<bool(Form1&)> shown;
  std::function<bool(const sim::DeviceModel&)> written;
  // The read's reply comes only after its time-out, once the click is in.
  bool afterTimeOut = false;
  // The question the click asks (answered Yes), if any.
  const char16_t* asked = nullptr;
  // What the window shows from the click until the write's reply, where the
  // write's own reply changes it (a toggle); none: `shown`.
  std::function<bool(Form1&)> shownUntilWritten = nullptr;
};

QStringList askedBy(const WriteCase& c) { return c.asked ? QStringList{QString::fromUtf16(c.asked)} : QStringList{}; }

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

const QDate kOperatorDate(2031, 3, 4);  // a Tuesday
const QTime kOperatorTime(8, 9, 10);

void typeOperatorMac(WritesInFlightTest& t) {
  t.form->ophandornot[0]->setChecked(true);
  const char* mac[] = {"02", "A0", "B1", "C2", "D3", "E4"};
  for (int k = 0; k < 6; ++k) t.form->txt_MAC[k]->setText(QString::fromLatin1(mac[k]));
}
bool operatorMacShown(Form1& f) {
  const char* mac[] = {"02", "A0", "B1", "C2", "D3", "E4"};
  for (int k = 0; k < 6; ++k)
    if (f.txt_MAC[k]->text() != QString::fromLatin1(mac[k])) return false;
  return true;
}

constexpr int16_t kFullModeKey = 120;

// F8 (zero) or F9 (full scale), and that column's boxes typed: channel 1's
// is the operator's point.
void typePoints(WritesInFlightTest& t, bool zero) {
  t.form->Form_KeyUp(zero ? kZeroModeKey : kFullModeKey, 0);
  const int column = zero ? 16 : 32;
  for (int i = 0; i < 16; ++i) t.form->ChnlDis[column + i]->setText(QString::number((zero ? 1200 : 61000) + 10 * i));
  t.form->ChnlDis[column + 1]->setText(zero ? QStringLiteral("4321") : QStringLiteral("64321"));
}
void saveThePoints(WritesInFlightTest& t) { t.form->Form_KeyUp(kSaveZeroFullKey, 0); }
bool zeroPointShown(Form1& f) { return f.ChnlDis[16 + 1]->text() == QStringLiteral("4321"); }
bool fullPointShown(Form1& f) { return f.ChnlDis[32 + 1]->text() == QStringLiteral("64321"); }
bool zeroPointWritten(const sim::DeviceModel& m) { return m.channels.zeroPoints[1] == 4321; }
bool fullPointWritten(const sim::DeviceModel& m) { return m.channels.fullPoints[1] == 64321; }

// Channel 1 is a voltage input as the window has it and a current input in
// the device: the engineering reply selects "I" in its list, and a list's
// change fills the channel's point boxes from the window's current tables.
void channelOneACurrentInputInTheDevice(WritesInFlightTest& t) {
  t.device.sysInfo.sensorTypes[1] = 2;
  t.form->device().SysInfo.SensorTypes[1] = 1;
  t.form->ChnlSensor[1]->setCurrentIndex(1);
}

const WriteCase kWritesFedByReads[] = {
    {"ClockSet",
     19,
     18,
     [](WritesInFlightTest& t) {
       t.form->clkDate->setDate(kOperatorDate);
       t.form->clkTime->setTime(kOperatorTime);
       t.form->Combo_WeekDay->setCurrentIndex(1);
     },
     [](WritesInFlightTest& t) { t.form->cmdWrclock->click(); },
     [](Form1& f) { return f.clkDate->date() == kOperatorDate && f.clkTime->time() == kOperatorTime; },
     [](const sim::DeviceModel& m) {
       return m.clock.year == 2031 && m.clock.month == 3 && m.clock.day == 4 && m.clock.hour == 8 &&
              m.clock.minute == 9 && m.clock.second == 10 && m.clock.weekday == 2;
     }},
    {"ClockFromThePc",
     19,
     18,
     [](WritesInFlightTest&) { setPcClock([] { return QDateTime(kOperatorDate, kOperatorTime); }); },
     [](WritesInFlightTest& t) { t.form->cmdNowclock->click(); },
     [](Form1& f) { return f.clkDate->date() == kOperatorDate && f.clkTime->time() == kOperatorTime; },
     [](const sim::DeviceModel& m) { return m.clock.year == 2031 && m.clock.day == 4 && m.clock.minute == 9; }},
    {"Mac", 36, 37, typeOperatorMac, [](WritesInFlightTest& t) { t.form->bt_MAC->click(); }, operatorMacShown,
     [](const sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}; }},
    {"MacAfterTheReadTimedOut", 36, 37, typeOperatorMac, [](WritesInFlightTest& t) { t.form->bt_MAC->click(); }, operatorMacShown,
     [](const sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}; },
     true},
    {"Gateway",
     76,
     75,
     [](WritesInFlightTest& t) {
       const int gate[] = {10, 1, 2, 254}, mask[] = {255, 255, 0, 0};
       for (int k = 0; k < 4; ++k) {
         t.form->txtGate[k]->setText(QString::number(gate[k]));
         t.form->txtSubNet[k]->setText(QString::number(mask[k]));
       }
     },
     [](WritesInFlightTest& t) { t.form->bt_NetGate->click(); },
     [](Form1& f) { return f.txtGate[3]->text() == QStringLiteral("254") && f.txtSubNet[1]->text() == QStringLiteral("255"); },
     [](const sim::DeviceModel& m) { return m.gateway == std::array<uint8_t, 8>{10, 1, 2, 254, 255, 255, 0, 0}; }},
    {"AlarmLimits",
     51,
     50,
     [](WritesInFlightTest& t) { t.form->txt_AIUp[2]->setText(QStringLiteral("750")); },
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().cmd_WriteAIWarning_Click(); },
     [](Form1& f) { return f.txt_AIUp[2]->text() == QStringLiteral("750"); },
     [](const sim::DeviceModel& m) { return m.channels.alarmHigh[2] == 750; }},
    {"SensorType",
     5,
     9,
     [](WritesInFlightTest& t) {
       t.form->opSingle->setChecked(true);
       t.form->ChnlSensor[1]->setCurrentIndex(5);
     },
     [](WritesInFlightTest& t) { t.form->Command3->click(); },
     [](Form1& f) { return f.ChnlSensor[1]->currentIndex() == 5; },
     [](const sim::DeviceModel& m) { return m.sysInfo.sensorTypes[1] == 5; }},
    {"EngineeringCalibration",
     12,
     9,
     [](WritesInFlightTest& t) { t.form->prjTxt[1]->setText(QStringLiteral("321")); },
     [](WritesInFlightTest& t) { t.form->cmdWriteprj->click(); },
     [](Form1& f) { return f.prjTxt[1]->text() == QStringLiteral("321"); },
     [](const sim::DeviceModel& m) { return m.channels.engineering[1] == 321; }},
    // F8, the channel's zero box typed, F2 and "是" (the fake's first answer).
    {"ZeroPoint",
     6,
     2,
     [](WritesInFlightTest& t) {
       t.form->Form_KeyUp(kZeroModeKey, 0);
       for (int i = 0; i < 16; ++i) t.form->ChnlDis[16 + i]->setText(QString::number(1200 + 10 * i));
       t.form->ChnlDis[16 + 1]->setText(QStringLiteral("4321"));
     },
     [](WritesInFlightTest& t) { t.form->Form_KeyUp(kSaveZeroFullKey, 0); },
     [](Form1& f) { return f.ChnlDis[16 + 1]->text() == QStringLiteral("4321"); },
     [](const sim::DeviceModel& m) { return m.channels.zeroPoints[1] == 4321; },
     false,
     u"确实要保存零点？"},
    {"IoProtection",
     60,
     1,
     [](WritesInFlightTest&) {},
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().Cmd_Wtite_Temprature_Click(); },
     [](Form1& f) { return f.device().IoProtection == 1; },
     [](const sim::DeviceModel& m) {
       return m.testRequests.ioProtection == std::vector<int>{1} && m.sysInfo.ioProtection == 1;
     }},
    {"Profibus",
     80,
     79,
     [](WritesInFlightTest& t) { t.form->ckProfibus->setChecked(true); },
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().ckProfibus_MouseUp(); },
     [](Form1& f) { return f.ckProfibus->isChecked(); },
     [](const sim::DeviceModel& m) { return m.channels.profibus == 1; }},
    // A second lamp, its first already on in the device.
    {"Lamp",
     24,
     23,
     [](WritesInFlightTest& t) {
       t.device.channels.lamps[0] = 1;
       t.form->device().LampStates[0] = 1;
     },
     [](WritesInFlightTest& t) { t.root().ioTestPanel().LightState_Click(3); },
     [](Form1& f) { return f.device().LampStates[0] == 1 && f.device().LampStates[3] == 1; },
     [](const sim::DeviceModel& m) { return m.channels.lamps[0] == 1 && m.channels.lamps[3] == 1; }},
    // AQ 1 as a switching output, off in the device.
    {"AqAsDq",
     41,
     42,
     [](WritesInFlightTest& t) {
       t.device.channels.aqTypes[1] = 2;
       t.device.channels.aqDqBits = 0;
       t.form->ComboType2[1]->setCurrentIndex(2);
       t.form->cmdDQ3[1]->setEnabled(true);
     },
     [](WritesInFlightTest& t) { t.root().aqOutputPanel().cmdDQ3_Click(1); },
     [](Form1& f) { return f.device().AqDqStates[1] == 1; },
     [](const sim::DeviceModel& m) { return m.channels.aqDqBits == 0x02; }},
    // The type read brings the calibration boxes.
    {"AqCalibration",
     10,
     39,
     [](WritesInFlightTest& t) { t.form->txt_AQjust[1]->setText(QStringLiteral("-77")); },
     [](WritesInFlightTest& t) { t.root().aqOutputPanel().bt_AQAdjust_Click(); },
     [](Form1& f) { return f.txt_AQjust[1]->text() == QStringLiteral("-77"); },
     [](const sim::DeviceModel& m) { return m.sysInfo.aqCalibration[1] == -77; }},
    // "输出零点": the device puts out what the zero boxes hold.
    {"AqZeroOutput",
     34,
     35,
     [](WritesInFlightTest& t) {
       t.form->txt_AQV[0]->setText(QStringLiteral("2.5"));
       t.form->txt_AQM[1]->setText(QStringLiteral("6.25"));
     },
     [](WritesInFlightTest& t) { t.root().aqOutputPanel().bt_WriteOrOut_Click(0); },
     [](Form1& f) { return f.txt_AQV[0]->text() == QStringLiteral("2.5") && f.txt_AQM[1]->text() == QStringLiteral("6.25"); },
     [](const sim::DeviceModel& m) { return m.channels.aqValues[0] == 2500 && m.channels.aqValues[1] == 6250; }},
    {"InternalCalibration",
     61,
     62,
     [](WritesInFlightTest& t) {
       for (QLineEdit* box : t.form->txt_LeiCkeck) box->setText(QStringLiteral("0"));
       t.form->txt_LeiCkeck[4]->setText(QStringLiteral("104"));
     },
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().Cmd_LeiCheck_Click(); },
     [](Form1& f) { return f.txt_LeiCkeck[4]->text() == QStringLiteral("104"); },
     [](const sim::DeviceModel& m) { return m.channels.internal[4] == 104; }},
    // F9, the channel's full-scale box typed, F2 and "是".
    {.name = "FullPoint",
     .write = 7,
     .read = 3,
     .edit = [](WritesInFlightTest& t) { typePoints(t, false); },
     .click = saveThePoints,
     .shown = fullPointShown,
     .written = fullPointWritten,
     .asked = u"确实要保存满度？"},
    {.name = "ZeroPointWhileTheSensorTypesAreRead",
     .write = 6,
     .read = 9,
     .edit =
         [](WritesInFlightTest& t) {
           channelOneACurrentInputInTheDevice(t);
           typePoints(t, true);
         },
     .click = saveThePoints,
     .shown = zeroPointShown,
     .written = zeroPointWritten,
     .asked = u"确实要保存零点？"},
    {.name = "FullPointWhileTheSensorTypesAreRead",
     .write = 7,
     .read = 9,
     .edit =
         [](WritesInFlightTest& t) {
           channelOneACurrentInputInTheDevice(t);
           typePoints(t, false);
         },
     .click = saveThePoints,
     .shown = fullPointShown,
     .written = fullPointWritten,
     .asked = u"确实要保存满度？"},
    // Only a value typed after the click is lost so: the operator corrects
    // channel 1's point while the write waits, its list left on another
    // kind than the stored one; the record selects the stored kind again,
    // and the list's change fills the box from the table the save filed.
    {.name = "ZeroPointCorrectedWhileTheWriteWaits",
     .write = 6,
     .read = 1,
     .edit =
         [](WritesInFlightTest& t) {
           t.form->device().SysInfo.SensorTypes[1] = 1;
           t.form->ChnlSensor[1]->setCurrentIndex(0);
           typePoints(t, true);
           t.form->ChnlDis[16 + 1]->setText(QStringLiteral("1500"));
         },
     .click =
         [](WritesInFlightTest& t) {
           saveThePoints(t);
           t.form->ChnlDis[16 + 1]->setText(QStringLiteral("4321"));
         },
     .shown = zeroPointShown,
     .written = zeroPointWritten,
     .asked = u"确实要保存零点？"},
    {.name = "FullPointCorrectedWhileTheWriteWaits",
     .write = 7,
     .read = 1,
     .edit =
         [](WritesInFlightTest& t) {
           t.form->device().SysInfo.SensorTypes[1] = 1;
           t.form->ChnlSensor[1]->setCurrentIndex(0);
           typePoints(t, false);
           t.form->ChnlDis[32 + 1]->setText(QStringLiteral("60500"));
         },
     .click =
         [](WritesInFlightTest& t) {
           saveThePoints(t);
           t.form->ChnlDis[32 + 1]->setText(QStringLiteral("64321"));
         },
     .shown = fullPointShown,
     .written = fullPointWritten,
     .asked = u"确实要保存满度？"},
    // The device stopped since the window showed it running (green): the
    // click stops it, whatever the system information on the line says, and
    // the write's reply greys the button.
    {.name = "RunStop",
     .write = 49,
     .read = 1,
     .edit = [](WritesInFlightTest& t) { t.device.sysInfo.runFlag = 0; },
     .click = [](WritesInFlightTest& t) { t.root().deviceTestPanel().bt_RunStop_Click(); },
     .shown = [](Form1& f) { return backColor(f.bt_RunStop) == kStateOff; },
     .written = [](const sim::DeviceModel& m) { return m.sysInfo.runFlag == 0; },
     .shownUntilWritten = [](Form1& f) { return backColor(f.bt_RunStop) == kStateOn; }},
    // "输出零点" while the type read is on the line, the device's AQ 0 a
    // current and AQ 1 a voltage output: the window's lists (AQ 0 voltage,
    // AQ 1 current) choose the boxes the zero step takes.
    {.name = "AqZeroOutputWhileTheTypesAreRead",
     .write = 34,
     .read = 39,
     .edit =
         [](WritesInFlightTest& t) {
           t.device.channels.aqTypes[0] = 1;
           t.device.channels.aqTypes[1] = 0;
           t.form->txt_AQV[0]->setText(QStringLiteral("2.5"));
           t.form->txt_AQM[1]->setText(QStringLiteral("6.25"));
           t.form->txt_AQM[0]->setText(QStringLiteral("9"));
           t.form->txt_AQV[1]->setText(QStringLiteral("9"));
         },
     .click = [](WritesInFlightTest& t) { t.root().aqOutputPanel().bt_WriteOrOut_Click(0); },
     .shown =
         [](Form1& f) {
           return f.txt_AQV[0]->text() == QStringLiteral("2.5") && f.txt_AQM[1]->text() == QStringLiteral("6.25");
         },
     .written = [](const sim::DeviceModel& m) { return m.channels.aqValues[0] == 2500 && m.channels.aqValues[1] == 6250; }},
};

class ReadOnTheLine : public WritesInFlightTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ReadOnTheLine, TheWriteCarriesWhatTheOperatorSetAndTheWindowKeepsIt) {
  const WriteCase& c = GetParam();
  const QByteArray read = readOnTheLine(c.read);
  const int code = static_cast<uint8_t>(read[2]);
  if (c.afterTimeOut) {
    timeOut();
    ASSERT_FALSE(waiting());
  }
  c.edit(*this);
  c.click(*this);
  ASSERT_GT(pagePort().commandStackTop(), 0) << qPrintable(shownTexts().join(u'|'));
  EXPECT_TRUE(runOrder().contains(c.write));
  // The device's old values arrive: the wait ends, the window stays.
  answer(read);
  EXPECT_FALSE(waiting());
  EXPECT_TRUE((c.shownUntilWritten ? c.shownUntilWritten : c.shown)(*form));
  EXPECT_EQ(logCount(voidedReadLine(code)), 1);
  ASSERT_TRUE(runStack(device));
  EXPECT_TRUE(c.written(device));
  // What the read-backs showed is what the device took.
  EXPECT_TRUE(c.shown(*form));
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 1);
  EXPECT_EQ(shownTexts(), askedBy(c));
}

INSTANTIATE_TEST_SUITE_P(Writes, ReadOnTheLine, ::testing::ValuesIn(kWritesFedByReads),
                         [](const auto& info) { return std::string(info.param.name); });

// The same clicks with nothing on the line: the device takes the same
// values and nothing is logged.
class NothingOnTheLine : public WritesInFlightTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(NothingOnTheLine, TheWriteCarriesWhatTheOperatorSet) {
  const WriteCase& c = GetParam();
  c.edit(*this);
  c.click(*this);
  if (c.shownUntilWritten) {
    EXPECT_TRUE(c.shownUntilWritten(*form));
  }
  ASSERT_TRUE(runStack(device));
  EXPECT_TRUE(c.written(device));
  EXPECT_TRUE(c.shown(*form));
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
  EXPECT_EQ(shownTexts(), askedBy(c));
}

INSTANTIATE_TEST_SUITE_P(Writes, NothingOnTheLine, ::testing::ValuesIn(kWritesFedByReads),
                         [](const auto& info) { return std::string(info.param.name); });

// A click with nothing on the line sends the frames it always sent: the
// write, then its read-back.
TEST_F(WritesInFlightTest, AClickWithNothingOnTheLineSendsTheSameBytes) {
  form->clkDate->setDate(kOperatorDate);
  form->clkTime->setTime(kOperatorTime);
  form->Combo_WeekDay->setCurrentIndex(1);
  form->cmdWrclock->click();
  typeOperatorMac(*this);
  form->bt_MAC->click();
  port->written.clear();
  ASSERT_TRUE(runStack(device));
  EXPECT_EQ(port->written, (QList<QByteArray>{sim::makeFrame(36, hex("02A0B1C2D3E4")),
                                             sim::makeFrame(20, hex("EF07030408090A02")), sim::makeFrame(19, {})}));
}

// A click its checks refuse supersedes nothing: the read on the line is
// handled as if nobody had clicked.
TEST_F(WritesInFlightTest, ARefusedClickLeavesTheReadOnTheLineToBeHandled) {
  struct Case {
    const char* name;
    int16_t read;
    std::function<void(WritesInFlightTest&)> refusedClick;
    std::function<bool(Form1&)> handled;  // the reply reached the window
  };
  const Case cases[] = {
      {"\"置参数\" with a hardware number too short", 1,
       [](WritesInFlightTest& t) {
         t.form->txthardwarenum->setText(QStringLiteral("123"));
         t.form->cmdSetPara->click();
       },
       [](Form1& f) { return f.txtModuleAddr->text() == QStringLiteral("9"); }},
      {"\"修改MAC\" with a box that is no byte", 37,
       [](WritesInFlightTest& t) {
         typeOperatorMac(t);
         t.form->txt_MAC[2]->setText(QStringLiteral("1FF"));
         t.form->bt_MAC->click();
       },
       [](Form1& f) { return f.txt_MAC[1]->text() == QStringLiteral("F7"); }},
      {"\"下载网关信息\" with a mask part out of range", 75,
       [](WritesInFlightTest& t) {
         t.form->txtSubNet[1]->setText(QStringLiteral("300"));
         t.form->bt_NetGate->click();
       },
       [](Form1& f) { return f.txtSubNet[1]->text() == QStringLiteral("0"); }},
      {"\"校准设置\" with a box that is no number", 39,
       [](WritesInFlightTest& t) {
         t.device.sysInfo.aqCalibration[1] = 55;
         t.form->txt_AQjust[1]->setText(QStringLiteral("x"));
         t.root().aqOutputPanel().bt_AQAdjust_Click();
       },
       [](Form1& f) { return f.txt_AQjust[1]->text() == QStringLiteral("55"); }},
  };
  device.sysInfo.moduleAddress = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearStack();
    removeLogs();
    dialogs().transcript.clear();
    const QByteArray read = readOnTheLine(c.read);
    c.refusedClick(*this);
    EXPECT_FALSE(shownTexts().isEmpty());  // told why
    answer(read);
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(c.handled(*form));
    EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
  }
}

// Only the reads that feed the write are voided: another read on the line
// (the MAC's, while the gateway is written) is handled.
TEST_F(WritesInFlightTest, AnotherReadOnTheLineIsStillHandled) {
  const QByteArray macRead = readOnTheLine(37);
  timeOut();
  form->txtGate[0]->setText(QStringLiteral("10"));
  form->bt_NetGate->click();
  answer(macRead);
  EXPECT_EQ(form->txt_MAC[1]->text(), QStringLiteral("F7"));
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
  ASSERT_TRUE(runStack(device));
  EXPECT_EQ(device.gateway[0], 10);
}

// A write the full stack refuses supersedes nothing: the read on the line
// is handled as if nobody had clicked. Through the panels' pushCommands (the
// gateway) and a single push (Profibus).
TEST_F(WritesInFlightTest, AWriteTheFullStackRefusesLeavesTheReadOnTheLineToBeHandled) {
  struct Case {
    const char* name;
    int16_t read;
    std::function<void(WritesInFlightTest&)> click;
    std::function<bool(Form1&)> handled;
  };
  const Case cases[] = {
      {"\"下载网关信息\"", 75,
       [](WritesInFlightTest& t) {
         t.form->txtSubNet[1]->setText(QStringLiteral("255"));
         t.form->bt_NetGate->click();
       },
       [](Form1& f) { return f.txtSubNet[1]->text() == QStringLiteral("0"); }},
      {"the Profibus box", 79,
       [](WritesInFlightTest& t) {
         t.form->ckProfibus->setChecked(true);
         t.root().deviceTestPanel().ckProfibus_MouseUp();
       },
       [](Form1& f) { return !f.ckProfibus->isChecked() && f.ckProfibus->text() == QStringLiteral("关闭"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearStack();
    removeLogs();
    const QByteArray read = readOnTheLine(c.read);
    setCommandStackTop(kCommandStackSlots - 1);
    c.click(*this);
    EXPECT_EQ(pagePort().commandStackTop(), kCommandStackSlots - 1);
    answer(read);
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(c.handled(*form));
    EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
  }
  clearStack();
}

// A voided read that brings more than the write's boxes (the types with the
// DQ layout and the reads they queue, the engineering values with the
// sensor types and the mixed zero/full read) is asked again beneath the
// write while its reply could still come, and its reply then reaches the
// window. It is not asked again when it already waits beneath the write,
// when it brings only the boxes, or when it timed out more than 3 s ago: a
// click with nothing really in flight sends what it always sent.
struct AskedAgainCase {
  const char* name;
  int16_t read;
  // The read's time-out, this long before the click; none: still awaited.
  std::optional<qint64> timedOutMsBefore;
  std::function<void(WritesInFlightTest&)> click;
  QList<int> sent;  // function codes sent from the click on, in order
  std::function<bool(Form1&)> shown;  // once the stack has run
};

void PrintTo(const AskedAgainCase& c, std::ostream* os) { *os << c.name; }

// The device's AQ 0 a current and AQ 1 a voltage output, the window's lists
// the other way; "校准设置" with AQ 1's value changed.
void calibrateAq(WritesInFlightTest& t) {
  t.device.channels.aqTypes[0] = 1;
  t.device.channels.aqTypes[1] = 0;
  t.form->txt_AQjust[1]->setText(QStringLiteral("-77"));
  t.root().aqOutputPanel().bt_AQAdjust_Click();
}
bool aqTypes(Form1& f, int first, int second) {
  return f.ComboType2[0]->currentIndex() == first && f.ComboType2[1]->currentIndex() == second &&
         f.txt_AQjust[1]->text() == QStringLiteral("-77");
}

const AskedAgainCase kAskedAgain[] = {
    {"AqCalibrationTheTypeReadAwaited", 39, {}, calibrateAq, {10, 39, 35, 42},
     [](Form1& f) { return aqTypes(f, 1, 0) && f.lbl_unit0[0]->text() == QStringLiteral("mA"); }},
    {"AqCalibrationTheTypeReadTimedOut3sBefore", 39, 3000, calibrateAq, {10, 39, 35, 42},
     [](Form1& f) { return aqTypes(f, 1, 0); }},
    {"AqCalibrationTheTypeReadTimedOutLongerBefore", 39, 3001, calibrateAq, {10},
     [](Form1& f) { return aqTypes(f, 0, 1); }},
    // Channel 2 a voltage input: the engineering reply queues the mixed read.
    {"SensorTypesTheEngineeringReadAwaited", 9, {},
     [](WritesInFlightTest& t) {
       t.form->opSingle->setChecked(true);
       t.form->ChnlSensor[1]->setCurrentIndex(5);
       t.form->ChnlSensor[2]->setCurrentIndex(1);
       t.form->Command3->click();
     },
     {5, 18, 89},
     [](Form1& f) { return f.prjTxt[1]->text() == QStringLiteral("10001") && f.ChnlSensor[1]->currentIndex() == 5; }},
    // "取参数" has the system information on the line when the zero point is
    // saved: the whole record, not only the sensor kinds the save goes by,
    // is read again after the write (the device's module address changed).
    {"ZeroPointTheSystemInformationAwaited", 1, {},
     [](WritesInFlightTest& t) {
       t.device.sysInfo.moduleAddress = 9;
       typePoints(t, true);
       saveThePoints(t);
     },
     {6, 1, 2},
     [](Form1& f) { return zeroPointShown(f) && f.txtModuleAddr->text() == QStringLiteral("9"); }},
    // The click pushes its own read-back, the system information, beneath
    // its write.
    {"IoProtectionItsReadBackWaitsBeneath", 1, {},
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().Cmd_Wtite_Temprature_Click(); }, {60, 1},
     [](Form1& f) { return f.device().IoProtection == 1; }},
    {"MacItsReadBringsOnlyTheBoxes", 37, {},
     [](WritesInFlightTest& t) {
       typeOperatorMac(t);
       t.form->bt_MAC->click();
     },
     {36}, operatorMacShown},
};

class VoidedRead : public WritesInFlightTest, public ::testing::WithParamInterface<AskedAgainCase> {};

TEST_P(VoidedRead, IsAskedAgainBeneathTheWriteOnlyWhenItBringsMoreAndCouldStillAnswer) {
  const AskedAgainCase& c = GetParam();
  link().setClockMs([this] { return nowMs; });
  const QByteArray read = readOnTheLine(c.read);
  if (c.timedOutMsBefore) {
    timeOut();
    nowMs += *c.timedOutMsBefore;
  }
  const qsizetype sent = port->written.size();
  c.click(*this);
  answer(read);
  EXPECT_EQ(logCount(voidedReadLine(static_cast<uint8_t>(read[2]))), 1);
  ASSERT_TRUE(runStack(device));
  EXPECT_EQ(codesSentFrom(sent), c.sent);
  EXPECT_TRUE(c.shown(*form));
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, VoidedRead, ::testing::ValuesIn(kAskedAgain),
                         [](const auto& info) { return std::string(info.param.name); });

// A write whose own reply puts back what it sent, clicked again with other
// values while its first request is on the line: the first reply changes
// nothing and tells nothing, the second write carries the second values.
struct ClickedTwiceCase {
  const char* name;
  int code;  // the write's function code
  // The operator's first (0) or second (1) values, and the click.
  std::function<void(WritesInFlightTest&, int)> click;
  std::function<bool(const sim::DeviceModel&, int)> written;
  std::function<bool(Form1&, int)> shown;
  const char16_t* success;
};

void PrintTo(const ClickedTwiceCase& c, std::ostream* os) { *os << c.name; }

int sensorTypeOf(int values) { return values == 0 ? 5 : 7; }

const ClickedTwiceCase kClickedTwice[] = {
    {"SensorTypes", 5,
     [](WritesInFlightTest& t, int values) {
       t.form->opSingle->setChecked(true);
       t.form->ChnlSensor[1]->setCurrentIndex(sensorTypeOf(values));
       t.form->Command3->click();
     },
     [](const sim::DeviceModel& m, int values) { return m.sysInfo.sensorTypes[1] == sensorTypeOf(values); },
     [](Form1& f, int values) {
       return f.ChnlSensor[1]->currentIndex() == sensorTypeOf(values) &&
              f.device().SysInfo.SensorTypes[1] == sensorTypeOf(values);
     },
     u"设置传感器类型成功"},
    {"Clock", 20,
     [](WritesInFlightTest& t, int values) {
       t.form->clkDate->setDate(kOperatorDate.addDays(values));
       t.form->clkTime->setTime(kOperatorTime);
       t.form->cmdWrclock->click();
     },
     [](const sim::DeviceModel& m, int values) {
       return m.clock.year == 2031 && m.clock.month == 3 && m.clock.day == 4 + values && m.clock.minute == 9;
     },
     [](Form1& f, int values) { return f.clkDate->date() == kOperatorDate.addDays(values); },
     u"写实时时钟成功"},
};

class ClickedTwice : public WritesInFlightTest, public ::testing::WithParamInterface<ClickedTwiceCase> {
 public:
  void SetUp() override {
    WritesInFlightTest::SetUp();
    QObject::connect(form->Text2, &QLineEdit::textChanged, &watch_, [this](const QString& text) { statuses << text; });
  }
  // Each text the status line took, in order.
  QStringList statuses;

 private:
  QObject watch_;
};

TEST_P(ClickedTwice, WhileTheFirstIsOnTheLineTheSecondValuesAreWrittenAndToldOnce) {
  const ClickedTwiceCase& c = GetParam();
  c.click(*this, 0);
  tick();
  const QByteArray first = lastWritten();
  ASSERT_EQ(static_cast<uint8_t>(first[2]), c.code);
  ASSERT_TRUE(waiting());
  c.click(*this, 1);
  answer(first);
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(c.shown(*form, 1));
  EXPECT_EQ(logCount(QStringLiteral("再次写入前发出的同一写请求（功能码%1）的应答已作废").arg(c.code)), 1);
  ASSERT_TRUE(runStack(device));
  EXPECT_TRUE(c.written(device, 1));
  EXPECT_TRUE(c.shown(*form, 1));
  EXPECT_EQ(statuses.count(QString::fromUtf16(c.success)), 1);
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 1);
}

TEST_P(ClickedTwice, AfterTheFirstWasAnsweredBothWritesGoOut) {
  const ClickedTwiceCase& c = GetParam();
  c.click(*this, 0);
  ASSERT_TRUE(runStack(device));
  EXPECT_TRUE(c.written(device, 0));
  const qsizetype sent = port->written.size();
  c.click(*this, 1);
  ASSERT_TRUE(runStack(device));
  EXPECT_EQ(codesSentFrom(0).count(c.code), 2);
  EXPECT_EQ(codesSentFrom(sent).first(), c.code);
  EXPECT_TRUE(c.written(device, 1));
  EXPECT_TRUE(c.shown(*form, 1));
  EXPECT_EQ(statuses.count(QString::fromUtf16(c.success)), 2);
  EXPECT_EQ(logCount(QStringLiteral("应答已作废")), 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, ClickedTwice, ::testing::ValuesIn(kClickedTwice),
                         [](const auto& info) { return std::string(info.param.name); });

// Against the simulated WQ100 over the pseudo-terminal: the read that
// "取参数" (or the clock's "读取") queued answers half a second late, within
// its wait, after the operator's click. The device ends with what the
// operator set, and the window shows it.
class WritesInFlightSim : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    startWq100();
  }
  void TearDown() override {
    setPcClock({});
    SimWindowTest::TearDown();
  }
};

TEST_F(WritesInFlightSim, ALateReadOfGetParametersLeavesTheOperatorsMacAndClock) {
  struct Case {
    const char* name;
    int code;  // the late read's function code
    QPushButton* Form1::*read;
    std::function<void(MainWindow&, Form1&)> click;
    std::function<bool(sim::DeviceModel&)> written;
    std::function<bool(Form1&)> shown;
  };
  const Case cases[] = {
      {"\"修改MAC\"", 37, &Form1::cmdGetSys,
       [](MainWindow& root, Form1& f) {
         f.ophandornot[0]->setChecked(true);
         const char* mac[] = {"02", "A0", "B1", "C2", "D3", "E4"};
         for (int k = 0; k < 6; ++k) f.txt_MAC[k]->setText(QString::fromLatin1(mac[k]));
         root.macGatewayPanel().bt_MAC_Click();
       },
       [](sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}; },
       [](Form1& f) { return f.txt_MAC[5]->text() == QStringLiteral("E4"); }},
      {"\"初始化\" of the clock", 19, &Form1::cmdReclock,
       [](MainWindow&, Form1& f) {
         setPcClock([] { return QDateTime(kOperatorDate, kOperatorTime); });
         f.cmdNowclock->click();
       },
       [](sim::DeviceModel& m) { return m.clock.year == 2031 && m.clock.month == 3 && m.clock.day == 4; },
       [](Form1& f) { return f.clkDate->date() == kOperatorDate; }},
  };
  Form1& f = connectWq100();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    sim.faultForCode(c.code, sim::Fault{sim::FaultKind::Delay, 500}, 1);
    const size_t before = sim.requestCount();
    (f.*c.read)->click();
    ASSERT_TRUE(sim.waitFor([&](const auto&) { return codesFrom(before).contains(c.code); }, 10000));
    c.click(form.root(), f);
    EXPECT_TRUE(waitUntil(
        [&] {
          const PagePort& link = LinkFaces::pages(f.link());
          return link.commandStackTop() == 0 && link.pendingReplyCode() == -1 &&
                 sim.withModel([&](sim::DeviceModel& m) { return c.written(m); });
        },
        15000));
    EXPECT_TRUE(c.shown(f));
    EXPECT_EQ(logCount(voidedReadLine(c.code)), 1);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
  }
}

}  // namespace

// The pairs the rows of kWritesFedByReads cover, each once.
std::vector<CoveredFeed> serialInFlightFeeds() {
  std::vector<CoveredFeed> feeds;
  for (const WriteCase& c : kWritesFedByReads) {
    const CoveredFeed feed{Transport::Serial, c.write, c.read};
    if (std::find(feeds.begin(), feeds.end(), feed) == feeds.end()) feeds.push_back(feed);
  }
  return feeds;
}

}  // namespace qlnf::test

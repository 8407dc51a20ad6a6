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
#include <functional>

#include "common/device_state.h"
#include "common/pc_clock.h"
#include "e2e/panels/panel_fixture.h"
#include "e2e/sim_window_fixture.h"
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
  sim::DeviceModel device;

  void SetUp() override {
    PanelTest::SetUp();
    readyToWrite();
    device.sysInfo.deviceType = 53;
    device.sysInfo.serialNumber = 2345;
    device.serialPorts = 3;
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
  // The device answers `request` as it is now.
  void answer(const QByteArray& request) {
    const int code = static_cast<uint8_t>(request[2]);
    reply(static_cast<uint8_t>(code), *device.serialReplyPayload(code, serialPayload(request)));
  }
  MainWindow& root() { return form.root(); }
};

// A write, the read that feeds it, what the operator changes and how the
// write is started, and what the device and the window then hold.
struct WriteCase {
  const char* name;
  int16_t read;
  std::function<void(WritesInFlightTest&)> edit;
  std::function<void(WritesInFlightTest&)> click;
  std::function<bool(Form1&)> shown;
  std::function<bool(const sim::DeviceModel&)> written;
  // The read's reply comes only after its time-out, once the click is in.
  bool afterTimeOut = false;
  // The question the click asks (answered Yes), if any.
  const char16_t* asked = nullptr;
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

const WriteCase kWritesFedByReads[] = {
    {"ClockSet",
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
     18,
     [](WritesInFlightTest&) { setPcClock([] { return QDateTime(kOperatorDate, kOperatorTime); }); },
     [](WritesInFlightTest& t) { t.form->cmdNowclock->click(); },
     [](Form1& f) { return f.clkDate->date() == kOperatorDate && f.clkTime->time() == kOperatorTime; },
     [](const sim::DeviceModel& m) { return m.clock.year == 2031 && m.clock.day == 4 && m.clock.minute == 9; }},
    {"Mac", 37, typeOperatorMac, [](WritesInFlightTest& t) { t.form->bt_MAC->click(); }, operatorMacShown,
     [](const sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}; }},
    {"MacAfterTheReadTimedOut", 37, typeOperatorMac, [](WritesInFlightTest& t) { t.form->bt_MAC->click(); }, operatorMacShown,
     [](const sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4}; },
     true},
    {"Gateway",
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
     50,
     [](WritesInFlightTest& t) { t.form->txt_AIUp[2]->setText(QStringLiteral("750")); },
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().cmd_WriteAIWarning_Click(); },
     [](Form1& f) { return f.txt_AIUp[2]->text() == QStringLiteral("750"); },
     [](const sim::DeviceModel& m) { return m.channels.alarmHigh[2] == 750; }},
    {"SensorType",
     9,
     [](WritesInFlightTest& t) {
       t.form->opSingle->setChecked(true);
       t.form->ChnlSensor[1]->setCurrentIndex(5);
     },
     [](WritesInFlightTest& t) { t.form->Command3->click(); },
     [](Form1& f) { return f.ChnlSensor[1]->currentIndex() == 5; },
     [](const sim::DeviceModel& m) { return m.sysInfo.sensorTypes[1] == 5; }},
    {"EngineeringCalibration",
     9,
     [](WritesInFlightTest& t) { t.form->prjTxt[1]->setText(QStringLiteral("321")); },
     [](WritesInFlightTest& t) { t.form->cmdWriteprj->click(); },
     [](Form1& f) { return f.prjTxt[1]->text() == QStringLiteral("321"); },
     [](const sim::DeviceModel& m) { return m.channels.engineering[1] == 321; }},
    // F8, the channel's zero box typed, F2 and "是" (the fake's first answer).
    {"ZeroPoint",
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
     1,
     [](WritesInFlightTest&) {},
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().Cmd_Wtite_Temprature_Click(); },
     [](Form1& f) { return f.device().IoProtection == 1; },
     [](const sim::DeviceModel& m) {
       return m.testRequests.ioProtection == std::vector<int>{1} && m.sysInfo.ioProtection == 1;
     }},
    {"Profibus",
     79,
     [](WritesInFlightTest& t) { t.form->ckProfibus->setChecked(true); },
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().ckProfibus_MouseUp(); },
     [](Form1& f) { return f.ckProfibus->isChecked(); },
     [](const sim::DeviceModel& m) { return m.channels.profibus == 1; }},
    // A second lamp, its first already on in the device.
    {"Lamp",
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
     39,
     [](WritesInFlightTest& t) { t.form->txt_AQjust[1]->setText(QStringLiteral("-77")); },
     [](WritesInFlightTest& t) { t.root().aqOutputPanel().bt_AQAdjust_Click(); },
     [](Form1& f) { return f.txt_AQjust[1]->text() == QStringLiteral("-77"); },
     [](const sim::DeviceModel& m) { return m.sysInfo.aqCalibration[1] == -77; }},
    // "输出零点": the device puts out what the zero boxes hold.
    {"AqZeroOutput",
     35,
     [](WritesInFlightTest& t) {
       t.form->txt_AQV[0]->setText(QStringLiteral("2.5"));
       t.form->txt_AQM[1]->setText(QStringLiteral("6.25"));
     },
     [](WritesInFlightTest& t) { t.root().aqOutputPanel().bt_WriteOrOut_Click(0); },
     [](Form1& f) { return f.txt_AQV[0]->text() == QStringLiteral("2.5") && f.txt_AQM[1]->text() == QStringLiteral("6.25"); },
     [](const sim::DeviceModel& m) { return m.channels.aqValues[0] == 2500 && m.channels.aqValues[1] == 6250; }},
    {"InternalCalibration",
     62,
     [](WritesInFlightTest& t) {
       for (QLineEdit* box : t.form->txt_LeiCkeck) box->setText(QStringLiteral("0"));
       t.form->txt_LeiCkeck[4]->setText(QStringLiteral("104"));
     },
     [](WritesInFlightTest& t) { t.root().deviceTestPanel().Cmd_LeiCheck_Click(); },
     [](Form1& f) { return f.txt_LeiCkeck[4]->text() == QStringLiteral("104"); },
     [](const sim::DeviceModel& m) { return m.channels.internal[4] == 104; }},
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
  // The device's old values arrive: the wait ends, the window stays.
  answer(read);
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(c.shown(*form));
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
}  // namespace qlnf::test

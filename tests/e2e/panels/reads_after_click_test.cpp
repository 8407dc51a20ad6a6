// Reads pushed after an operator's write was clicked, while the write still
// waits on the stack: by the reply of a request that was on the line at the
// click, or by another click right after it. Each such read goes beneath the
// writes it feeds, so the write is built from what the operator set and the
// read shows afterwards what the device took. A read the click voided that
// brings more than the write's boxes is asked again beneath the write, and
// what it brings comes back. On the fake port and socket, the device
// answering from a simulated model.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/panels/feeding_coverage.h"
#include "e2e/panels/panel_fixture.h"
#include "e2e/window/network_window_fixture.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/main_window.h"
#include "panels/aq_output_panel.h"
#include "panels/device_test_panel.h"
#include "panels/parameter_panel.h"
#include "sim/device_model.h"
#include "sim/sim_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/operator_input.h"

namespace qlnf::test {
namespace after_click {
namespace {

constexpr Transport kSerial = Transport::Serial;
constexpr Transport kNetwork = Transport::Network;
const QString kVoided = QStringLiteral("应答已作废");

// Each covered read runs only after the last run of its write.
void expectReadsAfterWrites(const QList<int>& ran, const std::vector<CoveredFeed>& covers) {
  for (const CoveredFeed& pair : covers) {
    SCOPED_TRACE(testing::Message() << pair.write << " <- " << pair.read);
    const qsizetype write = ran.lastIndexOf(pair.write);
    EXPECT_GE(write, 0);
    EXPECT_TRUE(ran.contains(pair.read));
    EXPECT_LT(write, ran.indexOf(pair.read));
  }
}

QString ranText(const QList<int>& ran) {
  QStringList numbers;
  for (const int n : ran) numbers << QString::number(n);
  return numbers.join(u' ');
}

// What the operator does, with a request left on the line or not, and what
// the device and the window then hold.
template <class Fixture>
struct Row {
  const char* name;
  // The writes and the reads pushed while they wait that the row exercises;
  // each such read must run after its write.
  std::vector<CoveredFeed> covers;
  std::function<void(Fixture&)> arrange;    // the device and the window before (may be empty)
  std::function<void(Fixture&)> onTheLine;  // queues the request left on the line (empty: none)
  std::function<void(Fixture&)> clicks;     // what the operator does then
  // The request on the line is a read that feeds the clicked write: its
  // reply is dropped (one log line) and the read is asked again.
  bool voided;
  QList<int> ran;  // the commands run from the clicks on (empty: not compared)
  std::function<bool(Fixture&)> holds;
};

template <class Fixture>
void PrintTo(const Row<Fixture>& row, std::ostream* os) {
  *os << row.name;
}

// Steps both transports share; `T` is either fixture.
template <class T>
void writeAqTypes(T& t) {
  t.win().OpAqSingle->setChecked(true);
  t.win().bt_WriteAQType->click();
}
template <class T>
void typeAqCalibration(T& t) {
  type(t.win().txt_AQjust[0], QStringLiteral("-77"));
  type(t.win().txt_AQjust[1], QStringLiteral("88"));
}
template <class T>
bool aqCalibrationKept(T& t) {
  return t.model.sysInfo.aqCalibration[0] == -77 && t.model.sysInfo.aqCalibration[1] == 88 &&
         t.win().txt_AQjust[0]->text() == QStringLiteral("-77") &&
         t.win().txt_AQjust[1]->text() == QStringLiteral("88");
}
// AQ 1, off before, switched on by the DQ button.
template <class T>
bool aqOneSwitchedOn(T& t) {
  return t.model.channels.aqDqBits == 0x02 && t.device.AqDqStates[1] == 1 && backColor(t.win().cmdDQ3[1]) == kOn;
}
template <class T>
void getParameters(T& t) {
  t.root().parameterPanel().cmdGetSys_Click();
}

// ---------------------------------------------------------------- serial

// The NYT1800 the panel fixture connects (AI 0..5 and 8..10, AQ 0 a voltage
// output), AQ 1 a switching output that is off; the device answers from
// `model`.
class SerialAfterClick : public PanelTest {
 public:
  sim::DeviceModel model = readyDevice();

  void SetUp() override {
    PanelTest::SetUp();
    readyToWrite();
    model.channels.aqTypes[1] = 2;
    model.channels.aqDqBits = 0;
    form->ComboType2[1]->setCurrentIndex(2);
    form->cmdDQ3[1]->setEnabled(true);
    removeLogs();
  }

  Form1& win() { return *form; }
  MainWindow& root() { return form.root(); }

  // The command on top goes out and is left on the line: its request.
  QByteArray sendTop() {
    tick();
    EXPECT_TRUE(waiting());
    return lastWritten();
  }
  void answer(const QByteArray& request) { PanelTest::answer(model, request); }
  // Runs the stack down to the poll, the device answering: the commands
  // run, by number, in order.
  QList<int> runAll() {
    QList<int> ran;
    for (int n = 0; n < 80 && pagePort().commandStackTop() > 0; ++n) {
      ran << pagePort().commandAt(pagePort().commandStackTop());
      answerTop(model);
    }
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    return ran;
  }
};

using SerialRow = Row<SerialAfterClick>;

std::vector<SerialRow> serialRows() {
  using T = SerialAfterClick;
  return {
      // The type read's reply lays the panel out and queues the state read
      // (which feeds the DQ write) and the zero/full read.
      {"DqClickedWhileTheTypeReadIsOnTheLine",
       {{kSerial, 41, 42}},
       {},
       [](T& t) { t.win().bt_ReadAQType->click(); },
       [](T& t) { t.win().cmdDQ3[1]->click(); },
       false,
       {35, 41, 42},
       [](T& t) { return aqOneSwitchedOn(t) && t.status() == QStringLiteral("读取AQ转DQ状态成功"); }},
      // The type write's reply queues the same reads; its read-back of the
      // types, queued by "写类型" before the DQ click, follows.
      {"DqClickedWhileTheTypeWriteIsOnTheLine",
       {{kSerial, 41, 42}},
       {},
       writeAqTypes<T>,
       [](T& t) { t.win().cmdDQ3[1]->click(); },
       false,
       {35, 41, 42, 39, 35, 42},
       [](T& t) { return aqOneSwitchedOn(t) && t.status() == QStringLiteral("读取AQ转DQ状态成功"); }},
      // "写零点" of AQ 0: the zero/full read the type write's reply queues
      // would put the device's zero back into the box the write sends.
      {"ZeroWrittenWhileTheTypeWriteIsOnTheLine",
       {{kSerial, 34, 35}},
       {},
       writeAqTypes<T>,
       [](T& t) {
         type(t.win().txt_AQV[0], QStringLiteral("2.5"));
         t.root().aqOutputPanel().bt_WriteOrOut_Click(2);
       },
       false,
       {42, 34, 35, 39, 35, 42},
       [](T& t) {
         return t.model.channels.aqVoltageZero[0] == 2500 && t.win().txt_AQV[0]->text() == QStringLiteral("2.5");
       }},
      // The type read on the line when "写零点" is clicked chooses the boxes
      // the write takes: voided, it is asked again beneath the write, and
      // the zero/full read its reply queues follows.
      {"ZeroWrittenWhileTheTypeReadIsOnTheLine",
       {},
       {},
       [](T& t) { t.win().bt_ReadAQType->click(); },
       [](T& t) {
         type(t.win().txt_AQV[0], QStringLiteral("2.5"));
         t.root().aqOutputPanel().bt_WriteOrOut_Click(2);
       },
       true,
       {34, 39, 35, 42},
       [](T& t) {
         return t.model.channels.aqVoltageZero[0] == 2500 && t.win().txt_AQV[0]->text() == QStringLiteral("2.5");
       }},
      // "设置" of the sensor types, then "校准" within one tick: the
      // calibration's read-back brings the device's types back.
      {"SensorTypesThenEngineeringCalibration",
       {{kSerial, 5, 9}},
       [](T& t) {
         t.win().opSingle->setChecked(true);
         t.win().ChnlSensor[1]->setCurrentIndex(5);
         type(t.win().prjTxt[1], QStringLiteral("321"));
       },
       {},
       [](T& t) {
         t.win().Command3->click();
         t.win().cmdWriteprj->click();
       },
       false,
       {12, 5, 9},
       [](T& t) {
         return t.model.sysInfo.sensorTypes[1] == 5 && t.model.channels.engineering[1] == 321 &&
                t.win().ChnlSensor[1]->currentIndex() == 5 && t.win().prjTxt[1]->text() == QStringLiteral("321");
       }},
      {"AlarmLimitsWrittenThenRead",
       {{kSerial, 51, 50}},
       [](T& t) { type(t.win().txt_AIUp[2], QStringLiteral("750")); },
       {},
       [](T& t) {
         t.root().deviceTestPanel().cmd_WriteAIWarning_Click();
         t.root().deviceTestPanel().cmd_ReadAIWarning_Click();
       },
       false,
       {51, 50, 50},
       [](T& t) {
         return t.model.channels.alarmHigh[2] == 750 && t.win().txt_AIUp[2]->text() == QStringLiteral("750");
       }},
      // "置参数", then "取参数" before the sequencer ran anything: every
      // read of the read-all that feeds a write of the script runs after it
      // (the system information beneath the identity write, the lowest write
      // it feeds), and so does the mixed zero/full read the
      // system-information and engineering replies queue.
      {"SetParametersThenGetParameters",
       {{kSerial, 4, 1},
        {kSerial, 17, 1},
        {kSerial, 17, 15},
        {kSerial, 51, 50},
        {kSerial, 76, 75},
        {kSerial, 5, 9},
        {kSerial, 90, 89}},
       [](T& t) {
         type(t.win().txtModuleAddr, QStringLiteral("7"));
         type(t.win().txtPD_Tag, QStringLiteral("NEW-TAG"));
         type(t.win().txt_AIUp[2], QStringLiteral("750"));
         type(t.win().txtGate[0], QStringLiteral("10"));
         // A voltage input: the script writes the mixed zero/full points.
         // Their table holds, for channel 3 (an A/D input, which the zero
         // and full reads leave alone), a value the device lacks, as a
         // parameter file left it.
         t.win().opSingle->setChecked(true);
         t.win().ChnlSensor[1]->setCurrentIndex(24);
         t.device.VoltageZero[3] = 1234;
       },
       {},
       [](T& t) {
         t.win().cmdSetPara->click();
         getParameters(t);
       },
       false,
       {},
       [](T& t) {
         const sim::DeviceModel& m = t.model;
         return m.sysInfo.moduleAddress == 7 && m.pdTag.startsWith("NEW-TAG") && m.channels.alarmHigh[2] == 750 &&
                m.gateway[0] == 10 && m.sysInfo.sensorTypes[1] == 24 && m.channels.voltageZero[3] == 1234 &&
                t.win().txtModuleAddr->text() == QStringLiteral("7") &&
                t.win().txtPD_Tag->text().trimmed() == QStringLiteral("NEW-TAG") &&
                t.win().txt_AIUp[2]->text() == QStringLiteral("750") &&
                t.win().txtGate[0]->text() == QStringLiteral("10") && t.win().ChnlSensor[1]->currentIndex() == 24 &&
                t.device.VoltageZero[3] == 1234;
       }},
      // The same for the voltage input's own points: the zero and full
      // reads file what they bring into the mixed tables by the channel's
      // kind, so they feed the mixed write as well.
      {"SetParametersThenGetParametersKeepsAVoltageInputsMixedPoints",
       {{kSerial, 90, 2}, {kSerial, 90, 3}},
       [](T& t) {
         t.win().opSingle->setChecked(true);
         t.win().ChnlSensor[1]->setCurrentIndex(24);
         t.device.VoltageZero[1] = 1234;
         t.device.VoltageFull[1] = 54321;
       },
       {},
       [](T& t) {
         t.win().cmdSetPara->click();
         getParameters(t);
       },
       false,
       {},
       [](T& t) {
         return t.model.channels.voltageZero[1] == 1234 && t.model.channels.voltageFull[1] == 54321 &&
                t.device.VoltageZero[1] == 1234 && t.device.VoltageFull[1] == 54321;
       }},
      // The button shows the device stopped, as last read; the device was
      // started at its own switch since. The click means "run".
      {"RunStopThenGetParameters",
       {{kSerial, 49, 1}},
       [](T& t) {
         t.model.sysInfo.runFlag = 0;
         t.push({1});
         t.answerTop(t.model);
         t.model.sysInfo.runFlag = 1;
       },
       {},
       [](T& t) {
         t.root().deviceTestPanel().bt_RunStop_Click();
         getParameters(t);
       },
       false,
       {},
       [](T& t) { return t.model.sysInfo.runFlag == 1 && backColor(t.win().bt_RunStop) == kGreen; }},
      // The type read voided by the calibration write: asked again beneath
      // it, it brings back the device's type lists, the DQ layout and state
      // and the zero/full read.
      {"AqCalibrationWhileTheTypeReadIsOnTheLine",
       {},
       [](T& t) {
         t.model.channels.aqTypes = {1, 2};
         t.model.channels.aqDqBits = 0x02;
         t.model.sysInfo.aqCalibration = {5, 6};
         t.win().ComboType2[0]->setCurrentIndex(0);
         t.win().ComboType2[1]->setCurrentIndex(0);
         t.win().cmdDQ3[1]->setEnabled(false);
         t.win().txt_AQM[0]->clear();
       },
       [](T& t) { t.win().bt_ReadAQType->click(); },
       [](T& t) {
         typeAqCalibration(t);
         t.win().bt_AQAdjust->click();
       },
       true,
       {10, 39, 35, 42},
       [](T& t) {
         return aqCalibrationKept(t) && t.win().ComboType2[0]->currentIndex() == 1 &&
                t.win().ComboType2[1]->currentIndex() == 2 && t.win().cmdDQ3[1]->isEnabled() && aqOneSwitchedOn(t) &&
                t.win().txt_AQM[0]->text() == QStringLiteral("4");
       }},
      // The engineering read voided by the sensor-type write: asked again
      // beneath it, it brings the engineering values and, now that a channel
      // is a voltage input, the mixed zero/full read.
      {"SensorTypesWhileTheEngineeringReadIsOnTheLine",
       {},
       [](T& t) {
         t.model.channels.engineering[1] = 4321;
         t.model.channels.voltageZero[1] = 777;
         t.win().prjTxt[1]->setText(QStringLiteral("0"));
       },
       [](T& t) { t.push({9}); },
       [](T& t) {
         t.win().opSingle->setChecked(true);
         t.win().ChnlSensor[1]->setCurrentIndex(24);
         t.win().Command3->click();
       },
       true,
       {5, 9, 89},
       [](T& t) {
         return t.model.sysInfo.sensorTypes[1] == 24 && t.win().ChnlSensor[1]->currentIndex() == 24 &&
                t.win().prjTxt[1]->text() == QStringLiteral("4321") && t.device.VoltageZero[1] == 777;
       }},
  };
}

class SerialReadsAfterClick : public SerialAfterClick, public ::testing::WithParamInterface<SerialRow> {};

TEST_P(SerialReadsAfterClick, TheWriteSendsWhatTheOperatorSetAndTheReadsFollowIt) {
  const SerialRow& c = GetParam();
  if (c.arrange) c.arrange(*this);
  removeLogs();
  QByteArray onTheLine;
  if (c.onTheLine) {
    c.onTheLine(*this);
    onTheLine = sendTop();
  }
  c.clicks(*this);
  ASSERT_GT(pagePort().commandStackTop(), 0) << qPrintable(shownTexts().join(u'|'));
  if (!onTheLine.isEmpty()) {
    answer(onTheLine);
    EXPECT_FALSE(waiting());
  }
  const QList<int> ran = runAll();
  if (!c.ran.isEmpty()) {
    EXPECT_EQ(ran, c.ran) << qPrintable(ranText(ran));
  }
  expectReadsAfterWrites(ran, c.covers);
  EXPECT_TRUE(c.holds(*this)) << qPrintable(ranText(ran));
  EXPECT_EQ(logCount(kVoided), c.voided ? 1 : 0) << qPrintable(logText());
  EXPECT_TRUE(shownTexts().isEmpty()) << qPrintable(shownTexts().join(u'|'));
}

INSTANTIATE_TEST_SUITE_P(Rows, SerialReadsAfterClick, ::testing::ValuesIn(serialRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- network

constexpr std::array<uint8_t, 4> kAddress{127, 0, 0, 2};
constexpr uint16_t kPort = 5000;  // the fake socket binds nothing

// The main window on the fake platform, picked a HOL8A00 (AI 0..5, AQ 0 a
// voltage output, AQ 1 a switching one that is off) that answers every
// request from `model`; the start-up reads are done.
class NetworkAfterClick : public NetworkWindowTest {
 public:
  sim::DeviceModel model;
  // The payload each write sent, by command number (the last one of each).
  std::map<int, QByteArray> written;
  // The status line after each reply.
  QStringList statuses;

  void SetUp() override {
    NetworkWindowTest::SetUp();
    model.sysInfo.deviceType = 0x20;
    model.identifyAs(193, 2, "HOL8A00");
    model.channels.aqTypes[1] = 2;
    model.channels.aqDqBits = 0;
    announce(kAddress, kPort);
    pick(0);
    runAll();
    ASSERT_EQ(device.AqMaxIndex, 1);
    ASSERT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
    written.clear();
    statuses.clear();
  }

  Form1& win() { return *form; }
  MainWindow& root() { return form.root(); }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }
  LinkControl& link() { return LinkFaces::control(f().link()); }
  int16_t stackTop() { return pagePort().commandStackTop(); }
  bool waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }

  QByteArray replyTo(const sim::NetRequest& request) {
    const std::optional<sim::DeviceModel::NetAnswer> a = model.netAnswer(request);
    return a ? sim::makeNetReply(request, a->status, a->data) : QByteArray();
  }
  void deliver(const QByteArray& datagram) {
    readWrite().deliver(datagram, address(kAddress), kPort);
    statuses << f().Text2->text();
  }
  // One tick of the sequencer: the requests it sent.
  QList<sim::NetRequest> tickSent() {
    const qsizetype from = readWrite().sent.size();
    timer1().fire();
    QList<sim::NetRequest> sent;
    for (qsizetype k = from; k < readWrite().sent.size(); ++k)
      if (const std::optional<sim::NetRequest> r = sim::parseNetRequest(readWrite().sent[k].data)) sent << *r;
    return sent;
  }
  // Runs the stack down to the poll, the device answering every request:
  // the commands run, by number, in order.
  QList<int> runAll() {
    QList<int> ran;
    for (int n = 0; n < 100 && (stackTop() > 0 || waiting()); ++n) {
      if (waiting()) {
        ADD_FAILURE() << "a wait no reply ended";
        timer2().fire();
        continue;
      }
      const int command = pagePort().commandAt(stackTop());
      ran << command;
      for (const sim::NetRequest& r : tickSent()) {
        if (r.kind == sim::kWriteKind) written[command] = r.payload;
        deliver(replyTo(r));
      }
    }
    EXPECT_EQ(stackTop(), 0);
    return ran;
  }
  // Runs the stack, the device answering, until `command` is the next to run.
  void runUntilNext(int command) {
    for (int n = 0; n < 100 && stackTop() > 0 && pagePort().commandAt(stackTop()) != command; ++n)
      for (const sim::NetRequest& r : tickSent()) deliver(replyTo(r));
    ASSERT_EQ(pagePort().commandAt(stackTop()), command);
  }
};

using NetworkRow = Row<NetworkAfterClick>;

std::vector<NetworkRow> networkRows() {
  using T = NetworkAfterClick;
  return {
      // The type read does not wait: its reply comes while the DQ write waits.
      {"DqClickedWhileTheTypeReadIsOnTheLine",
       {{kNetwork, 31, 30}},
       {},
       [](T& t) { t.win().bt_ReadAQType->click(); },
       [](T& t) { t.win().cmdDQ3[1]->click(); },
       false,
       {15, 31, 30},
       aqOneSwitchedOn<T>},
      // "写类型" waits for its reply, which queues the same reads.
      {"DqClickedWhileTheTypeWriteIsOnTheLine",
       {{kNetwork, 31, 30}},
       {},
       writeAqTypes<T>,
       [](T& t) { t.win().cmdDQ3[1]->click(); },
       false,
       {15, 31, 30, 28, 15, 30},
       aqOneSwitchedOn<T>},
      {"ZeroWrittenWhileTheTypeWriteIsOnTheLine",
       {{kNetwork, 18, 15}},
       {},
       writeAqTypes<T>,
       [](T& t) {
         type(t.win().txt_AQV[0], QStringLiteral("0.25"));
         t.root().aqOutputPanel().bt_WriteOrOut_Click(2);
       },
       false,
       {30, 18, 15, 28, 15, 30},
       [](T& t) {
         return t.model.channels.aqVoltageZero[0] == 250 && t.win().txt_AQV[0]->text() == QStringLiteral("0.25");
       }},
      // The type read, which does not wait, voided by "写零点" and asked
      // again beneath it.
      {"ZeroWrittenWhileTheTypeReadIsOnTheLine",
       {},
       {},
       [](T& t) { t.win().bt_ReadAQType->click(); },
       [](T& t) {
         type(t.win().txt_AQV[0], QStringLiteral("0.25"));
         t.root().aqOutputPanel().bt_WriteOrOut_Click(2);
       },
       true,
       {18, 28, 15, 30},
       [](T& t) {
         return t.model.channels.aqVoltageZero[0] == 250 && t.win().txt_AQV[0]->text() == QStringLiteral("0.25");
       }},
      // The sensor-type write waits up to 5 s; its reply queues the system
      // information, which carries the AQ calibration.
      {"AqCalibrationWhileTheSensorTypeWriteIsOnTheLine",
       {{kNetwork, 10, 1}},
       {},
       [](T& t) {
         t.win().opSingle->click();
         t.win().ChnlSensor[1]->setCurrentIndex(3);
         t.win().Command3->click();
       },
       [](T& t) {
         typeAqCalibration(t);
         t.win().bt_AQAdjust->click();
       },
       false,
       {10, 1},
       [](T& t) {
         return aqCalibrationKept(t) && t.model.sysInfo.sensorTypes[1] == 3 &&
                t.statuses.contains(QStringLiteral("写AQ工程校准值成功"));
       }},
      {"AlarmLimitsWrittenThenRead",
       {{kNetwork, 51, 50}},
       [](T& t) { type(t.win().txt_AIUp[2], QStringLiteral("750")); },
       {},
       [](T& t) {
         t.root().deviceTestPanel().cmd_WriteAIWarning_Click();
         t.root().deviceTestPanel().cmd_ReadAIWarning_Click();
       },
       false,
       {51, 50, 50},
       [](T& t) {
         return t.model.channels.alarmHigh[2] == 750 && t.win().txt_AIUp[2]->text() == QStringLiteral("750");
       }},
      // The long parameter record carries the module address, the MAC, the
      // engineering values and the alarm limits.
      {"SetParametersThenGetParameters",
       {{kNetwork, 4, 1},
        {kNetwork, 4, 25},
        {kNetwork, 4, 8},
        {kNetwork, 4, 50},
        {kNetwork, 51, 50},
        {kNetwork, 76, 75}},
       [](T& t) {
         type(t.win().txtModuleAddr, QStringLiteral("7"));
         const char* mac[] = {"2", "F7", "AB", "CD", "EF", "1"};
         for (int k = 0; k < 6; ++k) type(t.win().txt_MAC[k], QString::fromLatin1(mac[k]));
         type(t.win().prjTxt[1], QStringLiteral("12345"));
         type(t.win().txt_AIUp[2], QStringLiteral("750"));
         type(t.win().txtGate[0], QStringLiteral("10"));
       },
       {},
       [](T& t) {
         t.win().cmdSetPara->click();
         getParameters(t);
       },
       false,
       {},
       [](T& t) {
         const QByteArray& r = t.written[4];
         return r.size() == 232 && u8(r, 8) == 7 && r.mid(54, 6) == QByteArray::fromHex("02F7ABCDEF01") &&
                i16(r, 73) == 12345 && i16(r, 121) == 750 && t.model.channels.alarmHigh[2] == 750 &&
                t.model.gateway[0] == 10;
       }},
      // The long record carries the PD tag too: the identity read of the
      // read-all shows the device's tag in the box the record is built from.
      {"SetParametersThenGetParametersKeepsTheTypedPdTag",
       {{kNetwork, 4, 101}},
       [](T& t) { type(t.win().txtPD_Tag, QStringLiteral("NEW-TAG")); },
       {},
       [](T& t) {
         t.win().cmdSetPara->click();
         getParameters(t);
       },
       false,
       {},
       [](T& t) { return t.written[4].mid(181, 8) == QByteArray("NEW-TAG\x1F"); }},
      // The alarm write of "置参数" has gone and the parameter write is next
      // when the operator retypes a limit and reads the alarms: the
      // parameter write, built when it runs, carries the retyped limit.
      {"AlarmRetypedAndReadWhileTheParameterWriteWaits",
       {{kNetwork, 4, 50}},
       [](T& t) { type(t.win().txt_AIUp[2], QStringLiteral("750")); },
       {},
       [](T& t) {
         t.win().cmdSetPara->click();
         t.runUntilNext(4);
         type(t.win().txt_AIUp[2], QStringLiteral("800"));
         t.root().deviceTestPanel().cmd_ReadAIWarning_Click();
       },
       false,
       {4, 50, 101},
       [](T& t) { return i16(t.written[4], 121) == 800; }},
      // The parameter script a download ("导入并下载") queues, with the
      // identity write: its flagged identity read fetches the block the
      // write sends back with the operator's device ID and PD tag. The
      // read-all leaves the identity read to the script, whose read-back
      // after the write shows the tag.
      {"DownloadScriptThenGetParameters",
       {{kNetwork, 102, 1}},
       [](T& t) { type(t.win().txtPD_Tag, QStringLiteral("NEW-TAG")); },
       {},
       [](T& t) {
         ASSERT_TRUE(t.root().parameterPanel().cmdSetPara_Vk());
         getParameters(t);
       },
       false,
       {},
       [](T& t) {
         return t.model.pdTag.startsWith("NEW-TAG") && t.win().txtPD_Tag->text().trimmed() == QStringLiteral("NEW-TAG");
       }},
      // The button shows the device stopped; the device was started since.
      {"RunStopThenGetParameters",
       {{kNetwork, 49, 1}},
       [](T& t) {
         t.model.sysInfo.runFlag = 0;
         t.link().pushCommand(1);
         t.runAll();
         t.model.sysInfo.runFlag = 1;
       },
       {},
       [](T& t) {
         t.root().deviceTestPanel().bt_RunStop_Click();
         getParameters(t);
       },
       false,
       {},
       [](T& t) { return t.model.sysInfo.runFlag == 1 && backColor(t.win().bt_RunStop) == kGreen; }},
      // The system information voided by the calibration write: asked again
      // beneath it, the whole record comes back.
      {"AqCalibrationWhileTheSystemInformationIsOnTheLine",
       {},
       [](T& t) { t.model.sysInfo.moduleAddress = 9; },
       [](T& t) { t.link().pushCommand(1); },
       [](T& t) {
         typeAqCalibration(t);
         t.win().bt_AQAdjust->click();
       },
       true,
       {10, 1},
       [](T& t) { return aqCalibrationKept(t) && t.win().txtModuleAddr->text() == QStringLiteral("9"); }},
  };
}

class NetworkReadsAfterClick : public NetworkAfterClick, public ::testing::WithParamInterface<NetworkRow> {};

TEST_P(NetworkReadsAfterClick, TheWriteSendsWhatTheOperatorSetAndTheReadsFollowIt) {
  const NetworkRow& c = GetParam();
  if (c.arrange) c.arrange(*this);
  removeLogs();
  written.clear();
  statuses.clear();
  QList<sim::NetRequest> onTheLine;
  if (c.onTheLine) {
    c.onTheLine(*this);
    onTheLine = tickSent();
    ASSERT_EQ(onTheLine.size(), 1);
  }
  c.clicks(*this);
  ASSERT_GT(stackTop(), 0) << qPrintable(f().Text2->text());
  for (const sim::NetRequest& r : onTheLine) deliver(replyTo(r));
  EXPECT_FALSE(waiting());
  const QList<int> ran = runAll();
  if (!c.ran.isEmpty()) {
    EXPECT_EQ(ran, c.ran) << qPrintable(ranText(ran));
  }
  expectReadsAfterWrites(ran, c.covers);
  EXPECT_TRUE(c.holds(*this)) << qPrintable(ranText(ran));
  EXPECT_EQ(logCount(kVoided), c.voided ? 1 : 0) << qPrintable(logText());
  EXPECT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
}

INSTANTIATE_TEST_SUITE_P(Rows, NetworkReadsAfterClick, ::testing::ValuesIn(networkRows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace after_click

std::vector<CoveredFeed> pushedAfterClickFeeds() {
  std::vector<CoveredFeed> pairs;
  const auto add = [&](const std::vector<CoveredFeed>& covers) {
    for (const CoveredFeed& pair : covers)
      if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
  };
  for (const auto& row : after_click::serialRows()) add(row.covers);
  for (const auto& row : after_click::networkRows()) add(row.covers);
  return pairs;
}

}  // namespace qlnf::test

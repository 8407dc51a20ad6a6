// The operator's writes over the network with a read that feeds them still
// on the line: its reply, whenever it comes, carries the device's value from
// before the click. It ends the wait it ends but changes nothing, so what the
// operator set is what the write sends, what the device takes and what the
// window keeps; a reply of a read that feeds nothing of the write, or of one
// whose click was refused, is shown. A voided read that brings more than the
// write's boxes is read again after the write. A DO click sends the DO write
// alone: the engineering boxes, whatever the operator left in them, stay out
// of the device's calibration.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/pc_clock.h"
#include "e2e/panels/feeding_coverage.h"
#include "e2e/window/network_window_fixture.h"
#include "link/device_link.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/aq_output_panel.h"
#include "sim/device_model.h"
#include "sim/sim_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/operator_input.h"

namespace qlnf::test {
namespace {

constexpr std::array<uint8_t, 4> kFedDevice{127, 0, 0, 2};
constexpr uint16_t kFedDevicePort = 5000;  // the fake socket binds nothing
constexpr int16_t kKeyF2 = 113, kKeyF8 = 119, kKeyF9 = 120;
constexpr uint8_t kVoltageSensor = 1;  // a sensor kind whose points the voltage tables keep
const QDateTime kPcNow(QDate(2026, 7, 9), QTime(14, 15, 16));  // a Thursday

QString voidedReadLine(const sim::NetRequest& read) {
  return QStringLiteral("写入操作员的值前发出的读请求（服务%1 项%2 索引%3）的应答已作废，未处理")
      .arg(read.service)
      .arg(read.item)
      .arg(read.index);
}

// What a read of these words returns from the device as it is now.
QByteArray deviceRead(sim::DeviceModel& m, uint16_t service, uint16_t item) {
  sim::NetRequest r;
  r.kind = sim::kReadKind;
  r.service = service;
  r.item = item;
  return m.netAnswer(r)->data;
}

// The main window on the fake platform, picked a HOL8A00 (device type 0x20:
// AI 0..5, AQ 0 a voltage output, AQ 1 a switching one) that answers every
// request from its simulated model; the start-up reads are done. The PC's
// clock is the test's.
class NetworkWritesInFlight : public NetworkWindowTest {
 public:
  void SetUp() override {
    NetworkWindowTest::SetUp();
    setPcClock([] { return kPcNow; });
    model.sysInfo.deviceType = 0x20;
    model.identifyAs(193, 2, "HOL8A00");
    model.channels.aqTypes[1] = 2;
    model.channels.aqDqBits = 0;
    model.channels.dqBits = 0;  // every output off, as the window starts
    announce(kFedDevice, kFedDevicePort);
    pick(0);
    runStack();
    // The start-up asks for the internal calibration before the system
    // information has told the AI channels, so that read is skipped; the
    // operator reads the values before changing them.
    LinkFaces::control(window().link()).pushCommand(181);
    runStack();
    // The poll's I/O read: the DO buttons wait for the outputs' states.
    deliver(replyTo(sendRead(13, std::nullopt)));
    ASSERT_EQ(device.AiMaxIndex, 5);
    ASSERT_EQ(device.AqMaxIndex, 1);
    ASSERT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
    removeLogs();
  }
  void TearDown() override { setPcClock({}); }

  Form1& window() { return *form; }
  MainWindow& root() { return form.root(); }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }
  int16_t stackTop() { return pagePort().commandStackTop(); }
  bool waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }

  // The device's reply to `request`, from the model as it is now.
  QByteArray replyTo(const sim::NetRequest& request) {
    const std::optional<sim::DeviceModel::NetAnswer> a = model.netAnswer(request);
    return a ? sim::makeNetReply(request, a->status, a->data) : QByteArray();
  }
  void deliver(const QByteArray& datagram) { readWrite().deliver(datagram, address(kFedDevice), kFedDevicePort); }

  // One tick of the sequencer: the requests it sent.
  QList<sim::NetRequest> tickSent() {
    const qsizetype from = readWrite().sent.size();
    timer1().fire();
    QList<sim::NetRequest> sent;
    for (qsizetype k = from; k < readWrite().sent.size(); ++k) {
      const std::optional<sim::NetRequest> r = sim::parseNetRequest(readWrite().sent[k].data);
      EXPECT_TRUE(r) << readWrite().sent[k].data.toHex().constData();
      if (r) sent << *r;
    }
    return sent;
  }

  // Runs the stack down to the poll, the device answering every request;
  // the writes sent, as "service/item/index: data".
  std::vector<std::string> runStack() {
    std::vector<std::string> writes;
    for (int n = 0; n < 100 && (stackTop() > 0 || waiting()); ++n) {
      if (waiting()) {
        ADD_FAILURE() << "a wait no reply ended";
        timer2().fire();
        continue;
      }
      for (const sim::NetRequest& r : tickSent()) {
        requests.push_back(QStringLiteral("%1 %2/%3/%4")
                               .arg(r.kind == sim::kWriteKind ? QStringLiteral("W") : QStringLiteral("R"))
                               .arg(r.service)
                               .arg(r.item)
                               .arg(r.index)
                               .toStdString());
        if (r.kind == sim::kWriteKind)
          writes.push_back(QStringLiteral("%1/%2/%3: %4")
                               .arg(r.service)
                               .arg(r.item)
                               .arg(r.index)
                               .arg(QString::fromLatin1(r.payload.toHex()))
                               .toStdString());
        deliver(replyTo(r));
      }
    }
    EXPECT_EQ(stackTop(), 0);
    EXPECT_FALSE(waiting());
    return writes;
  }

  // `read` goes out on its own and is left on the line: its request.
  sim::NetRequest sendRead(int16_t read, std::optional<int32_t> argument) {
    EXPECT_EQ(stackTop(), 0);
    LinkControl& link = LinkFaces::control(f().link());
    if (argument)
      link.pushCommand(read, *argument);
    else
      link.pushCommand(read);
    const QList<sim::NetRequest> sent = tickSent();
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(stackTop(), 0);
    return sent.value(0);
  }

  sim::DeviceModel model;
  // Every request runStack sent, as "W service/item/index" or "R ...".
  std::vector<std::string> requests;
};

// One of the operator's network writes, with a read that feeds it on the
// line at the click, and the catalogue's (write, read) pairs the row covers:
// each fails when that one entry is left out of the write's `fedBy`.
struct FedWrite {
  const char* name = "";
  std::vector<CoveredFeed> covers = {};
  int16_t read = 0;                                   // on the line at the click
  std::optional<int32_t> readArgument = std::nullopt;  // what the read is pushed with, if anything
  bool timedOut = false;                              // its reply comes after its time-out
  bool repliesAfterTheWrite = false;                  // its reply comes once the write has gone
  // What changed in the device since the window last read it, before it
  // answers the read on the line; the same click with nothing on the line
  // is made on the device as it was.
  std::function<void(sim::DeviceModel&)> deviceChanged = {};
  std::function<void(Form1&)> edit = {};                   // what the operator changes
  std::function<void(NetworkWritesInFlight&)> click = {};  // and how the write is asked for
  std::function<bool(Form1&, DeviceState&)> shown = {};    // the window shows the change
  std::function<bool(sim::DeviceModel&)> written = {};     // and the device took it
  const char* question = "";                               // the box the click shows, answered "是"
  // What the operator's next click, with nothing on the line, sends.
  std::function<void(NetworkWritesInFlight&)> next = {};
};

void PrintTo(const FedWrite& c, std::ostream* os) { *os << c.name; }

CoveredFeed networkFeed(int16_t write, int16_t read) { return {Transport::Network, write, read}; }

const QDate kOperatorClockDate(2025, 3, 14);
const QTime kOperatorClockTime(8, 9, 10);

void setOperatorClock(Form1& f) {
  f.clkDate->setDate(kOperatorClockDate);
  f.clkTime->setTime(kOperatorClockTime);
  f.Combo_WeekDay->setCurrentIndex(4);  // Friday
}
bool operatorClockShown(Form1& f, DeviceState&) {
  return f.clkDate->date() == kOperatorClockDate && f.clkTime->time() == kOperatorClockTime &&
         f.Combo_WeekDay->currentIndex() == 4;
}
bool operatorClockWritten(sim::DeviceModel& m) {
  const sim::DeviceClock& c = m.clock;
  return c.year == 2025 && c.month == 3 && c.day == 14 && c.hour == 8 && c.minute == 9 && c.second == 10 &&
         c.weekday == 5;
}

std::vector<FedWrite> fedWrites() {
  const auto click = [](QPushButton* Form1::*button) {
    return [button](NetworkWritesInFlight& t) { (t.window().*button)->click(); };
  };
  return {
      // "写时钟" queues the clock write (17) and the weekday write (64) in
      // one go, 17 first: a read on the line is voided as 17 is queued, so
      // this row fails only once neither write names the clock read.
      {.name = "Clock",
       .covers = {networkFeed(17, 12)},
       .read = 12,
       .edit = setOperatorClock,
       .click = click(&Form1::cmdWrclock),
       .shown = operatorClockShown,
       .written = operatorClockWritten},
      // "读时钟" clicked while both writes wait: its clock read goes beneath
      // the clock write, not between the weekday write (which runs first)
      // and it. The row that fails when the clock write alone leaves the
      // clock read out.
      {.name = "ClockReadAgainBeforeTheWritesGo",
       .covers = {networkFeed(17, 12)},
       .read = 12,
       .edit = setOperatorClock,
       .click =
           [](NetworkWritesInFlight& t) {
             t.window().cmdWrclock->click();
             t.window().cmdReclock->click();
           },
       .shown = operatorClockShown,
       .written = operatorClockWritten},
      // The weekday read feeds the weekday write; it is voided by whichever
      // of the two writes is queued first, the clock write, so the row fails
      // only once neither names it.
      {.name = "ClockFromThePc",
       .covers = {networkFeed(64, 63)},
       .read = 63,
       .edit = [](Form1&) {},
       .click = click(&Form1::cmdNowclock),
       .shown =
           [](Form1& f, DeviceState&) {
             return f.clkDate->date() == kPcNow.date() && f.clkTime->time() == kPcNow.time() &&
                    f.Combo_WeekDay->currentIndex() == 3;
           },
       .written =
           [](sim::DeviceModel& m) {
             const sim::DeviceClock& c = m.clock;
             return c.year == 2026 && c.month == 7 && c.day == 9 && c.hour == 14 && c.minute == 15 &&
                    c.second == 16 && c.weekday == 4;
           }},
      {.name = "Mac",
       .covers = {networkFeed(26, 25)},
       .read = 25,
       .edit =
           [](Form1& f) {
             f.ophandornot[0]->setChecked(true);
             const char* mac[] = {"2", "F7", "AB", "CD", "EF", "1"};
             for (int k = 0; k < 6; ++k) type(f.txt_MAC[k], QString::fromLatin1(mac[k]));
           },
       .click = click(&Form1::bt_MAC),
       .shown =
           [](Form1& f, DeviceState&) {
             return f.txt_MAC[2]->text() == QStringLiteral("AB") && f.txt_MAC[5]->text() == QStringLiteral("1");
           },
       .written = [](sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xF7, 0xAB, 0xCD, 0xEF, 0x01}; }},
      // Its reply comes after the time-out, within the link's reply window.
      {.name = "GatewayAfterTheReadTimedOut",
       .covers = {networkFeed(76, 75)},
       .read = 75,
       .timedOut = true,
       .edit =
           [](Form1& f) {
             const char* gate[] = {"10", "1", "2", "254"};
             const char* mask[] = {"255", "255", "0", "0"};
             for (int k = 0; k < 4; ++k) {
               type(f.txtGate[k], QString::fromLatin1(gate[k]));
               type(f.txtSubNet[k], QString::fromLatin1(mask[k]));
             }
           },
       .click = click(&Form1::bt_NetGate),
       .shown =
           [](Form1& f, DeviceState&) {
             return f.txtGate[0]->text() == QStringLiteral("10") && f.txtSubNet[2]->text() == QStringLiteral("0");
           },
       .written = [](sim::DeviceModel& m) { return m.gateway == std::array<uint8_t, 8>{10, 1, 2, 254, 255, 255, 0, 0}; }},
      {.name = "AlarmLimits",
       .covers = {networkFeed(51, 50)},
       .read = 50,
       .edit =
           [](Form1& f) {
             type(f.txt_AIUp[2], QStringLiteral("750"));
             type(f.txt_AIDown[2], QStringLiteral("-50"));
           },
       .click = click(&Form1::cmd_WriteAIWarning),
       .shown =
           [](Form1& f, DeviceState&) {
             return f.txt_AIUp[2]->text() == QStringLiteral("750") && f.txt_AIDown[2]->text() == QStringLiteral("-50");
           },
       .written = [](sim::DeviceModel& m) { return m.channels.alarmHigh[2] == 750 && m.channels.alarmLow[2] == -50; }},
      {.name = "EngineeringCalibration",
       .covers = {networkFeed(9, 8)},
       .read = 8,
       .edit = [](Form1& f) { type(f.prjTxt[1], QStringLiteral("12345")); },
       .click = click(&Form1::cmdWriteprj),
       .shown = [](Form1& f, DeviceState&) { return f.prjTxt[1]->text() == QStringLiteral("12345"); },
       .written = [](sim::DeviceModel& m) { return i16(deviceRead(m, 10003, 4), 2) == 12345; }},
      {.name = "InternalCalibration",
       .covers = {networkFeed(180, 181)},
       .read = 181,
       .edit = [](Form1& f) { type(f.txt_LeiCkeck[1], QStringLiteral("321")); },
       .click = click(&Form1::Cmd_LeiCheck),
       .shown = [](Form1& f, DeviceState&) { return f.txt_LeiCkeck[1]->text() == QStringLiteral("321"); },
       .written = [](sim::DeviceModel& m) { return i16(deviceRead(m, 10003, 21), 2) == 321; }},
      {.name = "ZeroPoints",
       .covers = {networkFeed(6, 2)},
       .read = 2,
       .edit =
           [](Form1& f) {
             f.Form_KeyUp(kKeyF8, 0);
             type(f.ChnlDis[16 + 1], QStringLiteral("1500"));
           },
       .click = [](NetworkWritesInFlight& t) { t.window().Form_KeyUp(kKeyF2, 0); },
       .shown = [](Form1& f, DeviceState&) { return f.ChnlDis[16 + 1]->text() == QStringLiteral("1500"); },
       .written = [](sim::DeviceModel& m) { return i32(deviceRead(m, 10003, 2), 4) == 1500; },
       .question = "确实要保存零点？"},
      {.name = "FullPoints",
       .covers = {networkFeed(7, 3)},
       .read = 3,
       .edit =
           [](Form1& f) {
             f.Form_KeyUp(kKeyF9, 0);
             type(f.ChnlDis[32 + 1], QStringLiteral("60500"));
           },
       .click = [](NetworkWritesInFlight& t) { t.window().Form_KeyUp(kKeyF2, 0); },
       .shown = [](Form1& f, DeviceState&) { return f.ChnlDis[32 + 1]->text() == QStringLiteral("60500"); },
       .written = [](sim::DeviceModel& m) { return i32(deviceRead(m, 10003, 3), 4) == 60500; },
       .question = "确实要保存满度？"},
      // The click switches the lamp in the state the write is built from.
      {.name = "Lamp",
       .covers = {networkFeed(24, 23)},
       .read = 23,
       .edit = [](Form1&) {},
       .click = [](NetworkWritesInFlight& t) { t.window().LightState[3]->click(); },
       .shown = [](Form1& f, DeviceState& d) { return d.LampStates[3] == 1 && backColor(f.LightState[3]) == kGreen; },
       .written = [](sim::DeviceModel& m) { return m.channels.lamps[3] == 1; }},
      {.name = "AqAsDq",
       .covers = {networkFeed(31, 30)},
       .read = 30,
       .edit = [](Form1&) {},
       .click = [](NetworkWritesInFlight& t) { t.window().cmdDQ3[1]->click(); },
       .shown = [](Form1& f, DeviceState& d) { return d.AqDqStates[1] == 1 && backColor(f.cmdDQ3[1]) == kOn; },
       .written = [](sim::DeviceModel& m) { return m.channels.aqDqBits == 0x02; }},
      {.name = "AqCalibration",
       .covers = {networkFeed(10, 1)},
       .read = 1,
       .edit =
           [](Form1& f) {
             type(f.txt_AQjust[0], QStringLiteral("-77"));
             type(f.txt_AQjust[1], QStringLiteral("88"));
           },
       .click = click(&Form1::bt_AQAdjust),
       .shown =
           [](Form1& f, DeviceState&) {
             return f.txt_AQjust[0]->text() == QStringLiteral("-77") && f.txt_AQjust[1]->text() == QStringLiteral("88");
           },
       .written = [](sim::DeviceModel& m) { return m.sysInfo.aqCalibration[0] == -77 && m.sysInfo.aqCalibration[1] == 88; }},
      // "写零点" of AQ 0, the voltage output.
      {.name = "AqZeroPoint",
       .covers = {networkFeed(18, 15)},
       .read = 15,
       .readArgument = 0,
       .edit = [](Form1& f) { type(f.txt_AQV[0], QStringLiteral("0.25")); },
       .click = [](NetworkWritesInFlight& t) { t.root().aqOutputPanel().bt_WriteOrOut_Click(2); },
       .shown = [](Form1& f, DeviceState&) { return f.txt_AQV[0]->text() == QStringLiteral("0.25"); },
       .written = [](sim::DeviceModel& m) { return m.channels.aqVoltageZero[0] == 250; }},
      // The operator lists AQ 0 as a current output: the block takes the
      // current box, whatever type the device's reply would put back.
      {.name = "AqZeroPointWithTheTypesOnTheLine",
       .covers = {networkFeed(18, 28)},
       .read = 28,
       .edit =
           [](Form1& f) {
             f.ComboType2[0]->setCurrentIndex(1);
             type(f.txt_AQM[0], QStringLiteral("12.5"));
           },
       .click = [](NetworkWritesInFlight& t) { t.root().aqOutputPanel().bt_WriteOrOut_Click(2); },
       .shown = [](Form1& f, DeviceState&) { return f.txt_AQM[0]->text() == QStringLiteral("12.5"); },
       // The device keeps AQ 0 a voltage output and files the value there.
       .written = [](sim::DeviceModel& m) { return m.channels.aqVoltageZero[0] == 12500; }},
      // The poll's I/O read does not wait: its reply can come after the DO
      // write has gone, and would put the outputs from before the click back.
      {.name = "DigitalOutput",
       .covers = {networkFeed(14, 13)},
       .read = 13,
       .repliesAfterTheWrite = true,
       .edit = [](Form1&) {},
       .click = [](NetworkWritesInFlight& t) { t.window().ComdIO[1]->click(); },
       .shown = [](Form1& f, DeviceState& d) { return d.DoStates[1] == 1 && backColor(f.ComdIO[1]) == kOn; },
       .written = [](sim::DeviceModel& m) { return m.channels.dqBits == 0x02u; },
       .next =
           [](NetworkWritesInFlight& t) {
             t.window().ComdIO[1]->click();
             EXPECT_EQ(t.runStack(), std::vector<std::string>{"10003/14/0: 000000000000"});
             EXPECT_EQ(t.model.channels.dqBits, 0u);
           }},
      // The system information reselects each sensor list from the kinds
      // the device was last given (channel 1: a voltage kind; the operator
      // has turned its list to another since), and a list that changes has
      // its zero and full boxes rewritten from the tables the click filed.
      // Only a value typed after the click is lost so: the operator
      // corrects channel 1's point while the write waits.
      {.name = "ZeroPointCorrectedWhileTheWriteWaits",
       .covers = {networkFeed(6, 1)},
       .read = 1,
       .edit =
           [](Form1& f) {
             f.device().SysInfo.SensorTypes[1] = kVoltageSensor;
             f.ChnlSensor[1]->setCurrentIndex(0);
             f.Form_KeyUp(kKeyF8, 0);
             type(f.ChnlDis[16 + 1], QStringLiteral("1500"));
           },
       .click =
           [](NetworkWritesInFlight& t) {
             t.window().Form_KeyUp(kKeyF2, 0);
             type(t.window().ChnlDis[16 + 1], QStringLiteral("1600"));
           },
       .shown = [](Form1& f, DeviceState&) { return f.ChnlDis[16 + 1]->text() == QStringLiteral("1600"); },
       .written = [](sim::DeviceModel& m) { return i32(deviceRead(m, 10003, 2), 4) == 1600; },
       .question = "确实要保存零点？"},
      {.name = "FullPointCorrectedWhileTheWriteWaits",
       .covers = {networkFeed(7, 1)},
       .read = 1,
       .edit =
           [](Form1& f) {
             f.device().SysInfo.SensorTypes[1] = kVoltageSensor;
             f.ChnlSensor[1]->setCurrentIndex(0);
             f.Form_KeyUp(kKeyF9, 0);
             type(f.ChnlDis[32 + 1], QStringLiteral("60500"));
           },
       .click =
           [](NetworkWritesInFlight& t) {
             t.window().Form_KeyUp(kKeyF2, 0);
             type(t.window().ChnlDis[32 + 1], QStringLiteral("61000"));
           },
       .shown = [](Form1& f, DeviceState&) { return f.ChnlDis[32 + 1]->text() == QStringLiteral("61000"); },
       .written = [](sim::DeviceModel& m) { return i32(deviceRead(m, 10003, 3), 4) == 61000; },
       .question = "确实要保存满度？"},
      // The device stopped since the window last read it: the operator sees
      // it running and stops it; the record would paint the button grey and
      // the write would start the device.
      {.name = "RunStop",
       .covers = {networkFeed(49, 1)},
       .read = 1,
       .deviceChanged = [](sim::DeviceModel& m) { m.sysInfo.runFlag = 0; },
       .edit = [](Form1&) {},
       .click = click(&Form1::bt_RunStop),
       .shown = [](Form1& f, DeviceState&) { return backColor(f.bt_RunStop) == kGrey; },
       .written = [](sim::DeviceModel& m) { return m.sysInfo.runFlag == 0; }},
  };
}

class NetworkReadOnTheLine : public NetworkWritesInFlight, public ::testing::WithParamInterface<FedWrite> {};

TEST_P(NetworkReadOnTheLine, ItsReplyIsDroppedAndTheWriteSendsWhatTheOperatorSet) {
  const FedWrite& c = GetParam();
  const sim::DeviceModel before = model;
  if (c.deviceChanged) c.deviceChanged(model);

  // The read goes out; its reply will carry the device's value as it is now.
  const sim::NetRequest read = sendRead(c.read, c.readArgument);
  ASSERT_EQ(read.kind, sim::kReadKind);
  const QByteArray stale = replyTo(read);
  c.edit(f());
  c.click(*this);
  ASSERT_GT(stackTop(), 0) << qPrintable(f().Text2->text());
  if (c.timedOut) {
    ASSERT_TRUE(waiting());
    timer2().fire();
  }
  const auto staleReplyComes = [&] {
    deliver(stale);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(logCount(voidedReadLine(read)), 1);
  };
  if (!c.repliesAfterTheWrite) staleReplyComes();
  const std::vector<std::string> writes = runStack();
  if (c.repliesAfterTheWrite) staleReplyComes();
  EXPECT_FALSE(writes.empty());
  EXPECT_TRUE(c.written(model));
  EXPECT_TRUE(c.shown(f(), device));
  // That one reply, and no other, was dropped.
  EXPECT_EQ(logCount(QStringLiteral("的应答已作废")), 1) << qPrintable(logText());
  EXPECT_EQ(dialogs().texts().join(u'|').toStdString(), c.question);
  if (c.next) c.next(*this);

  // The device as it was and the window as the read shows it; the same
  // change and click with nothing on the line send the same bytes, and
  // nothing is dropped.
  model = before;
  deliver(replyTo(sendRead(c.read, c.readArgument)));
  runStack();
  c.edit(f());
  c.click(*this);
  EXPECT_EQ(runStack(), writes);
  EXPECT_TRUE(c.written(model));
  EXPECT_EQ(logCount(QStringLiteral("的应答已作废")), 1) << qPrintable(logText());
}

INSTANTIATE_TEST_SUITE_P(Writes, NetworkReadOnTheLine, ::testing::ValuesIn(fedWrites()),
                         [](const auto& info) { return std::string(info.param.name); });

// A read in flight whose reply fills nothing the write is built from: its
// reply is handled as ever.
TEST_F(NetworkWritesInFlight, AReplyOfAReadThatFeedsNotTheWriteIsStillShown) {
  struct Case {
    const char* name;
    int16_t read;
    std::function<void(Form1&)> blank;  // what the read's reply is to fill
    std::function<void(NetworkWritesInFlight&)> click;
    std::function<bool(Form1&)> filled;
    std::function<bool(sim::DeviceModel&)> written;
  };
  const Case cases[] = {
      {"the MAC read while the gateway is written",
       25,
       [](Form1& f) {
         for (QLineEdit* box : f.txt_MAC) box->clear();
       },
       [](NetworkWritesInFlight& t) {
         type(t.window().txtGate[3], QStringLiteral("99"));
         t.window().bt_NetGate->click();
       },
       [](Form1& f) {
         return f.txt_MAC[1]->text() == QStringLiteral("F7") && f.txt_MAC[5]->text() == QStringLiteral("78");
       },
       [](sim::DeviceModel& m) { return m.gateway[3] == 99; }},
      {"the alarm read while the MAC is written",
       50,
       [](Form1& f) { f.txt_AIUp[0]->clear(); },
       [](NetworkWritesInFlight& t) {
         t.window().ophandornot[0]->setChecked(true);
         type(t.window().txt_MAC[5], QStringLiteral("9A"));
         t.window().bt_MAC->click();
       },
       [](Form1& f) { return f.txt_AIUp[0]->text() == QStringLiteral("1000"); },
       [](sim::DeviceModel& m) { return m.mac[5] == 0x9A; }},
      // Over the network the engineering read brings the values alone, no
      // sensor types: the type write leaves it to be shown.
      {"the engineering read while the sensor types are written",
       8,
       [](Form1& f) { f.prjTxt[1]->clear(); },
       [](NetworkWritesInFlight& t) {
         t.window().opSingle->click();
         t.window().ChnlSensor[1]->setCurrentIndex(3);
         t.window().Command3->click();
       },
       [](Form1& f) { return f.prjTxt[1]->text() == QStringLiteral("10001"); },
       [](sim::DeviceModel& m) { return m.sysInfo.sensorTypes[1] == 3; }},
      {"the clock read while a lamp is switched",
       12,
       [](Form1& f) { f.clkDate->setDate(QDate(2000, 1, 1)); },
       [](NetworkWritesInFlight& t) { t.window().LightState[5]->click(); },
       [](Form1& f) { return f.clkDate->date() == QDate(2024, 5, 20); },
       [](sim::DeviceModel& m) { return m.channels.lamps[5] == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    c.blank(f());
    const sim::NetRequest read = sendRead(c.read, std::nullopt);
    const QByteArray reply = replyTo(read);
    c.click(*this);
    ASSERT_GT(stackTop(), 0);
    deliver(reply);
    EXPECT_TRUE(c.filled(f()));
    EXPECT_FALSE(waiting());
    runStack();
    EXPECT_TRUE(c.written(model));
    EXPECT_TRUE(c.filled(f()));
    EXPECT_TRUE(logText().isEmpty()) << qPrintable(logText());
  }
  EXPECT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
}

// The engineering boxes hold a value the device does not (typed and never
// written): a DO click switches the output and sends nothing else, so the
// device's engineering calibration stays as it was.
TEST_F(NetworkWritesInFlight, ADoClickSwitchesTheOutputAndLeavesTheEngineeringCalibration) {
  deliver(replyTo(sendRead(8, std::nullopt)));
  runStack();
  const QByteArray engineering = deviceRead(model, 10003, 4);
  ASSERT_EQ(f().prjTxt[1]->text(), QString::number(i16(engineering, 2)));
  type(f().prjTxt[1], QStringLiteral("12345"));
  ASSERT_EQ(device.DoStates[1], 0);

  ASSERT_TRUE(f().ComdIO[1]->isEnabled());
  f().ComdIO[1]->click();
  EXPECT_EQ(runStack(), std::vector<std::string>{"10003/14/0: 020000000000"});
  EXPECT_EQ(deviceRead(model, 10003, 4), engineering);
  EXPECT_EQ(model.channels.dqBits, 0x02u);
  EXPECT_EQ(device.DoStates[1], 1);
  EXPECT_EQ(backColor(f().ComdIO[1]), kOn);
  EXPECT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
}

// A click whose checks refuse it queues nothing and voids nothing: the reply
// of the read that feeds its write is shown as ever.
TEST_F(NetworkWritesInFlight, ARefusedClickLeavesTheFeedingReadsReplyToBeShown) {
  model.sysInfo.aqCalibration[0] = 55;
  const sim::NetRequest read = sendRead(1, std::nullopt);
  type(f().txt_AQjust[0], QStringLiteral("abc"));
  f().bt_AQAdjust->click();
  EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("0号AQ工程校准值错误！")});
  EXPECT_EQ(stackTop(), 0);
  deliver(replyTo(read));
  EXPECT_EQ(f().txt_AQjust[0]->text(), QStringLiteral("55"));
  EXPECT_EQ(stackTop(), 0);
  EXPECT_EQ(logCount(QStringLiteral("的应答已作废")), 0) << qPrintable(logText());
}

// The AQ calibration clicked with the system information on the line: the
// record is voided, asked again beneath the write and shown whole once the
// write has gone, as the device then holds it.
TEST_F(NetworkWritesInFlight, AVoidedSystemInformationReadIsAskedAgainAfterTheWriteAndShownWhole) {
  const sim::NetRequest read = sendRead(1, std::nullopt);
  const QByteArray stale = replyTo(read);
  // The device's record changes after that answer; a sensor list the
  // record selects stands elsewhere.
  model.sysInfo.serialNumber = 4321;
  model.sysInfo.runFlag = 0;
  f().ChnlSensor[1]->setCurrentIndex(3);
  type(f().txt_AQjust[0], QStringLiteral("-77"));
  type(f().txt_AQjust[1], QStringLiteral("88"));
  f().bt_AQAdjust->click();
  deliver(stale);
  EXPECT_EQ(logCount(voidedReadLine(read)), 1);
  EXPECT_EQ(f().txtSeries->text(), QStringLiteral("1234"));

  requests.clear();
  runStack();
  EXPECT_EQ(requests, (std::vector<std::string>{"W 10003/10/0", "R 10003/1/0"}));
  EXPECT_EQ(model.sysInfo.aqCalibration[0], -77);
  EXPECT_EQ(model.sysInfo.aqCalibration[1], 88);
  EXPECT_EQ(f().txtSeries->text(), QStringLiteral("4321"));
  EXPECT_EQ(backColor(f().bt_RunStop), kGrey);
  EXPECT_EQ(f().ChnlSensor[1]->currentIndex(), 0);
  EXPECT_EQ(f().txt_AQjust[0]->text(), QStringLiteral("-77"));
  EXPECT_EQ(logCount(QStringLiteral("的应答已作废")), 1) << qPrintable(logText());
}

// A voided read is asked again only when its row says so and its reply
// could still have come: sent within the link's three-second reply window.
TEST_F(NetworkWritesInFlight, OnlyAFlaggedReadSentWithinThreeSecondsIsAskedAgain) {
  qint64 nowMs = 1'000'000'000;
  f().link().setClockMs([&nowMs] { return nowMs; });
  const auto aqCalibration = [](NetworkWritesInFlight& t) {
    type(t.window().txt_AQjust[0], QStringLiteral("-7"));
    t.window().bt_AQAdjust->click();
  };
  struct Case {
    const char* name;
    int16_t read;
    qint64 ageMs;  // how long before the click the read was sent
    std::function<void(NetworkWritesInFlight&)> click;
    std::vector<std::string> sent;  // what the stack sends after the click
  };
  const Case cases[] = {
      {"the system information under the AQ calibration", 1, 0, aqCalibration, {"W 10003/10/0", "R 10003/1/0"}},
      // Still the latest read, so its reply would still be handled.
      {"the system information sent 3.5 s before the click", 1, 3500, aqCalibration, {"W 10003/10/0"}},
      {"the MAC read under the MAC write",
       25,
       0,
       [](NetworkWritesInFlight& t) {
         t.window().ophandornot[0]->setChecked(true);
         type(t.window().txt_MAC[5], QStringLiteral("9A"));
         t.window().bt_MAC->click();
       },
       {"W 10003/19/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    const sim::NetRequest read = sendRead(c.read, std::nullopt);
    const QByteArray stale = replyTo(read);
    nowMs += c.ageMs;
    c.click(*this);
    deliver(stale);
    EXPECT_EQ(logCount(voidedReadLine(read)), 1);
    requests.clear();
    runStack();
    EXPECT_EQ(requests, c.sent);
    nowMs += 10'000;
  }
  EXPECT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
}

}  // namespace

std::vector<CoveredFeed> networkInFlightFeeds() {
  std::vector<CoveredFeed> feeds;
  for (const FedWrite& row : fedWrites())
    for (const CoveredFeed& feed : row.covers)
      if (std::find(feeds.begin(), feeds.end(), feed) == feeds.end()) feeds.push_back(feed);
  return feeds;
}

}  // namespace qlnf::test

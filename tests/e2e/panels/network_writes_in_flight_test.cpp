// The operator's writes over the network with a read that feeds them still
// on the line: its reply, whenever it comes, carries the device's value from
// before the click. It ends the wait it ends but changes nothing, so what the
// operator set is what the write sends, what the device takes and what the
// window keeps; a reply of a read that feeds nothing of the write is shown.
// A DO click sends the DO write alone: the engineering boxes, whatever the
// operator left in them, stay out of the device's calibration.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/pc_clock.h"
#include "e2e/window/network_window_fixture.h"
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
    announce(kFedDevice, kFedDevicePort);
    pick(0);
    runStack();
    // The start-up asks for the internal calibration before the system
    // information has told the AI channels, so that read is skipped; the
    // operator reads the values before changing them.
    LinkFaces::control(window().link()).pushCommand(181);
    runStack();
    ASSERT_EQ(device.AiMaxIndex, 5);
    ASSERT_EQ(device.AqMaxIndex, 1);
    ASSERT_TRUE(dialogs().transcript.empty()) << qPrintable(dialogs().texts().join(u'|'));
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
};

// One of the operator's network writes, with a read that feeds it.
struct FedWrite {
  const char* name;
  int16_t read;                                       // on the line at the click
  std::optional<int32_t> readArgument;                // what the read is pushed with, if anything
  bool timedOut;                                      // its reply comes after its time-out
  std::function<void(Form1&)> edit;                   // what the operator changes
  std::function<void(NetworkWritesInFlight&)> click;  // and how the write is asked for
  std::function<bool(Form1&, DeviceState&)> shown;    // the window shows the change
  std::function<bool(sim::DeviceModel&)> written;     // and the device took it
  const char* question;                               // the box the click shows, answered "是"
};

std::vector<FedWrite> fedWrites() {
  const auto click = [](QPushButton* Form1::*button) {
    return [button](NetworkWritesInFlight& t) { (t.window().*button)->click(); };
  };
  return {
      {"\"写时钟\", the clock read",
       12,
       {},
       false,
       [](Form1& f) {
         f.clkDate->setDate(QDate(2025, 3, 14));
         f.clkTime->setTime(QTime(8, 9, 10));
         f.Combo_WeekDay->setCurrentIndex(4);  // Friday
       },
       click(&Form1::cmdWrclock),
       [](Form1& f, DeviceState&) {
         return f.clkDate->date() == QDate(2025, 3, 14) && f.clkTime->time() == QTime(8, 9, 10) &&
                f.Combo_WeekDay->currentIndex() == 4;
       },
       [](sim::DeviceModel& m) {
         const sim::DeviceClock& c = m.clock;
         return c.year == 2025 && c.month == 3 && c.day == 14 && c.hour == 8 && c.minute == 9 && c.second == 10 &&
                c.weekday == 5;
       },
       ""},
      {"\"初始化\" (the PC's clock), the weekday read",
       63,
       {},
       false,
       [](Form1&) {},
       click(&Form1::cmdNowclock),
       [](Form1& f, DeviceState&) {
         return f.clkDate->date() == kPcNow.date() && f.clkTime->time() == kPcNow.time() &&
                f.Combo_WeekDay->currentIndex() == 3;
       },
       [](sim::DeviceModel& m) {
         const sim::DeviceClock& c = m.clock;
         return c.year == 2026 && c.month == 7 && c.day == 9 && c.hour == 14 && c.minute == 15 && c.second == 16 &&
                c.weekday == 4;
       },
       ""},
      {"the MAC address, its read",
       25,
       {},
       false,
       [](Form1& f) {
         f.ophandornot[0]->setChecked(true);
         const char* mac[] = {"2", "F7", "AB", "CD", "EF", "1"};
         for (int k = 0; k < 6; ++k) type(f.txt_MAC[k], QString::fromLatin1(mac[k]));
       },
       click(&Form1::bt_MAC),
       [](Form1& f, DeviceState&) {
         return f.txt_MAC[2]->text() == QStringLiteral("AB") && f.txt_MAC[5]->text() == QStringLiteral("1");
       },
       [](sim::DeviceModel& m) { return m.mac == std::array<uint8_t, 6>{0x02, 0xF7, 0xAB, 0xCD, 0xEF, 0x01}; },
       ""},
      // Its reply comes after the time-out, within the link's reply window.
      {"the gateway, its read timed out",
       75,
       {},
       true,
       [](Form1& f) {
         const char* gate[] = {"10", "1", "2", "254"};
         const char* mask[] = {"255", "255", "0", "0"};
         for (int k = 0; k < 4; ++k) {
           type(f.txtGate[k], QString::fromLatin1(gate[k]));
           type(f.txtSubNet[k], QString::fromLatin1(mask[k]));
         }
       },
       click(&Form1::bt_NetGate),
       [](Form1& f, DeviceState&) {
         return f.txtGate[0]->text() == QStringLiteral("10") && f.txtSubNet[2]->text() == QStringLiteral("0");
       },
       [](sim::DeviceModel& m) { return m.gateway == std::array<uint8_t, 8>{10, 1, 2, 254, 255, 255, 0, 0}; },
       ""},
      {"the alarm limits, their read",
       50,
       {},
       false,
       [](Form1& f) {
         type(f.txt_AIUp[2], QStringLiteral("750"));
         type(f.txt_AIDown[2], QStringLiteral("-50"));
       },
       click(&Form1::cmd_WriteAIWarning),
       [](Form1& f, DeviceState&) {
         return f.txt_AIUp[2]->text() == QStringLiteral("750") && f.txt_AIDown[2]->text() == QStringLiteral("-50");
       },
       [](sim::DeviceModel& m) { return m.channels.alarmHigh[2] == 750 && m.channels.alarmLow[2] == -50; },
       ""},
      {"the engineering calibration, its read",
       8,
       {},
       false,
       [](Form1& f) { type(f.prjTxt[1], QStringLiteral("12345")); },
       click(&Form1::cmdWriteprj),
       [](Form1& f, DeviceState&) { return f.prjTxt[1]->text() == QStringLiteral("12345"); },
       [](sim::DeviceModel& m) { return i16(deviceRead(m, 10003, 4), 2) == 12345; },
       ""},
      {"the internal calibration, its read",
       181,
       {},
       false,
       [](Form1& f) { type(f.txt_LeiCkeck[1], QStringLiteral("321")); },
       click(&Form1::Cmd_LeiCheck),
       [](Form1& f, DeviceState&) { return f.txt_LeiCkeck[1]->text() == QStringLiteral("321"); },
       [](sim::DeviceModel& m) { return i16(deviceRead(m, 10003, 21), 2) == 321; },
       ""},
      {"the zero points (F8, F2), their read",
       2,
       {},
       false,
       [](Form1& f) {
         f.Form_KeyUp(kKeyF8, 0);
         type(f.ChnlDis[16 + 1], QStringLiteral("1500"));
       },
       [](NetworkWritesInFlight& t) { t.window().Form_KeyUp(kKeyF2, 0); },
       [](Form1& f, DeviceState&) { return f.ChnlDis[16 + 1]->text() == QStringLiteral("1500"); },
       [](sim::DeviceModel& m) { return i32(deviceRead(m, 10003, 2), 4) == 1500; },
       "确实要保存零点？"},
      {"the full points (F9, F2), their read",
       3,
       {},
       false,
       [](Form1& f) {
         f.Form_KeyUp(kKeyF9, 0);
         type(f.ChnlDis[32 + 1], QStringLiteral("60500"));
       },
       [](NetworkWritesInFlight& t) { t.window().Form_KeyUp(kKeyF2, 0); },
       [](Form1& f, DeviceState&) { return f.ChnlDis[32 + 1]->text() == QStringLiteral("60500"); },
       [](sim::DeviceModel& m) { return i32(deviceRead(m, 10003, 3), 4) == 60500; },
       "确实要保存满度？"},
      // The click switches the lamp in the state the write is built from.
      {"a lamp, the lamp read",
       23,
       {},
       false,
       [](Form1&) {},
       [](NetworkWritesInFlight& t) { t.window().LightState[3]->click(); },
       [](Form1& f, DeviceState& d) { return d.LampStates[3] == 1 && backColor(f.LightState[3]) == kGreen; },
       [](sim::DeviceModel& m) { return m.channels.lamps[3] == 1; },
       ""},
      {"an AQ channel as DQ, the AQ-as-DQ read",
       30,
       {},
       false,
       [](Form1&) {},
       [](NetworkWritesInFlight& t) { t.window().cmdDQ3[1]->click(); },
       [](Form1& f, DeviceState& d) { return d.AqDqStates[1] == 1 && backColor(f.cmdDQ3[1]) == kOn; },
       [](sim::DeviceModel& m) { return m.channels.aqDqBits == 0x02; },
       ""},
      {"the AQ calibration, the system information read",
       1,
       {},
       false,
       [](Form1& f) {
         type(f.txt_AQjust[0], QStringLiteral("-77"));
         type(f.txt_AQjust[1], QStringLiteral("88"));
       },
       click(&Form1::bt_AQAdjust),
       [](Form1& f, DeviceState&) {
         return f.txt_AQjust[0]->text() == QStringLiteral("-77") && f.txt_AQjust[1]->text() == QStringLiteral("88");
       },
       [](sim::DeviceModel& m) { return m.sysInfo.aqCalibration[0] == -77 && m.sysInfo.aqCalibration[1] == 88; },
       ""},
      // "写零点" of AQ 0, the voltage output.
      {"the AQ zero point, the AQ zero/full read",
       15,
       0,
       false,
       [](Form1& f) { type(f.txt_AQV[0], QStringLiteral("0.25")); },
       [](NetworkWritesInFlight& t) { t.root().aqOutputPanel().bt_WriteOrOut_Click(2); },
       [](Form1& f, DeviceState&) { return f.txt_AQV[0]->text() == QStringLiteral("0.25"); },
       [](sim::DeviceModel& m) { return m.channels.aqVoltageZero[0] == 250; },
       ""},
  };
}

TEST_F(NetworkWritesInFlight, AFeedingReadsReplyIsDroppedAndTheWriteSendsWhatTheOperatorSet) {
  for (const FedWrite& c : fedWrites()) {
    SCOPED_TRACE(c.name);
    removeLogs();
    dialogs().transcript.clear();
    const sim::DeviceModel before = model;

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
    deliver(stale);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(logCount(voidedReadLine(read)), 1);
    const std::vector<std::string> writes = runStack();
    EXPECT_FALSE(writes.empty());
    EXPECT_TRUE(c.written(model));
    EXPECT_TRUE(c.shown(f(), device));
    // That one reply, and no other, was dropped.
    EXPECT_EQ(logCount(QStringLiteral("的应答已作废")), 1) << qPrintable(logText());
    EXPECT_EQ(dialogs().texts().join(u'|').toStdString(), c.question);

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
}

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

}  // namespace
}  // namespace qlnf::test

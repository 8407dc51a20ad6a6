// The operator's writes against the simulated HOL8A00 (six AI channels, AQ 0
// a voltage output, AQ 1 a switching one) through the real window, over the
// pseudo-terminal and over UDP on loopback. The device holds back the reply
// of one request, within its wait, while the operator clicks a write. The
// reads that reply queues, or the read the click voided and asks again, run
// after the write: the device takes what the operator set, and the window
// then shows what the device holds.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "e2e/net_sim_window_fixture.h"
#include "e2e/sim_window_fixture.h"
#include "link/device_operation.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/aq_output_panel.h"
#include "panels/device_test_panel.h"
#include "panels/parameter_panel.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/loopback.h"
#include "support/operator_input.h"

namespace qlnf::test {
namespace held_reply {
namespace {

const QString kVoidedReply = QStringLiteral("应答已作废");
constexpr int kHeldMs = 300;

void hol8a00(sim::DeviceModel& m) {
  m.sysInfo.deviceType = 0x20;
  m.identifyAs(193, 2, "HOL8A00");
  m.channels.aqTypes[1] = 2;
  m.channels.aqDqBits = 0;
}

// Nothing queued and no reply awaited.
bool settled(Form1& f) {
  const PagePort& link = LinkFaces::pages(f.link());
  return link.commandStackTop() == 0 && link.pendingReplyCode() == -1;
}

void typeAqCalibration(Form1& f) {
  type(f.txt_AQjust[0], QStringLiteral("-77"));
  type(f.txt_AQjust[1], QStringLiteral("88"));
}
bool aqCalibrationTaken(const sim::DeviceModel& m) {
  return m.sysInfo.aqCalibration[0] == -77 && m.sysInfo.aqCalibration[1] == 88;
}
bool aqCalibrationShown(Form1& f) {
  return f.txt_AQjust[0]->text() == QStringLiteral("-77") && f.txt_AQjust[1]->text() == QStringLiteral("88");
}

// One request whose reply the device holds back, the clicks made meanwhile,
// and what follows.
struct HeldReply {
  const char* name;
  // The held request, by command number.
  int held;
  std::function<void(MainWindow&, Form1&)> queue;   // puts the held request on the line
  std::function<void(MainWindow&, Form1&)> clicks;  // made while its reply is held
  // The held command, then the commands named here as they must reach the
  // device after it (others, as the rest of a read-all, may come between).
  QList<int> next;
  bool voided;  // the held read feeds the clicked write: its reply is dropped
  std::function<bool(const sim::DeviceModel&)> written;
  std::function<bool(Form1&)> shown;
};

// The commands from the held one on, of those the case names, in the order
// the device received them.
QList<int> namedFrom(const QList<int>& commands, const HeldReply& c) {
  QList<int> named;
  for (qsizetype k = commands.indexOf(c.held); k >= 0 && k < commands.size(); ++k)
    if (c.next.contains(commands[k])) named << commands[k];
  return named.mid(0, c.next.size());
}

// ---------------------------------------------------------------- serial

class ReadsAfterClickSerialSim : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    removeLogs();
    hol8a00(sim.model());
    startDevice();
  }
  Form1& start() {
    window().optComm[0]->click();
    Form1& f = startOn(QStringLiteral("HOL8A00"));
    EXPECT_TRUE(waitUntil([&] { return f.cmdDQ3[1]->isEnabled() && settled(f); }, 10000));
    return f;
  }
  // The commands the device received from log entry `from` on, by number.
  QList<int> commandsFrom(size_t from) const {
    QList<int> commands;
    for (const int code : codesFrom(from)) {
      const DeviceOperation* row = findSerialReply(code);
      commands << (row ? row->number : -code);
    }
    return commands;
  }
};

TEST_F(ReadsAfterClickSerialSim, AWriteClickedWhileAReplyIsHeldSendsWhatTheOperatorSet) {
  const HeldReply cases[] = {
      // "取参数"'s type read: its reply queues the state read beneath the
      // DQ write.
      {"a DQ button while the type read of \"取参数\" is held",
       39,
       [](MainWindow& root, Form1&) { root.parameterPanel().cmdGetSys_Click(); },
       [](MainWindow&, Form1& f) { f.cmdDQ3[1]->click(); },
       {39, 35, 41, 42},
       false,
       [](const sim::DeviceModel& m) { return m.channels.aqDqBits == 0x02; },
       [](Form1& f) { return f.device().AqDqStates[1] == 1 && backColor(f.cmdDQ3[1]) == kOn; }},
      // "写类型": its reply queues the same reads; the DQ write switches the
      // output off again.
      {"a DQ button while the type write is held",
       38,
       [](MainWindow&, Form1& f) {
         f.OpAqSingle->setChecked(true);
         f.bt_WriteAQType->click();
       },
       [](MainWindow&, Form1& f) { f.cmdDQ3[1]->click(); },
       {38, 35, 41, 42, 39},
       false,
       [](const sim::DeviceModel& m) { return m.channels.aqDqBits == 0; },
       [](Form1& f) { return f.device().AqDqStates[1] == 0 && backColor(f.cmdDQ3[1]) == kOff; }},
      {"\"写零点\" of AQ 0 while the type write is held",
       38,
       [](MainWindow&, Form1& f) { f.bt_WriteAQType->click(); },
       [](MainWindow& root, Form1& f) {
         type(f.txt_AQV[0], QStringLiteral("2.5"));
         root.aqOutputPanel().bt_WriteOrOut_Click(2);
       },
       {38, 42, 34, 35, 39},
       false,
       [](const sim::DeviceModel& m) { return m.channels.aqVoltageZero[0] == 2500; },
       [](Form1& f) { return f.txt_AQV[0]->text() == QStringLiteral("2.5"); }},
      // The type read voided by the calibration write is asked again after
      // it, and the reads its reply queues follow.
      {"\"校准设置\" while the type read of \"读类型\" is held",
       39,
       [](MainWindow&, Form1& f) { f.bt_ReadAQType->click(); },
       [](MainWindow&, Form1& f) {
         // A type picked in a list and not written: the device's comes back.
         f.ComboType2[1]->setCurrentIndex(1);
         typeAqCalibration(f);
         f.bt_AQAdjust->click();
       },
       {39, 10, 39, 35, 42},
       true,
       aqCalibrationTaken,
       [](Form1& f) {
         return aqCalibrationShown(f) && f.ComboType2[1]->currentIndex() == 2 && f.cmdDQ3[1]->isEnabled();
       }},
      // "取参数"'s engineering read voided by the sensor-type write: asked
      // again after it, it brings the engineering values the device now
      // holds and, a voltage input chosen, the mixed zero/full read.
      {"\"设置\" of the sensor types while the engineering read of \"取参数\" is held",
       9,
       [](MainWindow& root, Form1&) { root.parameterPanel().cmdGetSys_Click(); },
       [](MainWindow&, Form1& f) {
         f.opSingle->setChecked(true);
         f.ChnlSensor[1]->setCurrentIndex(24);
         f.Command3->click();
       },
       {9, 5, 9, 89},
       true,
       [](const sim::DeviceModel& m) { return m.sysInfo.sensorTypes[1] == 24; },
       [](Form1& f) { return f.ChnlSensor[1]->currentIndex() == 24 && f.prjTxt[1]->text() == QStringLiteral("4321"); }},
  };
  Form1& f = start();
  // Changed in the device since the start: only a fresh engineering read shows it.
  sim.withModel([](sim::DeviceModel& m) { m.channels.engineering[1] = 4321; });
  for (const HeldReply& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    // The function code the held request goes out with.
    const int held = findCommand(Transport::Serial, static_cast<int16_t>(c.held))->replyCode;
    sim.faultForCode(held, sim::Fault{sim::FaultKind::Delay, kHeldMs}, 1);
    const size_t before = sim.requestCount();
    c.queue(form.root(), f);
    ASSERT_TRUE(sim.waitFor([&](const auto&) { return codesFrom(before).contains(held); }, 10000));
    c.clicks(form.root(), f);
    // Until the device has had every command the case names: a network
    // read is not waited for, so the window settles before the device has it.
    EXPECT_TRUE(waitUntil(
        [&] {
          return settled(f) && sim.withModel([&](sim::DeviceModel& m) { return c.written(m); }) &&
                 namedFrom(commandsFrom(before), c).size() >= c.next.size();
        },
        10000));
    EXPECT_EQ(namedFrom(commandsFrom(before), c), c.next);
    EXPECT_TRUE(c.shown(f));
    EXPECT_EQ(logCount(kVoidedReply), c.voided ? 1 : 0) << qPrintable(logText());
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
    ASSERT_TRUE(waitUntil([&] { return settled(f); }, 5000));
  }
}

// Two clicks within one tick of the sequencer: a write, then a read of what
// it is built from. The device needs no delay for the read to be queued while
// the write waits.
struct QuickClicks {
  const char* name;
  std::function<void(MainWindow&, Form1&)> clicks;
  std::function<bool(const sim::DeviceModel&)> written;
  std::function<bool(Form1&)> shown;
};

TEST_F(ReadsAfterClickSerialSim, AReadClickedRightAfterAWriteRunsAfterIt) {
  const QuickClicks cases[] = {
      // The button shows the device stopped; the device was started at its
      // own switch since: the click means "run".
      {"run/stop, then \"取参数\"",
       [](MainWindow& root, Form1&) {
         root.deviceTestPanel().bt_RunStop_Click();
         root.parameterPanel().cmdGetSys_Click();
       },
       [](const sim::DeviceModel& m) { return m.sysInfo.runFlag == 1; },
       [](Form1& f) { return backColor(f.bt_RunStop) == kGreen; }},
      {"\"设置\" of the sensor types, then \"校准\"",
       [](MainWindow&, Form1& f) {
         f.opSingle->setChecked(true);
         f.ChnlSensor[2]->setCurrentIndex(5);
         type(f.prjTxt[2], QStringLiteral("321"));
         f.Command3->click();
         f.cmdWriteprj->click();
       },
       [](const sim::DeviceModel& m) { return m.sysInfo.sensorTypes[2] == 5 && m.channels.engineering[2] == 321; },
       [](Form1& f) { return f.ChnlSensor[2]->currentIndex() == 5 && f.prjTxt[2]->text() == QStringLiteral("321"); }},
      {"\"置参数\", then \"取参数\"",
       [](MainWindow& root, Form1& f) {
         type(f.txtModuleAddr, QStringLiteral("7"));
         type(f.txtPD_Tag, QStringLiteral("NEW-TAG"));
         type(f.txt_AIUp[2], QStringLiteral("750"));
         f.cmdSetPara->click();
         root.parameterPanel().cmdGetSys_Click();
       },
       [](const sim::DeviceModel& m) {
         return m.sysInfo.moduleAddress == 7 && m.pdTag.startsWith("NEW-TAG") && m.channels.alarmHigh[2] == 750;
       },
       [](Form1& f) {
         return f.txtModuleAddr->text() == QStringLiteral("7") &&
                f.txtPD_Tag->text().trimmed() == QStringLiteral("NEW-TAG") &&
                f.txt_AIUp[2]->text() == QStringLiteral("750");
       }},
  };
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.runFlag = 0; });
  Form1& f = start();
  ASSERT_EQ(backColor(f.bt_RunStop), kGrey);
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.runFlag = 1; });
  for (const QuickClicks& c : cases) {
    SCOPED_TRACE(c.name);
    c.clicks(form.root(), f);
    EXPECT_TRUE(waitUntil(
        [&] { return settled(f) && sim.withModel([&](sim::DeviceModel& m) { return c.written(m); }); }, 10000));
    EXPECT_TRUE(c.shown(f));
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
  }
}

// ---------------------------------------------------------------- network

class ReadsAfterClickNetworkSim : public NetSimWindowTest {
 protected:
  ReadsAfterClickNetworkSim() : NetSimWindowTest(processAddress(157)) {}
  void SetUp() override {
    hol8a00(sim.model());
    startDevice();
  }
  Form1& start() {
    Form1& f = pickDevice([](const RequestLog& log) {
      return std::any_of(log.begin(), log.end(),
                         [](const auto& r) { return r.net.service == 10003 && r.net.item == 13; });
    });
    EXPECT_TRUE(waitUntil([&] { return f.cmdDQ3[1]->isEnabled() && settled(f); }, 10000));
    return f;
  }
  // The commands the device received from log entry `from` on, by number.
  QList<int> commandsFrom(size_t from) const {
    QList<int> commands;
    const auto log = sim.requests();
    for (size_t i = from; i < log.size(); ++i) {
      const sim::NetRequest& r = log[i].net;
      const DeviceOperation* row =
          findNetworkReply(r.kind == sim::kReadKind ? NetKind::Read : NetKind::Write, r.service, r.item, r.index);
      commands << (row ? row->number : -1);
    }
    return commands;
  }
};

TEST_F(ReadsAfterClickNetworkSim, AWriteClickedWhileAReplyIsHeldSendsWhatTheOperatorSet) {
  const HeldReply cases[] = {
      // "写类型" waits for its reply, which queues the state read (beneath
      // the DQ write) and the zero/full read.
      {"a DQ button while the type write is held",
       29,
       [](MainWindow&, Form1& f) {
         f.OpAqSingle->setChecked(true);
         f.bt_WriteAQType->click();
       },
       [](MainWindow&, Form1& f) { f.cmdDQ3[1]->click(); },
       {29, 15, 31, 30, 28},
       false,
       [](const sim::DeviceModel& m) { return m.channels.aqDqBits == 0x02; },
       [](Form1& f) { return f.device().AqDqStates[1] == 1 && backColor(f.cmdDQ3[1]) == kOn; }},
      {"\"写零点\" of AQ 0 while the type write is held",
       29,
       [](MainWindow&, Form1& f) { f.bt_WriteAQType->click(); },
       [](MainWindow& root, Form1& f) {
         type(f.txt_AQV[0], QStringLiteral("0.25"));
         root.aqOutputPanel().bt_WriteOrOut_Click(2);
       },
       {29, 18, 15, 28},
       false,
       [](const sim::DeviceModel& m) { return m.channels.aqVoltageZero[0] == 250; },
       [](Form1& f) { return f.txt_AQV[0]->text() == QStringLiteral("0.25"); }},
      // The sensor-type write waits up to 5 s ("正在写入传感器类型，请等待");
      // its reply queues the system information beneath the calibration write.
      {"\"校准设置\" while the sensor-type write is held",
       5,
       [](MainWindow&, Form1& f) {
         f.opSingle->click();
         f.ChnlSensor[1]->setCurrentIndex(3);
         f.Command3->click();
       },
       [](MainWindow&, Form1& f) {
         typeAqCalibration(f);
         f.bt_AQAdjust->click();
       },
       {5, 10, 1},
       false,
       [](const sim::DeviceModel& m) { return aqCalibrationTaken(m) && m.sysInfo.sensorTypes[1] == 3; },
       aqCalibrationShown},
      // The system information of "取参数" voided by the calibration write:
      // asked again after it, the whole record comes back.
      {"\"校准设置\" while the system information of \"取参数\" is held",
       1,
       [](MainWindow& root, Form1&) { root.parameterPanel().cmdGetSys_Click(); },
       [](MainWindow&, Form1& f) {
         type(f.txt_AQjust[0], QStringLiteral("-55"));
         f.bt_AQAdjust->click();
       },
       {1, 10, 1},
       true,
       [](const sim::DeviceModel& m) { return m.sysInfo.aqCalibration[0] == -55; },
       [](Form1& f) {
         return f.txt_AQjust[0]->text() == QStringLiteral("-55") && f.txtModuleAddr->text() == QStringLiteral("9");
       }},
  };
  Form1& f = start();
  // Changed in the device since the start: only a fresh system information shows it.
  sim.withModel([](sim::DeviceModel& m) { m.sysInfo.moduleAddress = 9; });
  for (const HeldReply& c : cases) {
    SCOPED_TRACE(c.name);
    removeLogs();
    const DeviceOperation* held = findCommand(Transport::Network, static_cast<int16_t>(c.held));
    const uint8_t kind = held->net == NetKind::Read ? sim::kReadKind : sim::kWriteKind;
    const auto service = static_cast<uint16_t>(held->service), item = static_cast<uint16_t>(held->item);
    sim.faultForNet(kind, service, item, sim::Fault{sim::FaultKind::Delay, kHeldMs}, 1);
    const size_t before = sim.requestCount();
    c.queue(form.root(), f);
    ASSERT_TRUE(sim.waitFor(
        [&](const RequestLog& log) {
          return std::any_of(
              log.begin() + static_cast<std::ptrdiff_t>(std::min(before, log.size())), log.end(),
              [&](const auto& r) { return r.code == kind && r.net.service == service && r.net.item == item; });
        },
        10000));
    c.clicks(form.root(), f);
    // Until the device has had every command the case names: a network
    // read is not waited for, so the window settles before the device has it.
    EXPECT_TRUE(waitUntil(
        [&] {
          return settled(f) && sim.withModel([&](sim::DeviceModel& m) { return c.written(m); }) &&
                 namedFrom(commandsFrom(before), c).size() >= c.next.size() && c.shown(f);
        },
        10000));
    EXPECT_EQ(namedFrom(commandsFrom(before), c), c.next);
    EXPECT_TRUE(c.shown(f));
    EXPECT_EQ(logCount(kVoidedReply), c.voided ? 1 : 0) << qPrintable(logText());
    EXPECT_TRUE(boxWatch.boxes.isEmpty()) << qPrintable(boxWatch.boxes.join(u'|'));
    ASSERT_TRUE(waitUntil([&] { return settled(f); }, 5000));
  }
}

}  // namespace
}  // namespace held_reply
}  // namespace qlnf::test

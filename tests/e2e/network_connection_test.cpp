// The network road as a user takes it: the program's main window on the
// real Qt platform, the simulated device on 127.0.0.2 announcing itself
// every second. "网络通信", "通信开始": the device is listed; the operator
// picks it and the start-up reads go out in their order; the window shows
// the device. A second instance on 127.0.0.3 plays a foreign sender and
// changes nothing. Silent for 11 s by the window's clock, the device is
// dropped. After the pick the window shows the device as over a serial line
// and follows the poll; a write of each area reaches the device and reads
// back. The program listens on an address of its own in the process's
// block, so that these tests can run beside others that bind port 12000.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <map>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "e2e/test_window.h"
#include "link/device_list.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "mainwindow/form1.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/box_watch.h"
#include "support/indicator_colours.h"
#include "support/keeping_platform.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/loopback.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf::test {
namespace {

// Each test listens on a loopback address of its own, so that the tests can
// run side by side, each with its port 12000.
QString programAddress() {
  static const std::map<std::string, QString> addresses = {
      {"DeviceListedPickedReadInOrderShownAndDroppedWhenSilent", processAddress(31)},
      {"ThePickedDeviceFillsTheWindowAndThePollFollowsIt", processAddress(32)},
      {"WritesOfEveryAreaReachTheDeviceAndReadBack", processAddress(33)},
      {"ADeviceWithoutAiHasItsIoStatePolled", processAddress(34)},
  };
  const auto it = addresses.find(::testing::UnitTest::GetInstance()->current_test_info()->name());
  return it == addresses.end() ? processAddress(39) : it->second;
}


// The network command each request stands for, by its words.
int commandOf(const sim::LoggedRequest& r) {
  static const std::map<std::tuple<int, int, int, int>, int> commands = {
      {{0x0C, 10003, 21, 0}, 181}, {{0x0C, 10010, 2, 0}, 101}, {{0x0C, 10003, 1, 0}, 1},
      {{0x0C, 10003, 2, 0}, 2},    {{0x0C, 107, 0, 0}, 63},     {{0x0C, 10003, 5, 0}, 12},
      {{0x0C, 10003, 3, 0}, 3},    {{0x0C, 14000, 5, 0}, 75},   {{0x0C, 10003, 16, 0}, 25},
      {{0x0C, 10003, 17, 0}, 28},  {{0x0C, 10003, 4, 0}, 8},    {{0x0C, 10003, 20, 0}, 50},
      {{0x0C, 10003, 15, 0}, 15},  {{0x0C, 10003, 19, 0}, 30},   {{0x0C, 10003, 9, 0}, 100},
      {{0x0C, 10003, 13, 0}, 100},
  };
  const auto it = commands.find({r.code, r.net.service, r.net.item, r.net.index});
  return it == commands.end() ? -1 : it->second;
}

QStringList texts(const QList<QLineEdit*>& boxes) {
  QStringList t;
  for (QLineEdit* b : boxes) t << b->text();
  return t;
}

// The I/O button captioned `caption` ("Q1", "I0").
QPushButton* ioButton(Form1& f, const QString& caption) {
  for (QPushButton* b : f.ComdIO)
    if (b->text() == caption) return b;
  ADD_FAILURE() << "no I/O button " << qPrintable(caption);
  return f.ComdIO.value(0);
}

QString toText(const QList<int>& commands) {
  QStringList texts;
  for (int c : commands) texts << QString::number(c);
  return texts.join(QLatin1Char(' '));
}

QList<int> commandsFrom(const sim::Simulator& sim, size_t from) {
  QList<int> out;
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i) out << commandOf(log[i]);
  return out;
}

class NetworkConnection : public ::testing::Test, public ProgramStates {
 protected:
  void SetUp() override {
    removeLogs();
    listenAddress = programAddress();
    qputenv("QLNF_BIND_ADDRESS", listenAddress.toLatin1());
    // A HOL8A00 (device type 0x20, model id 193): six AI and two AQ channels.
    sim::DeviceModel& model = sim.model();
    model.sysInfo.deviceType = 0x20;
    model.sysInfo.serialNumber = 1234;
    model.sysInfo.moduleAddress = 5;
    model.identifyAs(193, 2, "HOL8A00");
    model.deviceId = "H193202405201234";  // the hardware number from the second character
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    ASSERT_TRUE(foreign.start(&error)) << qPrintable(error);

  }

  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    boxWatch.stop();
    sim.stop();
    foreign.stop();
  }

  // "网络通信", "通信开始", the device announced and picked; returns once
  // the start-up reads are done and the poll has begun.
  Form1& pickDevice() {
    Form1& f = form.build(platform, *this);
    f.show();
    LinkFaces::setPollPace(f.link(), 50);
    f.optComm[1]->click();
    f.StartRun->click();
    sim.announceEvery(1000, listenAddress, 12000);
    EXPECT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }));
    pick(f);
    return f;
  }
  void pick(Form1& f) {
    const size_t before = sim.requestCount();
    f.cmbDevice->setCurrentIndex(0);
    Q_EMIT f.cmbDevice->activated(0);
    EXPECT_TRUE(sim.waitFor(
        [&](const auto& log) {
          return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(before, log.size())), log.end(),
                             [](const auto& r) { return commandOf(r) == 100; });
        },
        10000));
  }
  // Queues commands as the panels do: the first runs last.
  void push(Form1& f, std::initializer_list<int16_t> commands) {
    for (int16_t c : commands) ASSERT_TRUE(LinkFaces::control(f.link()).pushCommand(c));
  }
  // The device has received a request of this kind, service and item since
  // request `from`.
  bool received(uint8_t kind, int service, int item, size_t from = 0) {
    return sim.waitFor(
        [&](const auto& log) {
          return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(),
                             [&](const auto& r) {
                               return r.code == kind && r.net.service == service && r.net.item == item;
                             });
        },
        10000);
  }

  QString listenAddress;
  sim::Simulator sim{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.2")}};
  sim::Simulator foreign{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.3")}};
  UdpSocket& linkRequests() { return platform.linkSocket(0); }
  Timer& linkSequencer() { return platform.linkTimer(0); }

  KeepingPlatform<QtPlatform> platform;
  TestWindow form;
  BoxWatch boxWatch;
  QStringList& boxes = boxWatch.boxes;
  QDateTime now{QDate(2024, 5, 20), QTime(23, 59, 55), Qt::UTC};
};

TEST_F(NetworkConnection, DeviceListedPickedReadInOrderShownAndDroppedWhenSilent) {
  Form1& f = form.build(platform, *this);
  LinkFaces::setClockNow(f.link(), [this] { return now; });
  f.show();
  // A quicker poll than the 300 ms of start-up keeps the test short.
  LinkFaces::setPollPace(f.link(), 50);

  f.optComm[1]->click();
  f.StartRun->click();
  sim.announceEvery(1000, listenAddress, 12000);
  ASSERT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }));
  EXPECT_EQ(f.cmbDevice->itemText(0), QStringLiteral("127.0.0.2"));
  EXPECT_TRUE(f.cmbDevice->isVisible());
  EXPECT_EQ(f.Text2->text(), QStringLiteral("当前有设备在线,请选择设备IP"));

  // The operator picks it: the socket takes the announced port.
  f.cmbDevice->setCurrentIndex(0);
  Q_EMIT f.cmbDevice->activated(0);
  EXPECT_EQ(linkRequests().localPort(), sim.udpPort());
  EXPECT_EQ(linkRequests().remotePort(), sim.udpPort());
  EXPECT_EQ(f.txtIp[3]->text(), QStringLiteral("2"));
  EXPECT_EQ(f.txthardwarenum->text(), QStringLiteral("193202405201234"));
  EXPECT_EQ(f.txtPD_Tag->text().trimmed(), QStringLiteral("HOL8A00"));

  // No model applied at the pick: the internal calibration read waits for
  // the system information, whose model has AI channels. Identity, system
  // information, internal calibration, zero points, weekday, clock, full
  // points, gateway, MAC, AQ types, engineering calibration, alarm lamps;
  // the AQ types' reply queues the AQ zero/full and AQ-as-DQ reads on top
  // of what is left. Then the poll.
  const QList<int> startUp = {101, 1, 181, 2, 63, 12, 3, 75, 25, 28, 8, 50};
  ASSERT_TRUE(sim.waitFor(
      [&](const auto& log) { return std::any_of(log.begin(), log.end(), [](const auto& r) { return commandOf(r) == 100; }); },
      10000));
  QList<int> sent = commandsFrom(sim, 0);
  const qsizetype zeroFull = sent.indexOf(15), dqStates = sent.indexOf(30);
  EXPECT_TRUE(sent.indexOf(28) < zeroFull && zeroFull < dqStates) << qPrintable(toText(sent));
  EXPECT_LT(dqStates, sent.indexOf(100));
  sent.removeAll(15);
  sent.removeAll(30);
  EXPECT_EQ(sent.mid(0, startUp.size()), startUp);
  EXPECT_EQ(sent.mid(startUp.size()), QList<int>(sent.size() - startUp.size(), 100));
  for (const auto& r : sim.requests()) {
    EXPECT_EQ(r.fromHost, listenAddress);
    EXPECT_EQ(r.fromPort, sim.udpPort());
  }

  // The window shows the device as it reported itself.
  ASSERT_TRUE(waitUntil([&] { return f.lblNUM->text() == QStringLiteral("193202405201234"); }));
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL8A00"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("1234"));
  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("5"));
  EXPECT_EQ(device.AiMaxIndex, 5);
  EXPECT_EQ(device.AqMaxIndex, 1);

  // Paused, the device is quiet: every request had its reply. A request
  // already on its way when the pause came still gets its reply, which a
  // loaded machine may bring late; after that nothing more goes out. The
  // pick leaves the button itself disabled, so the handler is called as
  // the AQ station calls it.
  f.cmdPause_Click();
  const auto everyRequestAnswered = [&] {
    return f.Text4->text().toInt() == static_cast<int32_t>(sim.requestCount());
  };
  EXPECT_TRUE(waitUntil(everyRequestAnswered));
  pumpFor(100);
  EXPECT_TRUE(waitUntil(everyRequestAnswered));
  const int32_t replies = f.Text4->text().toInt();
  const size_t requestsWhilePaused = sim.requestCount();
  pumpFor(300);
  EXPECT_EQ(sim.requestCount(), requestsWhilePaused);
  EXPECT_EQ(replies, static_cast<int32_t>(sim.requestCount()));

  // A second instance: an announcement in the first device's name and a
  // reply with the latest number, both from 127.0.0.3. Nothing changes.
  const QByteArray forged = sim.withModel([&](sim::DeviceModel& m) { return m.announcement({127, 0, 0, 2}, 4000); });
  ASSERT_TRUE(foreign.sendDatagramRaw(forged, listenAddress, 12000));
  QByteArray reply(12 + 102, '\0');
  put8(reply, 0, 0x4C);
  uint16_t latestRead = 0;
  for (const sim::LoggedRequest& r : sim.requests())
    if (r.net.kind == sim::kReadKind) latestRead = r.net.sequence;
  put16(reply, 6, latestRead);
  ASSERT_TRUE(foreign.sendDatagramRaw(reply, listenAddress, sim.udpPort()));
  ASSERT_TRUE(waitUntil([&] { return logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")) == 1; }));
  ASSERT_TRUE(waitUntil([&] { return logCount(QStringLiteral("wsckdevicequery_DataArrival(Form1)")) == 1; }));
  EXPECT_EQ(f.cmbDevice->count(), 1);
  EXPECT_EQ(LinkFaces::deviceList(f.link())[0].Port, sim.udpPort());
  EXPECT_EQ(f.Text4->text().toInt(), replies);
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL8A00"));
  f.cmdPause_Click();

  // Picked again: the model of the device before is forgotten with it, so
  // the second pick reads as the first, the internal calibration after the
  // system information.
  const size_t before = sim.requestCount();
  Q_EMIT f.cmbDevice->activated(0);
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() >= before + 3; }));
  EXPECT_EQ(commandsFrom(sim, before).mid(0, 3), (QList<int>{101, 1, 181}));

  // The device falls silent; 11 s later by the window's clock it is gone,
  // across midnight.
  sim.announceEvery(0);
  pumpFor(100);
  now = now.addSecs(11);
  f.timCheckDevice_Timer();
  EXPECT_EQ(f.Text2->text(), QStringLiteral("当前无在线设备,请检查设备状态"));
  EXPECT_EQ(f.cmbDevice->count(), 0);
  EXPECT_FALSE(f.cmbDevice->isVisible());
  EXPECT_FALSE(linkSequencer().isEnabled());
  EXPECT_FALSE(f.timCheckDevice->isEnabled());
  EXPECT_EQ(LinkFaces::pages(f.link()).commandStackTop(), 0);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

// After the pick the window shows the device as over a serial line: the AI
// frame, live values from the poll, the clock and weekday, MAC, gateway,
// identity and the AQ panel laid out for the channel types.
TEST_F(NetworkConnection, ThePickedDeviceFillsTheWindowAndThePollFollowsIt) {
  sim.withModel([](sim::DeviceModel& m) {
    m.pdTag = toAnsi(QStringLiteral("HOL8A00测试"));
    for (int i = 0; i < 16; ++i) {
      m.channels.temperatures[i] = static_cast<int16_t>(2500 + 10 * i);
      m.channels.internal[i] = static_cast<int16_t>(100 + i);
    }
    m.channels.alarmBits = 0x05;
    m.channels.diBits = 0x05;
    m.channels.dqBits = 0x02;
    m.channels.aqTypes = {0, 1};
    m.channels.aqVoltageZero[0] = 1500;
    m.clock = {2023, 12, 31, 23, 59, 58, 7};
    m.mac = {0x00, 0x0A, 0xB0, 0x01, 0x02, 0x03};
    m.gateway = {192, 168, 1, 254, 255, 255, 255, 0};
  });
  Form1& f = pickDevice();
  EXPECT_EQ(device.AiMaxIndex, 5);
  EXPECT_EQ(device.AqMaxIndex, 1);

  // Identity: the device ID from the system information, the hardware
  // number and the PD tag from the identity block.
  EXPECT_EQ(f.txtDevID->text(), QStringLiteral("00000000000000000193202405201234"));
  EXPECT_EQ(f.txthardwarenum->text(), QStringLiteral("193202405201234"));
  EXPECT_EQ(f.txtPD_Tag->text().trimmed(), QStringLiteral("HOL8A00测试"));

  // Zero and full points, engineering values and limits of channels 0..5
  // and the extra range 8..10; the lamps of the channels in alarm.
  EXPECT_EQ(f.ChnlDis[16]->text(), QStringLiteral("1200"));
  EXPECT_EQ(f.ChnlDis[16 + 8]->text(), QStringLiteral("1280"));
  EXPECT_EQ(f.ChnlDis[16 + 6]->text(), QString());
  EXPECT_EQ(f.ChnlDis[32 + 5]->text(), QStringLiteral("61050"));
  EXPECT_EQ(f.ChnlDis[32 + 10]->text(), QStringLiteral("61100"));
  EXPECT_EQ(f.prjTxt[0]->text(), QStringLiteral("10000"));
  EXPECT_EQ(f.prjTxt[10]->text(), QStringLiteral("10010"));
  EXPECT_EQ(f.txt_AIUp[0]->text(), QStringLiteral("1000"));
  EXPECT_EQ(f.txt_AIDown[5]->text(), QStringLiteral("-200"));
  EXPECT_EQ(backColor(f.sapAI[0]), kRed);
  EXPECT_EQ(backColor(f.sapAI[1]), kWhite);
  EXPECT_EQ(backColor(f.sapAI[2]), kRed);

  // Clock and weekday (Sunday, the list's last entry), MAC, gateway and mask.
  EXPECT_TRUE(f.clkDate->isEnabled());
  EXPECT_EQ(f.clkDate->date(), QDate(2023, 12, 31));
  EXPECT_EQ(f.clkTime->time(), QTime(23, 59, 58));
  EXPECT_EQ(f.Combo_WeekDay->currentIndex(), 6);
  EXPECT_EQ(texts(f.txt_MAC), (QStringList{"0", "A", "B0", "1", "2", "3"}));
  EXPECT_EQ(texts(f.txtGate), (QStringList{"192", "168", "1", "254"}));
  EXPECT_EQ(texts(f.txtSubNet), (QStringList{"255", "255", "255", "0"}));

  // The AQ panel: a voltage and a current channel, their units and
  // zero/full values, no switching output.
  ASSERT_TRUE(waitUntil([&] { return f.txt_AQM[1]->text() == QStringLiteral("4"); }));
  EXPECT_EQ(f.ComboType2[0]->currentText(), QStringLiteral("电压输出"));
  EXPECT_EQ(f.ComboType2[1]->currentText(), QStringLiteral("电流输出"));
  EXPECT_EQ(f.lbl_unit0[0]->text(), QStringLiteral("V"));
  EXPECT_EQ(f.lbl_unit0[1]->text(), QStringLiteral("mA"));
  EXPECT_EQ(f.txt_AQV[0]->text(), QStringLiteral("1.5"));
  EXPECT_EQ(f.txt_AQV[8]->text(), QStringLiteral("10"));
  EXPECT_EQ(f.txt_AQM[9]->text(), QStringLiteral("20"));
  EXPECT_FALSE(f.cmdDQ3[0]->isEnabled());
  EXPECT_TRUE(f.bt_ReadAQZeroFull->isEnabled());

  // The poll: temperatures, the inputs and outputs, AQ values, hardware address.
  ASSERT_TRUE(waitUntil([&] { return f.ChnlDis[8]->text() == QStringLiteral("2580"); }));
  EXPECT_EQ(f.ChnlDis[0]->text(), QStringLiteral("2500"));
  ASSERT_TRUE(waitUntil([&] { return backColor(ioButton(f, QStringLiteral("Q1"))) == kGreen; }));
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("Q0"))), kGrey);
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("I0"))), kGreen);
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("I1"))), kGrey);
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("I2"))), kGreen);
  EXPECT_EQ(f.txtAQ[0]->text(), QStringLiteral("5"));
  EXPECT_EQ(f.txtAQ[1]->text(), QStringLiteral("12"));
  EXPECT_EQ(f.txt_HardAddr->text(), QStringLiteral("1"));

  // The device changes; the window follows.
  sim.withModel([](sim::DeviceModel& m) {
    m.channels.temperatures[0] = 3100;
    m.channels.diBits = 0x04;
  });
  EXPECT_TRUE(waitUntil([&] { return f.ChnlDis[0]->text() == QStringLiteral("3100"); }));
  EXPECT_TRUE(waitUntil([&] { return backColor(ioButton(f, QStringLiteral("I0"))) == kGrey; }));

  // Picked again, now with the model applied: the internal calibration is
  // read first, channels 0..5 and 8..10.
  pick(f);
  EXPECT_TRUE(waitUntil([&] { return f.txt_LeiCkeck[5]->text() == QStringLiteral("105"); }));
  EXPECT_EQ(f.txt_LeiCkeck[0]->text(), QStringLiteral("100"));
  EXPECT_EQ(f.txt_LeiCkeck[8]->text(), QStringLiteral("108"));
  EXPECT_EQ(f.txt_LeiCkeck[6]->text(), QString());
  EXPECT_EQ(f.Text3->text().trimmed().toInt(), 0);
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 0);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

// A write of each area, queued as the panels queue it, reaches the device,
// which keeps it, and the read after it shows it in the window.
TEST_F(NetworkConnection, WritesOfEveryAreaReachTheDeviceAndReadBack) {
  sim.withModel([](sim::DeviceModel& m) { m.identityTail = QByteArray(18, '\x5A'); });
  Form1& f = pickDevice();
  const auto writeOf = [](int item) {
    return [item](const sim::LoggedRequest& r) { return r.code == 0x0D && r.net.service == 10003 && r.net.item == item; };
  };

  // AI: an edited zero point, written and read back.
  size_t from = sim.requestCount();
  f.ChnlDis[16 + 1]->setText(QStringLiteral("1500.5"));
  push(f, {2, 6});
  ASSERT_TRUE(received(0x0D, 10003, 6, from));
  EXPECT_TRUE(received(0x0C, 10003, 2, from));
  EXPECT_TRUE(waitUntil([&] { return f.ChnlDis[16 + 1]->text() == QStringLiteral("1500"); }));
  EXPECT_EQ(f.ChnlDis[16]->text(), QStringLiteral("1200"));
  const auto zeroWrite = sim.requests();
  const auto written = std::find_if(zeroWrite.rbegin(), zeroWrite.rend(), writeOf(6));
  ASSERT_NE(written, zeroWrite.rend());
  EXPECT_EQ(i32(written->payload, 4), 1500);

  // DO: output 2 switched on; the device's output follows and the poll
  // keeps the button green.
  ASSERT_TRUE(waitUntil([&] { return backColor(ioButton(f, QStringLiteral("Q1"))) == kGreen; }));
  device.DoStates[2] = 1;
  push(f, {14});
  EXPECT_TRUE(waitUntil([&] { return sim.withModel([](sim::DeviceModel& m) { return m.channels.dqBits; }) == 0x06; }));
  EXPECT_TRUE(waitUntil([&] { return backColor(ioButton(f, QStringLiteral("Q2"))) == kGreen; }));
  pumpFor(300);
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("Q2"))), kGreen);
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("Q1"))), kGreen);

  // AQ: the channel types swapped with "写类型"; the read after the write
  // shows them and lays the panel out again.
  ASSERT_TRUE(waitUntil([&] { return f.ComboType2[1]->currentIndex() == 1; }));
  from = sim.requestCount();
  f.OpAqSingle->setChecked(true);
  f.ComboType2[0]->setCurrentIndex(1);
  f.ComboType2[1]->setCurrentIndex(0);
  f.bt_WriteAQType->click();
  ASSERT_TRUE(received(0x0D, 10003, 20, from));
  EXPECT_TRUE(received(0x0C, 10003, 17, from));
  EXPECT_TRUE(waitUntil([&] { return f.lbl_unit0[0]->text() == QStringLiteral("mA"); }));
  EXPECT_EQ(f.ComboType2[0]->currentText(), QStringLiteral("电流输出"));
  EXPECT_EQ(f.ComboType2[1]->currentText(), QStringLiteral("电压输出"));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqTypes[0]; }), 1);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqTypes[1]; }), 0);

  // Clock: "设置" writes the weekday and the clock, then reads both back.
  from = sim.requestCount();
  f.clkDate->setDate(QDate(2025, 3, 9));
  f.clkTime->setTime(QTime(8, 7, 6));
  f.Combo_WeekDay->setCurrentIndex(6);  // Sunday
  f.cmdWrclock->click();
  ASSERT_TRUE(received(0x0D, 10003, 9, from));
  EXPECT_TRUE(received(0x0C, 10003, 5, from));
  EXPECT_TRUE(sim.withModel([](sim::DeviceModel& m) {
    return m.clock.year == 2025 && m.clock.month == 3 && m.clock.day == 9 && m.clock.hour == 8 && m.clock.weekday == 7;
  }));
  EXPECT_EQ(f.Combo_WeekDay->currentIndex(), 6);

  // Identity: the flagged read brings the block, the write sends it back
  // with the window's PD tag, the read after it shows it.
  from = sim.requestCount();
  f.txtPD_Tag->setText(QStringLiteral("新标签"));
  device.PdTagToPayload = -1;
  push(f, {101, 102, 101});
  ASSERT_TRUE(received(0x0D, 10010, 1, from));
  const auto log = sim.requests();
  QList<int> identity;
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].net.service == 10010) identity << log[i].code;
  EXPECT_EQ(identity.mid(0, 2), (QList<int>{0x0C, 0x0D}));
  // The block goes back whole: what the device keeps after the PD tag too.
  const auto identityWrite = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(),
                                          [](const auto& r) { return r.code == 0x0D && r.net.service == 10010; });
  ASSERT_NE(identityWrite, log.end());
  ASSERT_EQ(identityWrite->payload.size(), 82);
  EXPECT_EQ(identityWrite->payload.mid(64), QByteArray(18, '\x5A'));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.pdTag; }),
            toAnsi(QStringLiteral("新标签")) + QByteArray(32 - 6, ' '));
  // The block shown is the one read after the write.
  EXPECT_TRUE(waitUntil([&] { return device.PdTagBlock.mid(32, 6) == toAnsi(QStringLiteral("新标签")); }));
  EXPECT_EQ(f.txtPD_Tag->text().trimmed(), QStringLiteral("新标签"));
  EXPECT_EQ(f.Text3->text().trimmed().toInt(), 0);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace
// A device with inputs and outputs only: after its start-up reads the poll
// reads the I/O state alone, tick after tick, and the buttons follow it.
TEST_F(NetworkConnection, ADeviceWithoutAiHasItsIoStatePolled) {
  sim.withModel([](sim::DeviceModel& m) {
    m.sysInfo.deviceType = 39;  // HOL3A00: 24 inputs, 20 outputs, no AI or AQ
    m.channels.diBits = 0x05;
  });
  Form1& f = pickDevice();
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL3A00"));
  EXPECT_EQ(device.AiMaxIndex, -1);
  const size_t from = sim.requestCount();
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() >= from + 5; }, 10000));
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i) {
    const sim::LoggedRequest& r = log[i];
    EXPECT_EQ(r.code, 0x0C);
    EXPECT_EQ(r.net.service, 10003);
    EXPECT_EQ(r.net.item, 13);
  }
  ASSERT_TRUE(waitUntil([&] { return backColor(ioButton(f, QStringLiteral("I2"))) == kGreen; }));
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("I1"))), kGrey);
  sim.withModel([](sim::DeviceModel& m) { m.channels.diBits = 0x02; });
  EXPECT_TRUE(waitUntil([&] { return backColor(ioButton(f, QStringLiteral("I1"))) == kGreen; }));
  EXPECT_EQ(backColor(ioButton(f, QStringLiteral("I2"))), kGrey);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace qlnf::test

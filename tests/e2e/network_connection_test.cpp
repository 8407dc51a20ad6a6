// The network road as a user takes it: the program's main window on the
// real Qt platform, the simulated device on 127.0.0.2 announcing itself
// every second. "网络通信", "通信开始": the device is listed; the operator
// picks it and the start-up reads go out in their order; the window shows
// the device. A second instance on 127.0.0.3 plays a foreign sender and
// changes nothing. Silent for 11 s by the window's clock, the device is
// dropped. The program listens on an address of its own, so that this test
// can run beside others that bind port 12000.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <map>

#include "common/bytes.h"
#include "connection/form1.h"
#include "link/device_link.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/log_files.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf::test {
namespace {

const QString kProgramAddress = QStringLiteral("127.0.0.31");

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
    qputenv("QLNF_BIND_ADDRESS", kProgramAddress.toLatin1());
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

    boxWatch.setInterval(20);
    QObject::connect(&boxWatch, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    boxWatch.start();
  }

  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    boxWatch.stop();
    sim.stop();
    foreign.stop();
    qunsetenv("QLNF_BIND_ADDRESS");
  }

  sim::Simulator sim{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.2")}};
  sim::Simulator foreign{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.3")}};
  QtPlatform platform;
  std::unique_ptr<Form1> form;
  QTimer boxWatch;
  QStringList boxes;
  QDateTime now{QDate(2024, 5, 20), QTime(23, 59, 55), Qt::UTC};
};

TEST_F(NetworkConnection, DeviceListedPickedReadInOrderShownAndDroppedWhenSilent) {
  form = std::make_unique<Form1>(platform, device, production, aqStation);
  Form1& f = *form;
  f.clockNow = [this] { return now; };
  f.show();
  // A quicker poll than the 300 ms of start-up keeps the test short.
  f.link().state().PollInterval = 50;

  f.optComm[1]->click();
  f.StartRun->click();
  sim.announceEvery(1000, kProgramAddress, 12000);
  ASSERT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }));
  EXPECT_EQ(f.cmbDevice->itemText(0), QStringLiteral("127.0.0.2"));
  EXPECT_TRUE(f.cmbDevice->isVisible());
  EXPECT_EQ(f.Text2->text(), QStringLiteral("当前有设备在线,请选择设备IP"));

  // The operator picks it: the socket takes the announced port.
  f.cmbDevice->setCurrentIndex(0);
  Q_EMIT f.cmbDevice->activated(0);
  EXPECT_EQ(f.link().wsckR_W->localPort(), sim.udpPort());
  EXPECT_EQ(f.link().wsckR_W->remotePort(), sim.udpPort());
  EXPECT_EQ(f.txtIp[3]->text(), QStringLiteral("2"));
  EXPECT_EQ(f.txthardwarenum->text(), QStringLiteral("193202405201234"));
  EXPECT_EQ(f.txtPD_Tag->text().trimmed(), QStringLiteral("HOL8A00"));

  // No model applied yet: the internal calibration read is skipped. Then
  // identity, system information, zero points, weekday, clock, full points,
  // gateway, MAC, AQ types, engineering calibration, alarm lamps; the AQ
  // types' reply queues the AQ zero/full and AQ-as-DQ reads on top of what
  // is left. Then the poll.
  const QList<int> startUp = {101, 1, 2, 63, 12, 3, 75, 25, 28, 8, 50};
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
    EXPECT_EQ(r.fromHost, kProgramAddress);
    EXPECT_EQ(r.fromPort, sim.udpPort());
  }

  // The window shows the device as it reported itself.
  ASSERT_TRUE(waitUntil([&] { return f.lblNUM->text() == QStringLiteral("193202405201234"); }));
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL8A00"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("1234"));
  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("5"));
  EXPECT_EQ(device.AiMaxIndex, 5);
  EXPECT_EQ(device.AqMaxIndex, 1);

  // Paused, the device is quiet: every request had its reply.
  f.cmdPause->click();
  EXPECT_TRUE(waitUntil([&] { return f.link().state().NetReplyCounter == static_cast<int32_t>(sim.requestCount()); }));
  pumpFor(100);
  const int32_t replies = f.link().state().NetReplyCounter;
  EXPECT_EQ(replies, static_cast<int32_t>(sim.requestCount()));

  // A second instance: an announcement in the first device's name and a
  // reply with the latest number, both from 127.0.0.3. Nothing changes.
  const QByteArray forged = sim.withModel([&](sim::DeviceModel& m) { return m.announcement({127, 0, 0, 2}, 4000); });
  ASSERT_TRUE(foreign.sendDatagramRaw(forged, kProgramAddress, 12000));
  QByteArray reply(12 + 102, '\0');
  put8(reply, 0, 0x4C);
  put16(reply, 6, static_cast<uint16_t>(f.link().state().ReadSequenceNumber));
  ASSERT_TRUE(foreign.sendDatagramRaw(reply, kProgramAddress, sim.udpPort()));
  ASSERT_TRUE(waitUntil([&] { return logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")) == 1; }));
  ASSERT_TRUE(waitUntil([&] { return logCount(QStringLiteral("wsckdevicequery_DataArrival(Form1)")) == 1; }));
  EXPECT_EQ(f.cmbDevice->count(), 1);
  EXPECT_EQ(f.DeviceList[0].Port, sim.udpPort());
  EXPECT_EQ(f.link().state().NetReplyCounter, replies);
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL8A00"));
  f.cmdPause->click();

  // Picked again with the model applied: the internal calibration first.
  const size_t before = sim.requestCount();
  Q_EMIT f.cmbDevice->activated(0);
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() >= before + 2; }));
  EXPECT_EQ(commandsFrom(sim, before).mid(0, 2), (QList<int>{181, 101}));

  // The device falls silent; 11 s later by the window's clock it is gone,
  // across midnight.
  sim.announceEvery(0);
  pumpFor(100);
  now = now.addSecs(11);
  f.timCheckDevice_Timer();
  EXPECT_EQ(f.Text2->text(), QStringLiteral("当前无在线设备,请检查设备状态"));
  EXPECT_EQ(f.cmbDevice->count(), 0);
  EXPECT_FALSE(f.cmbDevice->isVisible());
  EXPECT_FALSE(f.link().Timer1->isEnabled());
  EXPECT_FALSE(f.timCheckDevice->isEnabled());
  EXPECT_EQ(f.link().state().CommandStackTop, 0);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace
}  // namespace qlnf::test

// What an operator meets over the network, through the real window against
// the simulated device on loopback: the parameter write after the start-up
// reads sends the device's own AQ calibration back; a pick whose port this
// machine cannot take says so and leaves the window ready for another pick;
// the device picked after another shows nothing of the one before; the
// power-monitoring page says that it serves the board over the serial line
// only.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUdpSocket>
#include <algorithm>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/window_registry.h"
#include "e2e/net_sim_window_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "pages/conditioning_board.h"
#include "pages/page_windows.h"
#include "platform/qt_platform.h"
#include "support/indicator_colours.h"
#include "support/keeping_platform.h"
#include "support/link_faces.h"
#include "support/loopback.h"

namespace qlnf::test {
namespace {

bool networkPoll(const sim::LoggedRequest& r) {
  return r.code == sim::kReadKind && r.net.service == 10003 && (r.net.item == 9 || r.net.item == 13);
}
bool anyPoll(const std::vector<sim::LoggedRequest>& log) { return std::any_of(log.begin(), log.end(), networkPoll); }

// A HOL8A00 (device type 0x20, model id 193): six AI and two AQ channels.
void hol8a00(sim::DeviceModel& m) {
  m.sysInfo.deviceType = 0x20;
  m.identifyAs(193, 2, "HOL8A00");
  m.deviceId = "H193202405201234";  // the hardware number from the second character
}

class NetworkAqCalibration : public NetSimWindowTest {
 protected:
  NetworkAqCalibration() : NetSimWindowTest(processAddress(81)) {}
};

TEST_F(NetworkAqCalibration, AReadThenWriteSendsTheDevicesOwnAqCalibrationBack) {
  hol8a00(sim.model());
  sim.model().sysInfo.aqCalibration = {-123, 456};
  startDevice();
  Form1& f = pickDevice(anyPoll);
  // The system-parameter reply fills the boxes, as the serial type read does.
  ASSERT_TRUE(waitUntil([&] { return f.txt_AQjust[1]->text() == QStringLiteral("456"); }));
  EXPECT_EQ(f.txt_AQjust[0]->text(), QStringLiteral("-123"));
  ASSERT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).commandStackTop() == 0; }));

  // An emptied box is named in the refusal, and nothing is written.
  f.txt_AQjust[1]->clear();
  size_t from = sim.requestCount();
  f.cmdSetPara->click();
  ASSERT_TRUE(waitUntil([&] { return !boxWatch.boxes.isEmpty(); }));
  EXPECT_EQ(boxWatch.boxes,
            QStringList{QStringLiteral("部分参数为空，不能写入！请核查后再操作\n") + QStringLiteral("AQ工程校准值：AQ1")});
  pumpFor(300);
  const auto wrote = [&](size_t since) {
    const auto log = sim.requests();
    return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(since), log.end(),
                       [](const auto& r) { return r.code == sim::kWriteKind; });
  };
  EXPECT_FALSE(wrote(from));

  // Read again and write: the record carries the device's own values.
  boxWatch.boxes.clear();
  f.cmdGetSys->click();
  ASSERT_TRUE(waitUntil([&] { return f.txt_AQjust[1]->text() == QStringLiteral("456"); }));
  ASSERT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).commandStackTop() == 0; }));
  from = sim.requestCount();
  f.cmdSetPara->click();
  ASSERT_TRUE(sim.waitFor(
      [&](const auto& log) {
        return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(),
                           [](const auto& r) { return r.code == sim::kWriteKind && r.net.item == 4; });
      },
      10000));
  EXPECT_TRUE(boxWatch.boxes.isEmpty()) << qPrintable(boxWatch.boxes.join(u'|'));
  const auto log = sim.requests();
  const auto write = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), [](const auto& r) {
    return r.code == sim::kWriteKind && r.net.service == 10003 && r.net.item == 4;
  });
  ASSERT_NE(write, log.end());
  ASSERT_EQ(write->payload.size(), 232);  // the long record, which carries them
  EXPECT_EQ(i16(write->payload, 101), -123);
  EXPECT_EQ(i16(write->payload, 103), 456);
}

class NetworkPickOfATakenPort : public NetSimWindowTest {
 protected:
  NetworkPickOfATakenPort() : NetSimWindowTest(processAddress(82)) {}
};

TEST_F(NetworkPickOfATakenPort, TheOperatorIsToldAndTheNextPickWorks) {
  hol8a00(sim.model());
  startDevice();
  // Another program holds the device's port number on this machine.
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress(processAddress(82)), sim.udpPort()));

  Form1& f = form.build(platform, *this);
  f.show();
  LinkFaces::setPollPace(f.link(), 50);
  f.optComm[1]->click();
  f.StartRun->click();
  sim.announceEvery(1000, processAddress(82), 12000);
  ASSERT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }));
  const size_t from = sim.requestCount();
  f.cmbDevice->setCurrentIndex(0);
  Q_EMIT f.cmbDevice->activated(0);
  ASSERT_EQ(boxWatch.boxes.size(), 1);
  EXPECT_EQ(boxWatch.boxes[0], QStringLiteral("指定的端口被其他程序占用"));
  EXPECT_EQ(f.Text2->text(), QStringLiteral("本机端口%1绑定失败，请排除错误原因后重新选择设备").arg(sim.udpPort()));
  // Nothing went out, nothing waits, and the window holds nothing of the
  // device it could not reach.
  pumpFor(300);
  EXPECT_EQ(sim.requestCount(), from);
  EXPECT_EQ(f.txtIp[0]->text(), QString());
  EXPECT_EQ(f.txthardwarenum->text(), QString());
  EXPECT_TRUE(f.cmbDevice->isVisible());
  EXPECT_TRUE(f.cmbDevice->isEnabled());

  // Once the port is free, the same pick reaches the device.
  holder.close();
  Q_EMIT f.cmbDevice->activated(0);
  EXPECT_TRUE(sim.waitFor(anyPoll, 10000));
  EXPECT_EQ(f.txtIp[3]->text(), QStringLiteral("2"));
  EXPECT_EQ(boxWatch.boxes.size(), 1);
}

// A serial session with one device, then the network with another: what the
// second device's reads do not fill shows nothing of the first.
class NextDeviceShowsNothingOfTheLast : public NetSimWindowTest {
 protected:
  NextDeviceShowsNothingOfTheLast() : NetSimWindowTest(processAddress(83)) {}
  void TearDown() override {
    NetSimWindowTest::TearDown();
    serialDevice.stop();
    for (int n = 1; n <= 16; ++n) qunsetenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData());
  }
  sim::Simulator serialDevice{sim::Simulator::Options{true, false}};
};

TEST_F(NextDeviceShowsNothingOfTheLast, VersionLampsAverageAndBootVersionAreEmptiedWhenTheNextStarts) {
  // The first device: an NYT1800 on the serial line, version 2.1, boot 1.10.
  sim::DeviceModel& first = serialDevice.model();
  first.sysInfo.deviceType = 53;
  first.identifyAs(161, 3, "NYT1800");
  first.sysInfo.versionByte = 0x21;
  first.sysInfo.bootVersion = 0x1A;
  QString error;
  ASSERT_TRUE(serialDevice.start(&error)) << qPrintable(error);
  qputenv("QLNF_COM1", serialDevice.serialPath().toLocal8Bit());
  for (int n = 2; n <= 16; ++n)
    qputenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData(),
            QStringLiteral("/dev/qlnf-no-such-port-%1").arg(n).toLocal8Bit());
  // The second: a device with I/O only, on the network, boot 2.1.
  sim.model().sysInfo.deviceType = 26;
  sim.model().identifyAs(127, 2, "RMV2000");
  sim.model().sysInfo.bootVersion = 0x21;
  startDevice();

  Form1& f = form.build(platform, *this);
  f.show();
  LinkFaces::setPollPace(f.link(), 50);
  f.ComPort->setCurrentIndex(f.ComPort->findText(QStringLiteral("COM1")));
  f.StartRun->click();
  ASSERT_TRUE(waitUntil([&] {
    return f.lblVersion->text() == QStringLiteral("2.1") && !f.Text_Average->text().isEmpty() &&
           LinkFaces::pages(f.link()).commandStackTop() == 0;
  }));
  EXPECT_EQ(f.lb_BookNo->text(), QStringLiteral("BootVer： 1.10"));
  EXPECT_EQ(device.SysInfo.BootVersionText, QStringLiteral("1.10"));
  // A lamp switched on and read back from the first device.
  f.LightState[0]->click();
  ASSERT_TRUE(waitUntil([&] { return backColor(f.LightState[0]) == kGreen; }));
  ASSERT_EQ(device.LampStates[0], 1);
  f.cmdStop->click();

  f.optComm[1]->click();
  f.StartRun->click();
  // Right at the start nothing of the first device is left.
  EXPECT_EQ(f.lblVersion->text(), QString());
  EXPECT_EQ(f.Text_Average->text(), QString());
  EXPECT_EQ(f.lb_BookNo->text(), QStringLiteral("BootVer:"));
  EXPECT_EQ(backColor(f.LightState[0]), buttonFaceColor());
  EXPECT_EQ(device.LampStates[0], 0);
  EXPECT_EQ(device.SysInfo.BootVersionText, QString());

  sim.announceEvery(1000, processAddress(83), 12000);
  ASSERT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }));
  f.cmbDevice->setCurrentIndex(0);
  Q_EMIT f.cmbDevice->activated(0);
  ASSERT_TRUE(sim.waitFor(anyPoll, 10000));
  ASSERT_TRUE(waitUntil([&] { return f.lb_BookNo->text() == QStringLiteral("BootVer： 2.1"); }));
  // The network record carries no version byte and no boot text.
  EXPECT_EQ(f.lblVersion->text(), QString());
  EXPECT_EQ(device.SysInfo.BootVersionText, QString());
  EXPECT_EQ(f.Text_Average->text(), QString());
  EXPECT_EQ(backColor(f.LightState[0]), buttonFaceColor());
  EXPECT_TRUE(boxWatch.boxes.isEmpty()) << qPrintable(boxWatch.boxes.join(u'|'));
}

class PowerMonitoringOverTheNetwork : public NetSimWindowTest {
 protected:
  PowerMonitoringOverTheNetwork() : NetSimWindowTest(processAddress(84)) {}
};

TEST_F(PowerMonitoringOverTheNetwork, ThePagesButtonsSayTheBoardIsServedOverTheSerialLineOnly) {
  // A WBN8000 (device type 23), the power-monitoring model.
  sim.model().sysInfo.deviceType = 23;
  sim.model().identifyAs(105, 2, "WBN8000");
  startDevice();
  Form1& f = pickDevice(anyPoll);
  ASSERT_TRUE(waitUntil([&] { return f.bt_ElBoardAdjust->isVisible(); }));
  f.bt_ElBoardAdjust->click();
  auto* page = static_cast<ConditioningBoard*>(form.root().windows()[WindowId::ConditioningBoard].window.get());
  ASSERT_TRUE(page && page->form());
  Form_ELAdjust& board = *page->form();
  const size_t from = sim.requestCount();
  for (QPushButton* button : {board.btCmd[0], board.btReadRT[0], board.btReadAll}) {
    f.Text2->clear();
    button->click();
    EXPECT_EQ(f.Text2->text(), QStringLiteral("电力监控调理板只能通过串口通信")) << qPrintable(button->text());
  }
  // Nothing but the poll went to the device.
  pumpFor(300);
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i) EXPECT_TRUE(networkPoll(log[i])) << log[i].net.service << "/" << log[i].net.item;
}

}  // namespace
}  // namespace qlnf::test

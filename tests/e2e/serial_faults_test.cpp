// Faults a production line meets on the serial road, tried as a user would:
// the program's main window on the real Qt platform, the simulated device
// on a pseudo-terminal standing for COM1.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/operator_input.h"

namespace qlnf::test {
namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class SerialFaults : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    removeLogs();
    sim.model().sysInfo.deviceType = 104;  // WQ100
    sim.model().identifyAs(144, 1, "WQ100");
    // COM1 is a link the test points at the device, or at nothing.
    ASSERT_TRUE(dir.isValid());
    comLink = dir.filePath(QStringLiteral("com1"));
    qputenv("QLNF_COM1", comLink.toLocal8Bit());
  }

  // The device on the line: COM1 leads to its pseudo-terminal.
  void plugIn() {
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    QFile::remove(comLink);
    ASSERT_TRUE(QFile::link(sim.serialPath(), comLink));
  }
  void unplug() {
    sim.stop();
    QFile::remove(comLink);
  }

  Form1& start() {
    Form1& f = window();
    LinkFaces::setPollPace(f.link(), 20);
    f.ComPort->setCurrentIndex(f.ComPort->findText(QStringLiteral("COM1")));
    f.txtDeviceType->setCurrentIndex(f.txtDeviceType->findText(QStringLiteral("WQ100")));
    f.StartRun->click();
    sendModelCodeAlone(f);
    return f;
  }

  // Writes the parameters as "置参数" does: gathered, then the write and its
  // read-back; returns the serial number the device holds afterwards.
  int32_t writeParameters(Form1& f) {
    EXPECT_TRUE(f.ChangeParameter());
    const size_t before = sim.requestCount();
    EXPECT_TRUE(LinkFaces::control(f.link()).pushCommand(1));
    EXPECT_TRUE(LinkFaces::control(f.link()).pushCommand(4));
    EXPECT_TRUE(sim.waitFor(
        [&](const auto& log) {
          for (size_t i = before; i < log.size(); ++i)
            if (log[i].code == 1) return true;
          return false;
        },
        10000));
    // The read-back is shown before anything else is sent.
    EXPECT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).pendingReplyCode() != 1; }));
    return sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.serialNumber; });
  }

  QTemporaryDir dir;
  QString comLink;
};

TEST_F(SerialFaults, SerialNumbersTheSeriesBoxCannotShowGoBackUnchanged) {
  for (int32_t number : {70000, 12345, -5}) {
    SCOPED_TRACE(number);
    sim.withModel([&](sim::DeviceModel& m) { m.sysInfo.serialNumber = number; });
    plugIn();
    Form1& f = start();
    ASSERT_TRUE(waitUntil([&] { return device.SysInfo.SerialNumber == number && !f.lblNUM->text().isEmpty(); }));
    // Written without touching the series box: the device keeps its number.
    EXPECT_EQ(writeParameters(f), number);
    // Typed: written as typed.
    type(f.txtSeries, QStringLiteral("42"));
    EXPECT_EQ(writeParameters(f), 42);
    f.cmdStop_Click();
    unplug();
  }
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(SerialFaults, ADeviceThatGoesAwayStopsThePollingUntilItIsBack) {
  plugIn();
  Form1& f = start();
  ASSERT_TRUE(sim.waitForRequests(5, 10000));

  unplug();
  ASSERT_TRUE(waitUntil([&] { return f.Text2->text().contains(QStringLiteral("串口连接已断开")); }, 5000));
  EXPECT_EQ(logCount(QStringLiteral("串口连接中断")), 1);
  EXPECT_FALSE(linkPort().isOpen());

  // Two seconds later: nothing spins, nothing more is logged.
  const double cpuBefore = cpuSeconds();
  pumpFor(2000);
  EXPECT_LT(cpuSeconds() - cpuBefore, 0.5);
  EXPECT_FALSE(linkSequencer().isEnabled());
  EXPECT_EQ(logCount(QStringLiteral("串口连接中断")), 1);
  EXPECT_EQ(logCount(QStringLiteral("SendCommand(Form1)")), 0);
  EXPECT_TRUE(f.Text2->text().contains(QStringLiteral("串口连接已断开")));

  // Stop; a start while the device is still away says so.
  f.cmdStop_Click();
  f.StartRun->click();
  ASSERT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
  EXPECT_EQ(boxes.last(), QStringLiteral("无效的端口号,请选择存在的串口号"));

  // Back again: a new start talks to it.
  plugIn();
  start();
  EXPECT_TRUE(sim.waitForRequests(3, 10000));
  EXPECT_TRUE(linkPort().isOpen());
  EXPECT_FALSE(f.Text2->text().contains(QStringLiteral("串口连接已断开")));
}

}  // namespace
}  // namespace qlnf::test

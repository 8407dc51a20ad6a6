// Faults a production line meets on the serial road, tried as a user would:
// the program's main window on the real Qt platform, the simulated device
// on a pseudo-terminal standing for COM1.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "common/bytes.h"
#include "connection/form1.h"
#include "link/device_link.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/log_files.h"
#include "support/operator_input.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf::test {
namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class SerialFaults : public ::testing::Test, public ProgramStates {
 protected:
  void SetUp() override {
    removeLogs();
    sim.model().sysInfo.deviceType = 104;  // WQ100
    sim.model().identifyAs(144, 1, "WQ100");
    ASSERT_TRUE(dir.isValid());
    comLink = dir.filePath(QStringLiteral("com1"));
    for (int n = 2; n <= 16; ++n)
      qputenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData(),
              QStringLiteral("/dev/qlnf-no-such-port-%1").arg(n).toLocal8Bit());
    qputenv("QLNF_COM1", comLink.toLocal8Bit());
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
    for (int n = 1; n <= 16; ++n) qunsetenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData());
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
    if (!form) {
      form = std::make_unique<Form1>(platform, device, production, aqStation);
      form->show();
    }
    Form1& f = *form;
    f.link().state().PollInterval = 20;
    f.ComPort->setCurrentIndex(f.ComPort->findText(QStringLiteral("COM1")));
    f.txtDeviceType->setCurrentIndex(f.txtDeviceType->findText(QStringLiteral("WQ100")));
    f.StartRun->click();
    return f;
  }

  // Writes the parameters as "置参数" does: gathered, then the write and its
  // read-back; returns the serial number the device holds afterwards.
  int32_t writeParameters(Form1& f) {
    EXPECT_TRUE(f.ChangeParameter());
    const size_t before = sim.requestCount();
    EXPECT_TRUE(f.link().pushCommand(1));
    EXPECT_TRUE(f.link().pushCommand(4));
    EXPECT_TRUE(sim.waitFor(
        [&](const auto& log) {
          for (size_t i = before; i < log.size(); ++i)
            if (log[i].code == 1) return true;
          return false;
        },
        10000));
    // The read-back is shown before anything else is sent.
    EXPECT_TRUE(waitUntil([&] { return f.link().state().PendingReplyCode != 1; }));
    return sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.serialNumber; });
  }

  sim::Simulator sim{sim::Simulator::Options{true, false}};
  QTemporaryDir dir;
  QString comLink;
  QtPlatform platform;
  std::unique_ptr<Form1> form;
  QTimer boxWatch;
  QStringList boxes;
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
  EXPECT_FALSE(f.link().Comm1->isOpen());

  // Two seconds later: nothing spins, nothing more is logged.
  const double cpuBefore = cpuSeconds();
  pumpFor(2000);
  EXPECT_LT(cpuSeconds() - cpuBefore, 0.5);
  EXPECT_FALSE(f.link().Timer1->isEnabled());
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
  EXPECT_TRUE(f.link().Comm1->isOpen());
  EXPECT_FALSE(f.Text2->text().contains(QStringLiteral("串口连接已断开")));
}

}  // namespace
}  // namespace qlnf::test

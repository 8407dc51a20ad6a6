#pragma once
// The program's main window on the real Qt platform against the simulated
// device: COM1 leads to the simulator's pseudo-terminal (or to a path the
// test names), no other port of this machine takes part, and any message
// box is noted and closed as an operator would close it.
#include <gtest/gtest.h>

#include <memory>

#include "e2e/test_window.h"
#include "mainwindow/form1.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/box_watch.h"
#include "support/keeping_platform.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf {
class SerialPort;
class Timer;
}  // namespace qlnf

namespace qlnf::test {

class SimWindowTest : public ::testing::Test, public ProgramStates {
 protected:
  SimWindowTest();
  ~SimWindowTest() override;

  void SetUp() override {
    for (int n = 2; n <= 16; ++n)
      qputenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData(),
              QStringLiteral("/dev/qlnf-no-such-port-%1").arg(n).toLocal8Bit());
  }

  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    boxWatch.stop();
    sim.stop();
    for (int n = 1; n <= 16; ++n) qunsetenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData());
  }

  // Starts the simulator and puts COM1 on it.
  void startDevice() {
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    qputenv("QLNF_COM1", sim.serialPath().toLocal8Bit());
  }

  // The main window, shown.
  Form1& window();

  // "通信开始" on COM1 with `model` chosen in the model list and a quick poll;
  // the caller waits for what it needs.
  Form1& startOn(const QString& model);
  // After "通信开始" with a model that sends its model code first: the
  // model code by a tick of the test's own, the poll once its reply is in.
  void sendModelCodeAlone(Form1& f);

  // A WQ100 (device type 104, model id 144): AI channels 0..5 and 8..10, no
  // AQ, one serial port; serial number 2345, made 2024-05-20. Started.
  void startWq100() {
    sim::DeviceModel& model = sim.model();
    model.sysInfo.deviceType = 104;
    model.sysInfo.serialNumber = 2345;
    model.sysInfo.production = {2024, 5, 20, 10, 30, 0};
    model.identifyAs(144, 1, "WQ100");
    startDevice();
  }
  // The operator starts serial communication with the WQ100 and waits for
  // the start-up reads to end, the last one answered.
  Form1& connectWq100();

  // The serial codes the device received from log entry `from` on (-1 for a
  // request it refused).
  QList<int> codesFrom(size_t from = 0) const {
    QList<int> codes;
    const auto log = sim.requests();
    for (size_t i = from; i < log.size(); ++i) codes << (log[i].ok() ? log[i].code : -1);
    return codes;
  }

  sim::Simulator sim{sim::Simulator::Options{true, false}};
  SerialPort& linkPort();
  Timer& linkSequencer();
  Timer& linkWatchdog();

  // Made before the window, so that it outlives the window.
  KeepingPlatform<QtPlatform> platform;
  TestWindow form;
  BoxWatch boxWatch;
  QStringList& boxes = boxWatch.boxes;
};

}  // namespace qlnf::test

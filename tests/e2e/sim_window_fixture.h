#pragma once
// The program's main window on the real Qt platform against the simulated
// device: COM1 leads to the simulator's pseudo-terminal (or to a path the
// test names), no other port of this machine takes part, and any message
// box is noted and closed as an operator would close it.
#include <gtest/gtest.h>

#include <memory>

#include "connection/form1.h"
#include "link/device_link.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/box_watch.h"
#include "support/fake_platform.h"
#include "support/program_states.h"
#include "e2e/test_window.h"
#include "support/wait.h"

namespace qlnf::test {

class SimWindowTest : public ::testing::Test, public ProgramStates {
 protected:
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
  Form1& window() {
    if (!form) {
      form.build(platform, *this).show();
    }
    return *form;
  }

  sim::Simulator sim{sim::Simulator::Options{true, false}};
  SerialPort& linkPort() { return platform.linkPort(); }
  Timer& linkSequencer() { return platform.linkTimer(0); }
  Timer& linkWatchdog() { return platform.linkTimer(2); }

  KeepingPlatform<QtPlatform> platform;
  TestWindow form;
  BoxWatch boxWatch;
  QStringList& boxes = boxWatch.boxes;
};

}  // namespace qlnf::test

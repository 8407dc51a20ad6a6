#pragma once
// The program's main window on the real Qt platform against the simulated
// device over UDP on loopback: the program listens on an address of the
// test's own in the process's block (support/loopback.h: network tests and
// other runs of the suite run side by side, each with its port 12000), the
// device on 127.0.0.2 announces itself there from a free port and is picked.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <memory>

#include "e2e/test_window.h"
#include "mainwindow/form1.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/box_watch.h"
#include "support/keeping_platform.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf::test {

class NetSimWindowTest : public ::testing::Test, public ProgramStates {
 protected:
  explicit NetSimWindowTest(QString listenAddress);
  ~NetSimWindowTest() override;

  // The device's model is set by the test's SetUp before it calls this.
  void startDevice();
  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    boxWatch.stop();
    sim.stop();
  }

  using RequestLog = std::vector<sim::LoggedRequest>;
  // "网络通信", "通信开始", the device announced and picked; returns once
  // `started` holds of the device's request log.
  Form1& pickDevice(const std::function<bool(const RequestLog&)>& started);

  sim::Simulator sim{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.2")}};
  // Made before the window, so that it outlives the window.
  KeepingPlatform<QtPlatform> platform;
  TestWindow form;
  BoxWatch boxWatch;

 private:
  QString listenAddress_;
};

}  // namespace qlnf::test

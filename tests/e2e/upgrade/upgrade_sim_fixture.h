#pragma once
// The main window against the simulated device on a pseudo-terminal: the
// program's Qt serial adapter on COM1, fake timers driven by the test (no
// test waits on a real time-out), fake dialogs that answer OK and Yes. The
// firmware and record folders are the test's own.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "e2e/test_window.h"
#include "mainwindow/form1.h"
#include "sim/simulator.h"
#include "support/fake_platform.h"
#include "support/link_parts.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf {
class PagePort;
}  // namespace qlnf

namespace qlnf::test {

class FakeTimer;

// The fake platform with a real serial port (the simulator's): the first one
// made is the link's.
class UpgradeSimPlatform : public FakePlatform {
 public:
  std::unique_ptr<SerialPort> createSerialPort() override;
};

class UpgradeSimTest : public ::testing::Test, public ProgramStates {
 public:
  UpgradeSimTest();
  ~UpgradeSimTest() override;
  void SetUp() override;
  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    sim.stop();
    for (int n = 1; n <= 16; ++n) qunsetenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData());
    qunsetenv("QLNF_FIRMWARE_DIR");
    qunsetenv("QLNF_RECORDS_DIR");
  }

  // The link as a page sees it: the stack's slots.
  PagePort& pagePort();
  FakeTimer& timer1() { return *parts.Timer1; }
  FakeTimer& timer2() { return *parts.Timer2; }

  // One sequencer tick against the device: when it sends a request, waits
  // for the reply to end the wait, or fires the reply time-out when the
  // device stays silent.
  void step();
  // Steps until `done` holds (at most `limit` ticks).
  bool stepUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) step();
    return done();
  }

  static void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // Made first, so that it outlives the window built on it.
  UpgradeSimPlatform platform;
  LinkParts parts;
  sim::Simulator sim{sim::Simulator::Options{true, false}};
  TestWindow form;
  QTemporaryDir firmware, records;
  QStringList statuses;  // every text the status line showed, in order
};

}  // namespace qlnf::test

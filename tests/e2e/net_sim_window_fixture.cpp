// The network simulator window fixture's starts: they clear the logs and
// set the link's poll.
#include "e2e/net_sim_window_fixture.h"

#include "platform/qt_platform.h"
#include "support/keeping_platform.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {

NetSimWindowTest::NetSimWindowTest(QString listenAddress)
    : listenAddress_(std::move(listenAddress)) {}
NetSimWindowTest::~NetSimWindowTest() = default;

// Clears the logs and puts the test's listen address in the process environment before the
// simulator starts; a failed start ends the test with the simulator's error text.
void NetSimWindowTest::startDevice() {
  removeLogs();
  qputenv("QLNF_BIND_ADDRESS", listenAddress_.toLatin1());
  QString error;
  ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
}

Form1& NetSimWindowTest::pickDevice(const std::function<bool(const RequestLog&)>& started) {
  Form1& f = form.build(platform, *this);
  f.show();
  LinkFaces::setPollPace(f.link(), 50);
  f.optComm[1]->click();
  f.StartRun->click();
  sim.announceEvery(1000, listenAddress_, 12000);
  // These waits use EXPECT rather than ASSERT, so a timeout is recorded but the window is still
  // returned for the caller's own checks.
  EXPECT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }, 10000));
  f.cmbDevice->setCurrentIndex(0);
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
  // pick would.
  Q_EMIT f.cmbDevice->activated(0);
  EXPECT_TRUE(sim.waitFor(started, 10000));
  return f;
}

}  // namespace qlnf::test

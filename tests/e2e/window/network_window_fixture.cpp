// The network window fixture's set-up: it alone sets the link's clock.
#include "e2e/window/network_window_fixture.h"

#include "link/device_link.h"

namespace qlnf::test {

void NetworkWindowTest::SetUp() {
  removeLogs();
  Form1& f = open();
  f.link().setClockNow([this] { return now; });
  f.optComm[1]->setChecked(true);
  f.StartRun_Click();
}

}  // namespace qlnf::test

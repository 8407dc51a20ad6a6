// The network window fixture's set-up: it alone sets the link's clock.
#include "e2e/window/network_window_fixture.h"

#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {

void NetworkWindowTest::SetUp() {
  removeLogs();
  Form1& f = open();
  LinkFaces::setClockNow(f.link(), [this] { return now; });
  f.optComm[1]->setChecked(true);
  f.StartRun_Click();
}

}  // namespace qlnf::test

// The serial window fixture's set-up: it alone sets the device's channel
// counts, so the tests that share the fixture need not see the device's state.
#include "e2e/window/serial_window_fixture.h"

#include "link/link_state.h"
#include "support/poll_ready.h"

namespace qlnf::test {

void SerialWindowTest::SetUp() {
  removeLogs();
  const FakePlatform::Mark before = platform.mark();
  form.build(platform, *this, {}, recordFactory());
  parts = platform.linkPartsAfter(before);
  port = parts.Comm1;
  form->optComm[0]->setChecked(true);
  // Start-up probes the ports through Comm1: start each test from a clean port.
  port->close();
  port->settingsHistory.clear();
  port->openedPorts.clear();
  port->written.clear();
  readyToPoll(parts, device, linkState());
}

}  // namespace qlnf::test

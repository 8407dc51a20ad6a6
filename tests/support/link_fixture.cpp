// The link fixture's set-up, apart from its header so that a test that does
// not call the link itself does not rebuild with it.
#include "link/link_fixture.h"

#include "common/device_state.h"
#include "link/device_link.h"
#include "link/serial_frame.h"
#include "support/log_files.h"
#include "support/poll_ready.h"

namespace qlnf::test {

LinkTest::LinkTest() = default;
LinkTest::~LinkTest() = default;

void LinkTest::SetUp() {
  removeLogs();
  choice = {.serial = true};
  const FakePlatform::Mark before = platform.mark();
  link = std::make_unique<DeviceLink>(platform, host.faces(), choice, device, production, aqStation);
  link->attachUpgradeSteps(&host);
  parts = platform.linkPartsAfter(before);
  port = parts.Comm1;
  readyToPoll(parts, device, linkState());
}

void LinkTest::reply(uint8_t code, const QByteArray& payload) { port->deliver(serialFrame(code, payload)); }

}  // namespace qlnf::test

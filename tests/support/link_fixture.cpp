// The link fixture's set-up, apart from its header so that a test that does
// not call the link itself does not rebuild with it.
#include "link/link_fixture.h"

#include "common/device_state.h"
#include "link/device_link.h"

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
  port->setPortNumber(1);
  port->open();
  device.AiMaxIndex = 7;
  device.AqMaxIndex = 3;
  linkState().PollInterval = 300;
  timer1().setInterval(300);
  timer1().setEnabled(true);
}

}  // namespace qlnf::test

// Made here, where the link's complete type is seen, for the fixtures that
// hold it through support/test_link.h.
#include "support/test_link.h"

#include "link/device_link.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/program_states.h"

namespace qlnf::test {

std::shared_ptr<DeviceLink> makeTestLink(FakePlatform& platform, FakeLinkHost& host, const TransportChoice& transport,
                                         ProgramStates& states, UpgradeStepTaker* steps) {
  auto link = std::make_shared<DeviceLink>(platform, host.faces(), transport, states.device, states.production,
                                           states.aqStation);
  if (steps) link->attachUpgradeSteps(steps);
  return link;
}

}  // namespace qlnf::test

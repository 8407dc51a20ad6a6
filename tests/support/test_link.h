#pragma once
// A device link on the fake platform for a fixture that holds it without
// its complete type: the shared pointer carries its own deleter, so the
// fixture's file need not see the link's header to destroy it, and the
// fixture hands the link out through the faces (support/link_faces.h).
#include <memory>

namespace qlnf {
class DeviceLink;
class UpgradeStepTaker;
struct TransportChoice;
}  // namespace qlnf

namespace qlnf::test {

class FakeLinkHost;
class FakePlatform;
class ProgramStates;

// `steps` takes the step after a download (none: nothing follows).
std::shared_ptr<DeviceLink> makeTestLink(FakePlatform& platform, FakeLinkHost& host, const TransportChoice& transport,
                                         ProgramStates& states, UpgradeStepTaker* steps = nullptr);

}  // namespace qlnf::test

// The window fixture's reach into the link, kept here so that the tests
// sharing the fixture do not include the link's state.
#include "e2e/window/window_fixture.h"

#include "link/link_test_access.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_parts.h"

namespace qlnf::test {

WindowTest::WindowTest()
    : platformOwner_(std::make_unique<FakePlatform>()),
      platform(*platformOwner_),
      partsOwner_(std::make_unique<LinkParts>()),
      parts(*partsOwner_) {}
WindowTest::~WindowTest() = default;

FakeSerialPort& WindowTest::port() { return *parts.Comm1; }

Form1& WindowTest::open(const QByteArray& commandLine, QList<int> ports) {
  platform.existingPorts = std::move(ports);
  const FakePlatform::Mark before = platform.mark();
  form.build(platform, *this, commandLine);
  parts = platform.linkPartsAfter(before);
  return *form;
}

FakeTimer& WindowTest::fake(const std::unique_ptr<Timer>& t) { return static_cast<FakeTimer&>(*t); }
FakeUdpSocket& WindowTest::socket(const std::unique_ptr<UdpSocket>& s) { return static_cast<FakeUdpSocket&>(*s); }

LinkState& WindowTest::linkState() { return LinkTestAccess::state(form->link()); }

}  // namespace qlnf::test

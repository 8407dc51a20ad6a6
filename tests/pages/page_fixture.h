#pragma once
// A page on the fake platform, beside a device link that a fake window
// hosts: the link's status line is the page's, and the registry entry the
// page is built as is what the test opens it through.
#include <memory>

#include "common/transport_choice.h"
#include "common/window_context.h"
#include "common/window_registry.h"
#include "link/network_fixture.h"
#include "link/seam_recorders.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/link_faces.h"

namespace qlnf::test {

class PageLinkTest : public NetworkLinkTest {
 public:
  void SetUp() override {
    NetworkLinkTest::SetUp();
    context = std::make_unique<WindowContext>(WindowContext{
        linkControl(), pagePort(), LinkFaces::station(*link), platform, device, production,
        aqStation, choice, [this](const QString& text) { host.setStatus(text); }, nullptr, [] {}});
  }
  void TearDown() override {
    entry = {};
    context.reset();
  }
  void useSerial() { choice = {.serial = true}; }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }

  std::unique_ptr<WindowContext> context;
  WindowEntry entry;
};

}  // namespace qlnf::test

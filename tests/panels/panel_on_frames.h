#pragma once
// An operator panel on nothing but what it is handed: the frames a test
// builds for it and the panels' services over a device link on the fake
// platform, with no main window around them. What a handler queued is read
// off the link's stack; its message boxes are scripted through FakeDialogs.
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <memory>

#include "common/transport_choice.h"
#include "link/operation_context.h"
#include "panels/panel_services.h"
#include "support/fake_dialogs.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/program_states.h"
#include "support/test_link.h"

namespace qlnf::test {

class PanelOnFrames : public ::testing::Test, public ProgramStates {
 public:
  void SetUp() override {
    removeLogs();
    // The poll in slot 0, nothing queued above it.
    slots().setCommandAt(0, 13);
    setCommandStackTop(0);
  }

  // What the sequencer runs, from the top down to slot 1.
  QList<int> runOrder() {
    QList<int> run;
    for (int i = slots().commandStackTop(); i >= 1; --i) run << slots().commandAt(i);
    return run;
  }
  void clearStack() { setCommandStackTop(0); }
  // The top set by number, the slots as they are.
  void setCommandStackTop(int16_t top) { LinkFaces::setCommandStackTop(*link, top); }
  // The stack's slots as the catalogue's rows see them.
  OperationContext& slots() { return LinkFaces::operations(*link); }

  void useNetwork() { transport = {.network = true}; }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }
  QStringList shownTexts() { return dialogs().texts(); }

  FakePlatform platform;
  FakeLinkHost host;
  TransportChoice transport{.serial = true};  // the operator's choice; the link and the panels read it
  std::shared_ptr<DeviceLink> link = makeTestLink(platform, host, transport, *this);
  PanelServices services{LinkFaces::control(*link), device, production, platform.fakeDialogs(), transport,
                         [this](const QString& text) { host.setStatus(text); }};
};

}  // namespace qlnf::test

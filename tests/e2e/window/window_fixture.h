#pragma once
// A main window on the fake platform, with fresh program states.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "connection/form1.h"
#include "support/fake_platform.h"
#include "support/program_states.h"
#include "e2e/test_window.h"

namespace qlnf {
struct LinkState;
}  // namespace qlnf

namespace qlnf::test {

class WindowTest : public ::testing::Test, public ProgramStates {
 protected:
  // Builds the window; start-up runs inside. `ports` are the COM numbers
  // that can be opened (empty: every port opens).
  Form1& open(const QByteArray& commandLine = {}, QList<int> ports = {1, 3}) {
    platform.existingPorts = std::move(ports);
    const FakePlatform::Mark before = platform.mark();
    form.build(platform, *this, commandLine);
    parts = platform.linkPartsAfter(before);
    return *form;
  }

  LinkState& linkState();
  static FakeTimer& fake(const std::unique_ptr<Timer>& t) { return static_cast<FakeTimer&>(*t); }
  FakeSerialPort& port() { return *parts.Comm1; }
  FakeUdpSocket& socket(const std::unique_ptr<UdpSocket>& s) { return static_cast<FakeUdpSocket&>(*s); }

  FakePlatform platform;
  TestWindow form;
  FakePlatform::LinkParts parts;  // what the window's link made for itself
};

// Shown as far as the window's own settings go (the window itself need not be on screen).
inline bool shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace qlnf::test

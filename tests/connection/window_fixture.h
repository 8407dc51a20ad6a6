#pragma once
// A main window on the fake platform, with fresh shared state.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "common/shared.h"
#include "connection/form1.h"
#include "support/fake_platform.h"

namespace qlnf::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { shared = Shared{}; }

  // Builds the window; start-up runs inside. `ports` are the COM numbers
  // that can be opened (empty: every port opens).
  Form1& open(const QByteArray& commandLine = {}, QList<int> ports = {1, 3}) {
    platform.existingPorts = std::move(ports);
    form = std::make_unique<Form1>(platform, commandLine);
    return *form;
  }

  static FakeTimer& fake(const std::unique_ptr<Timer>& t) { return static_cast<FakeTimer&>(*t); }
  FakeSerialPort& port() { return static_cast<FakeSerialPort&>(*form->Comm1); }
  FakeUdpSocket& socket(const std::unique_ptr<UdpSocket>& s) { return static_cast<FakeUdpSocket&>(*s); }

  FakePlatform platform;
  std::unique_ptr<Form1> form;
};

// Shown as far as the window's own settings go (the window itself need not be on screen).
inline bool shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace qlnf::test

#pragma once
// A main window on the fake platform, with fresh program states.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "connection/form1.h"
#include "support/program_states.h"
#include "e2e/test_window.h"

namespace qlnf {
struct LinkState;
class Timer;
class UdpSocket;
}  // namespace qlnf

namespace qlnf::test {

class FakePlatform;
class FakeSerialPort;
class FakeTimer;
class FakeUdpSocket;
struct LinkParts;

class WindowTest : public ::testing::Test, public ProgramStates {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Builds the window; start-up runs inside. `ports` are the COM numbers
  // that can be opened (empty: every port opens).
  Form1& open(const QByteArray& commandLine = {}, QList<int> ports = {1, 3});

  LinkState& linkState();
  static FakeTimer& fake(const std::unique_ptr<Timer>& t);
  FakeSerialPort& port();
  static FakeUdpSocket& socket(const std::unique_ptr<UdpSocket>& s);

  // Held apart and made first, so that it outlives the window built on it.
  std::unique_ptr<FakePlatform> platformOwner_;
  FakePlatform& platform;
  TestWindow form;
  // What the window's link made for itself; held by pointer so that a test
  // that does not reach the parts does not include them.
  std::unique_ptr<LinkParts> partsOwner_;
  LinkParts& parts;
};

// Shown as far as the window's own settings go (the window itself need not be on screen).
inline bool shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace qlnf::test

#pragma once
// A main window on the fake platform, with fresh program states.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "e2e/test_window.h"
#include "mainwindow/form1.h"
#include "support/fake_platform.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/program_states.h"

namespace qlnf {
class OperationContext;
class PagePort;
class Timer;
class UdpSocket;
}  // namespace qlnf

namespace qlnf::test {

class FakeSerialPort;
class FakeTimer;
class FakeUdpSocket;

class WindowTest : public ::testing::Test, public ProgramStates {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Builds the window; start-up runs inside. `ports` are the COM numbers
  // that can be opened (empty: every port opens).
  Form1& open(const QByteArray& commandLine = {}, QList<int> ports = {1, 3});

  // The window's link as a row and a page reach it.
  OperationContext& operations();
  PagePort& pagePort();
  // The top set by number, the slots as they are.
  void setCommandStackTop(int16_t top) { LinkFaces::setCommandStackTop(form->link(), top); }
  static FakeTimer& fake(const std::unique_ptr<Timer>& t);
  FakeSerialPort& port();
  static FakeUdpSocket& socket(const std::unique_ptr<UdpSocket>& s);

  // A 91-byte announcement of the device at `ip` serving `port`.
  static QByteArray announcement(const std::array<uint8_t, 4>& ip, uint16_t port,
                                 const QByteArray& deviceId = "0193202405201234",
                                 const QByteArray& pdTag = "HOL8A00");
  static QString address(const std::array<uint8_t, 4>& ip) {
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
  }
  // The device announces itself on the discovery socket from its own address.
  void announce(const std::array<uint8_t, 4>& ip, uint16_t port = 5000, const QByteArray& pdTag = "HOL8A00");

  // The link's counters, which the window shows as they change: 接收 (Text4)
  // counts each serial receive event and each datagram of the device, 超时
  // (Text3) each time-out of the receive watchdog. `count...` makes that
  // many such events: serial noise (shown as "CRC 校验错误"), datagrams of
  // no request's kind, watchdog time-outs (the timer left as it was).
  // `...Counted` reads a count as the one shown after one event more.
  void countSerialReplies(int n);
  void countNetworkReplies(int n);
  void countTimeouts(int n);
  int serialRepliesCounted();
  int networkRepliesCounted();
  int timeoutsCounted();

  // Made first, so that it outlives the window built on it.
  FakePlatform platform;
  TestWindow form;
  // What the window's link made for itself.
  LinkParts parts;
};

// Shown as far as the window's own settings go (the window itself need not be on screen).
inline bool shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace qlnf::test

// The window fixture: the window built on the fake platform, and its reach
// into the link and its fakes.
#include "e2e/window/window_fixture.h"

#include <QLineEdit>

#include "common/bytes.h"
#include "support/announcement.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/link_parts.h"

namespace qlnf::test {

WindowTest::WindowTest() = default;
WindowTest::~WindowTest() = default;

// Valid only after open(), which fills parts from what the build created.
FakeSerialPort& WindowTest::port() { return *parts.Comm1; }

Form1& WindowTest::open(const QByteArray& commandLine, QList<int> ports) {
  // Set before building, because start-up runs inside form.build and tries the ports then.
  platform.existingPorts = std::move(ports);
  // The mark taken before the build lets linkPartsAfter collect only the parts this build made,
  // not those of an earlier open().
  const FakePlatform::Mark before = platform.mark();
  form.build(platform, *this, commandLine);
  parts = platform.linkPartsAfter(before);
  return *form;
}

// Both downcasts hold only for objects the fake platform made.
FakeTimer& WindowTest::fake(const std::unique_ptr<Timer>& t) { return static_cast<FakeTimer&>(*t); }
FakeUdpSocket& WindowTest::socket(const std::unique_ptr<UdpSocket>& s) { return static_cast<FakeUdpSocket&>(*s); }

OperationContext& WindowTest::operations() { return LinkFaces::operations(form->link()); }
PagePort& WindowTest::pagePort() { return LinkFaces::pages(form->link()); }

QByteArray WindowTest::announcement(const std::array<uint8_t, 4>& ip, uint16_t port, const QByteArray& deviceId,
                                    const QByteArray& pdTag) {
  return announcementDatagram(ip, port, deviceId, pdTag);
}

void WindowTest::announce(const std::array<uint8_t, 4>& ip, uint16_t port, const QByteArray& pdTag) {
  parts.wsckDeviceQuery->deliver(announcement(ip, port, "0193202405201234", pdTag), address(ip), port);
}

void WindowTest::countSerialReplies(int n) {
  FakeSerialPort& p = *parts.Comm1;
  const int threshold = p.receiveThreshold();
  // The threshold is raised to 7 for the seven-byte deliveries and put back afterwards, so the
  // port is left as the test set it.
  p.setReceiveThreshold(7);
  for (int k = 0; k < n; ++k) p.deliver(QByteArray(7, '\0'));
  p.setReceiveThreshold(threshold);
}

void WindowTest::countNetworkReplies(int n) {
  FakeUdpSocket& s = *parts.wsckR_W;
  QByteArray neither(12, '\0');
  put8(neither, 0, 0x4E);
  // Sent from the socket's own remote host and port, so the window takes each datagram as the
  // device's.
  for (int k = 0; k < n; ++k) s.deliver(neither, s.remoteHost(), s.remotePort());
}

void WindowTest::countTimeouts(int n) {
  FakeTimer& watchdog = *parts.timMscon;
  const bool enabled = watchdog.isEnabled();
  const int interval = watchdog.interval();
  // A non-positive interval is lifted to 1 for the firing; the interval and the enabled state are
  // both restored at the end.
  if (interval <= 0) watchdog.setInterval(1);
  for (int k = 0; k < n; ++k) {
    // Re-enabled before every fire, so each of the n fires finds the watchdog running whatever the
    // last one left.
    watchdog.setEnabled(true);
    watchdog.fire();
  }
  watchdog.setInterval(interval);
  watchdog.setEnabled(enabled);
}

int WindowTest::serialRepliesCounted() {
  // One more event makes the display change; subtracting it gives the earlier count, e.g. Text4
  // reading 5 means 4 were counted.
  countSerialReplies(1);
  return form->Text4->text().toInt() - 1;
}

int WindowTest::networkRepliesCounted() {
  countNetworkReplies(1);
  return form->Text4->text().toInt() - 1;
}

int WindowTest::timeoutsCounted() {
  countTimeouts(1);
  return form->Text3->text().trimmed().toInt() - 1;
}

}  // namespace qlnf::test

// The link fixture's set-up and helpers.
#include "link/link_fixture.h"
#include "link/network_fixture.h"

#include "common/bytes.h"
#include "common/transport_choice.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_parts.h"
#include "support/log_files.h"
#include "support/poll_ready.h"

namespace qlnf::test {

LinkTest::LinkTest() = default;
LinkTest::~LinkTest() = default;

// The parts' pointers are null until SetUp fills `parts`, so these roles may be used only after
// it.
FakeTimer& LinkTest::timer1() { return *parts.Timer1; }
FakeTimer& LinkTest::timer2() { return *parts.Timer2; }
FakeTimer& LinkTest::watchdog() { return *parts.timMscon; }
FakeTimer& LinkTest::sleepTimer() { return *parts.Sleep_Timer; }
QString LinkTest::status() const { return host.status; }

// The logs go first, so a test reads only lines it caused; the mark is taken before the link is
// made, so `linkPartsAfter` picks only the fakes this link asked for.
void LinkTest::SetUp() {
  removeLogs();
  choice = {.serial = true};
  const FakePlatform::Mark before = platform.mark();
  link = std::make_unique<DeviceLink>(platform, host.faces(), choice, device, production, aqStation);
  link->attachUpgradeSteps(&host);
  parts = platform.linkPartsAfter(before);
  port = parts.Comm1;
  readyToPoll(parts, device, *link);
}

// The payload is framed as a serial reply and arrives on the fake port as if the device sent it.
void LinkTest::reply(uint8_t code, const QByteArray& payload) { port->deliver(serialFrame(code, payload)); }

void LinkTest::awaitReply(uint8_t code, int16_t replyLength) { link->send(serialRead(code, replyLength)); }

void LinkTest::tick() { timer1().fire(); }
void LinkTest::timeOut() { timer2().fire(); }
// The poll timer is stopped while the reply time-out runs: the link awaits an answer.
bool LinkTest::waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }

// A positive `waitMs` means the command left the link waiting, with the time-out set to that many
// milliseconds; zero or less means polling resumed at once.
void LinkTest::expectCommandRan(const char16_t* text, int waitMs) {
  EXPECT_EQ(status(), QString::fromUtf16(text));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  if (waitMs > 0) {
    EXPECT_TRUE(waiting());
    EXPECT_EQ(timer2().interval(), waitMs);
  } else {
    EXPECT_TRUE(timer1().isEnabled());
    EXPECT_FALSE(timer2().isEnabled());
  }
}

// After the time-out the command still sits in slot 1; the stack is emptied and the step time-outs
// reset, so the next step starts clean.
void LinkTest::expectUpgradeStepTimeOut(int16_t command) {
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("系统升级超时"));
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(pagePort().commandAt(1), command);
  setCommandStackTop(0);
  operations().resetUpgradeStepTimeouts();
}

void LinkTest::useNetwork() { choice = {.network = true}; }

void LinkTest::push(std::initializer_list<int16_t> commands) {
  for (int16_t c : commands) linkControl().pushCommand(c);
}

// An empty array when nothing was written.
QByteArray LinkTest::lastWritten() const { return port->written.isEmpty() ? QByteArray() : port->written.back(); }


// The base set-up runs first and leaves the link on serial; only after that is the transport
// switched and the first socket aimed at the device.
void NetworkLinkTest::SetUp() {
  LinkTest::SetUp();
  useNetwork();
  socket().setRemote(kDevice, kDevicePort);
  socket().bind(kDevicePort);
}

FakeUdpSocket& NetworkLinkTest::socket() { return *platform.udpSockets.at(0); }
QByteArray NetworkLinkTest::lastDatagram() { return socket().sent.isEmpty() ? QByteArray() : socket().sent.back().data; }
// The newest datagram of `kind` that has at least eight bytes gives its sequence from bytes 6 and
// 7; 0 when none was sent.
uint16_t NetworkLinkTest::lastSequence(uint8_t kind) {
  const QList<FakeUdpSocket::Sent>& sent = socket().sent;
  for (auto d = sent.rbegin(); d != sent.rend(); ++d)
    if (d->data.size() >= 8 && static_cast<uint8_t>(d->data[0]) == kind) return u16(d->data, 6);
  return 0;
}
// The reply carries the sequence of the latest read, so the link can match it to that request.
void NetworkLinkTest::readReply(const QByteArray& data, uint8_t head) {
  deliver(replyDatagram(head, lastSequence(kNetReadKind), data));
}
void NetworkLinkTest::writeReply(uint8_t head) { deliver(replyDatagram(head, lastSequence(kNetWriteKind))); }
void NetworkLinkTest::deliver(const QByteArray& datagram) { socket().deliver(datagram, kDevice, kDevicePort); }

}  // namespace qlnf::test

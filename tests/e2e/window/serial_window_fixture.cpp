// The serial window fixture's set-up (the window on COM1, the device's
// channel counts) and its helpers.
#include "e2e/window/serial_window_fixture.h"

#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/serial_frame.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/log_files.h"
#include "support/poll_ready.h"

namespace qlnf::test {

SerialWindowTest::SerialWindowTest() = default;
SerialWindowTest::~SerialWindowTest() = default;

FakeTimer& SerialWindowTest::timer1() { return *parts.Timer1; }
FakeTimer& SerialWindowTest::timer2() { return *parts.Timer2; }
FakeTimer& SerialWindowTest::watchdog() { return *parts.timMscon; }

// Valid only for timers the fake platform made; the static_cast does no check.
FakeTimer& SerialWindowTest::fake(const std::unique_ptr<Timer>& t) { return static_cast<FakeTimer&>(*t); }
void SerialWindowTest::tick() { timer1().fire(); }
void SerialWindowTest::timeOut() { timer2().fire(); }
// A command has been sent and its reply is awaited: the sequencer's timer is stopped while the
// time-out timer runs.
bool SerialWindowTest::waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }
// Empty when nothing has been written since the last clear.
QByteArray SerialWindowTest::lastWritten() const { return port->written.isEmpty() ? QByteArray() : port->written.back(); }

void SerialWindowTest::SetUp() {
  removeLogs();
  // Marked before the build so linkPartsAfter picks out only the link parts this window created.
  const FakePlatform::Mark before = platform.mark();
  form.build(platform, *this, {}, recordFactory());
  parts = platform.linkPartsAfter(before);
  port = parts.Comm1;
  // Selects the serial communication choice, so the link works through Comm1.
  form->optComm[0]->setChecked(true);
  // Start-up probes the ports through Comm1: start each test from a clean port.
  port->close();
  port->settingsHistory.clear();
  port->openedPorts.clear();
  port->written.clear();
  readyToPoll(parts, device, form->link());
}

OperationContext& SerialWindowTest::operations() { return LinkFaces::operations(form->link()); }
LinkControl& SerialWindowTest::linkControl() { return LinkFaces::control(form->link()); }
PagePort& SerialWindowTest::pagePort() { return LinkFaces::pages(form->link()); }

// Wraps the payload in a serial frame with the reply code and feeds it to the port as received
// bytes.
void SerialWindowTest::reply(uint8_t code, const QByteArray& payload) { port->deliver(serialFrame(code, payload)); }
// Sends a read request through the link for the given code, expecting a reply of replyLength
// bytes.
void SerialWindowTest::awaitReply(uint8_t code, int16_t replyLength) { form->link().send(serialRead(code, replyLength)); }

// Codes go onto the command stack in the order given; nothing is sent until tick() lets the
// sequencer run.
void SerialWindowTest::push(std::initializer_list<int16_t> commands) {
  for (int16_t c : commands) linkControl().pushCommand(c);
}

}  // namespace qlnf::test

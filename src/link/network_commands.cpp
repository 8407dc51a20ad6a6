// The network command set at work: one command of the top slot per tick.
// A read sets its selectors and goes out through ReadCmd; a write has its
// block made by the row's payload builder and goes out through WriteCmd.
// Most reads do not wait: their replies are handled whenever they come. A
// command that waits records which request it waits for, so that only the
// reply to that request ends the wait.
#include "link/device_link.h"

namespace qlnf {

bool DeviceLink::runNetworkCommand(int16_t number, uint16_t firmwareVersion) {
  state_.TickFirmwareVersion = firmwareVersion;
  const DeviceOperation* c = findCommand(Transport::Network, number);
  if (!c) {
    setStatus(QStringLiteral("无此功能号"));
    return true;
  }
  if (guarded(*c)) return true;  // taken off the stack without text or request
  if (c->upgradeStep) state_.TimeoutMode = 1;
  if (!c->select) {
    state_.RequestService = c->service;
    state_.RequestItem = c->item;
    if (c->index != kKeptIndex) state_.RequestIndex = c->index;
  }
  if (c->status) setStatus(QString::fromUtf16(c->status));
  if (c->before) c->before(*this);

  bool sent = false;
  if (c->net == NetKind::Read) {
    if (c->select ? c->select(*this) : c->service != 0) sent = ReadCmd();
  } else if (c->net == NetKind::Write && c->payload) {
    if (std::optional<QByteArray> block = c->payload(*this)) {
      state_.NetWritePayload = *std::move(block);
      sent = WriteCmd();
    }
  }

  if (c->waitMs > 0 && (!c->waitsWhen || c->waitsWhen(*this))) {
    Timer1->setEnabled(false);
    Timer2->setInterval(c->waitMs);
    Timer2->setEnabled(true);
    // Nothing sent: nothing is awaited, and the time-out ends the step.
    const bool read = c->net == NetKind::Read;
    state_.AwaitedNetKind = sent ? (read ? kNetReadKind : kNetWriteKind) : 0;
    state_.AwaitedNetSequence = sent ? (read ? state_.ReadSequenceNumber : state_.WriteSequenceNumber) : -1;
  }
  if (c->timer1After > 0) Timer1->setInterval(c->timer1After);
  if (c->after) c->after(*this);
  return !(sent && c->staysOnTop && c->staysOnTop(*this));
}

}  // namespace qlnf

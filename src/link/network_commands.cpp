// The network command set at work: one command of the top slot per tick.
// A read sets its selectors and sends their words through ReadCmd; a write
// has its block made by the row's payload builder and sends it with the
// selectors' words through WriteCmd.
// Most reads do not wait: their replies are handled whenever they come. A
// command that waits records which request it waits for, so that only the
// reply to that request ends the wait.
#include "link/block_page.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state.h"
#include "link/net_request_words.h"
#include "link/task_stack.h"
#include "platform/timer.h"

namespace qlnf {

void DeviceLink::selectRead(int32_t service, int32_t item, int32_t index) {
  state_.RequestService = service;
  state_.RequestItem = item;
  state_.RequestIndex = index;
}

bool DeviceLink::runNetworkCommand(int16_t number, uint16_t firmwareVersion) {
  state_.TickFirmwareVersion = firmwareVersion;
  const DeviceOperation* c = findCommand(Transport::Network, number);
  if (!c) {
    setStatus(QStringLiteral("无此功能号"));
    state_.OperationName.clear();
    return true;
  }
  if (guarded(*c)) return true;  // taken off the stack without text or request
  takeTopArgument();
  state_.RunningCommand = {number, commandStack().argumentAt(commandStack().top())};
  if (c->upgradeStep) state_.TimeoutMode = 1;
  if (!c->select) {
    state_.RequestService = c->service;
    state_.RequestItem = c->item;
    if (c->index != kKeptIndex) state_.RequestIndex = c->index;
  }
  state_.OperationName = operationName(*c);
  if (c->status) setStatus(QString::fromUtf16(c->status));
  if (c->before) c->before(*this);

  BlockPage* const pageOfRow = page(c->page);
  bool sent = false;
  if (c->net == NetKind::Read) {
    if (c->select ? c->select(*this) : c->service != 0) sent = ReadCmd(selectedWords());
  } else if (c->net == NetKind::Write) {
    std::optional<QByteArray> block;
    if (c->payload) block = c->payload(*this);
    else if (c->writesPageBlock()) block = pageBlock(*c, pageOfRow);
    if (block) sent = WriteCmd(selectedWords(), *block);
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
  if (pageOfRow && c->pageWriteRow()) pageOfRow->afterWrite(Transport::Network, number);
  if (!sent) return true;
  return !((c->staysOnTop && c->staysOnTop(*this)) || (pageOfRow && pageOfRow->moreToWrite(number)));
}

}  // namespace qlnf

// The sequencer: on each tick of Timer1 the command in the top slot of the
// command stack runs once. A command that waits for its reply stops Timer1
// and arms the reply time-out; the receiver or the time-out restarts it.
#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/block_page.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state.h"
#include "link/task_stack.h"
#include "platform/timer.h"

namespace qlnf {

void DeviceLink::Timer1_Timer() {
  // Each tick counts the interval from itself: a tick the event loop made
  // late must not make the next one early.
  if (Timer1->isEnabled()) {
    Timer1->setEnabled(false);
    Timer1->setEnabled(true);
  }
  flushRefusalSummaries();
  int16_t number = 0;
  runTrapped(
      [&] {
        const uint16_t firmwareVersion = device_.SysInfo.FirmwareVersion;
        setStatus(QString());
        state_.TimeoutMode = 0;
        number = commandStack().topTask();
        bool lowerTop = true;
        if (transport_.serial) {
          if (!runSerialCommand(number)) setStatus(QStringLiteral("无此功能号"));
        } else if (transport_.network) {
          lowerTop = runNetworkCommand(number, firmwareVersion);
        }
        if (lowerTop) commandStack().pop();
        state_.RunningCommand = {};
      },
      [&](int, const QString& description) {
        state_.RunningCommand = {};
        appendErrorLog(description, QStringLiteral("Timer1_Timer(Form1)"));
        // The command stays on top and is tried again next tick; say why the
        // queue does not move.
        setStatus(QStringLiteral("命令%1执行出错：%2").arg(number).arg(description));
      });
}

bool DeviceLink::runSerialCommand(int16_t number) {
  const DeviceOperation* c = findCommand(Transport::Serial, number);
  if (!c) return false;
  if (guarded(*c)) {
    // A poll that this device cannot answer would stay in slot 0 for good
    // and the line fall silent: its replacement takes the slot and runs.
    if (c->pollWithoutChannels != 0 && commandStack().top() == 0) {
      commandStack().set(0, c->pollWithoutChannels);
      return runSerialCommand(c->pollWithoutChannels);
    }
    return true;  // skipped: taken off the stack without text or request
  }
  takeTopArgument();
  state_.RunningCommand = {number, commandStack().argumentAt(commandStack().top())};
  if (c->upgradeStep) state_.TimeoutMode = 1;
  state_.OperationName = operationName(*c);
  if (c->status) setStatus(QString::fromUtf16(c->status));
  if (c->before) c->before(*this);
  std::optional<SerialRequest> request = c->request;
  if (!request && c->build) request = c->build(*this);
  BlockPage* const pageOfRow = page(c->page);
  if (!request && c->writesPageBlock()) {
    if (std::optional<QByteArray> block = pageBlock(*c, pageOfRow)) {
      request = *c->pageWrite;
      request->payload = *std::move(block);
    }
  }
  if (request) send(*request);
  if (c->waitMs > 0) {
    Timer1->setEnabled(false);
    Timer2->setInterval(c->waitMs);
    Timer2->setEnabled(true);
  }
  if (c->timer1After > 0) Timer1->setInterval(c->timer1After);
  if (c->after) c->after(*this);
  if (pageOfRow && c->pageWriteRow()) pageOfRow->afterWrite(Transport::Serial, c->number);
  return true;
}

QString operationName(const DeviceOperation& row) {
  const char16_t* name = row.name ? row.name : row.status;
  return name ? QString::fromUtf16(name) : QString();
}

std::optional<QByteArray> DeviceLink::pageBlock(const DeviceOperation& row, BlockPage* page) {
  // The block the click saw travels with its command; a write pushed
  // without one asks the page as it stands now.
  if (std::optional<QByteArray> carried = commandStack().blockAt(commandStack().top())) return carried;
  if (page) return page->writeBlock(row.transport, row.number);
  return std::nullopt;
}

void DeviceLink::takeTopArgument() {
  // Each run of the slot: a command tried again after a trapped tick sends
  // what it was asked with, whatever ran meanwhile.
  if (const std::optional<int32_t> argument = commandStack().argumentAt(commandStack().top()))
    state_.RequestIndex = *argument;
}

bool DeviceLink::guarded(const DeviceOperation& row) const {
  return (row.guard == ChannelGuard::Ai && device_.AiMaxIndex < 0) ||
         (row.guard == ChannelGuard::Aq && device_.AqMaxIndex < 0);
}

bool DeviceLink::sequencerHeld() const {
  return replyTaker_ != nullptr || aqStation_.AqStationOpen != 0 || transport_.paused;
}

void DeviceLink::completeStep() {
  Timer2->setEnabled(false);
  if (!sequencerHeld()) Timer1->setEnabled(true);
}

}  // namespace qlnf

// Pushes onto the command stack, and what a push does for the operator's
// writes: from a write's click until the write is built, only the operator
// changes what it is built from. A write's row names the reads that feed it
// (`fedBy`); those still on the line when it is pushed are superseded (and
// those that bring more than its boxes asked again beneath it), and one
// pushed while it waits (by a reply's handler or another click) goes
// beneath it. They run after the write, as read-backs. A write whose own
// reply puts back what it sent supersedes its earlier request still on the
// line.
#include <QList>
#include <algorithm>

#include "common/transport_choice.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state.h"
#include "link/task_stack.h"

namespace qlnf {

Transport DeviceLink::commandSet() const { return transport_.serial ? Transport::Serial : Transport::Network; }

bool DeviceLink::pushCommand(int16_t command, const QString& procedure) {
  return queueCommand(command, std::nullopt, procedure);
}

bool DeviceLink::pushCommand(int16_t command, int32_t argument, const QString& procedure) {
  return queueCommand(command, argument, procedure);
}

bool DeviceLink::pushBlockWrite(int16_t command, std::optional<int32_t> argument, const QByteArray& block,
                                const QString& procedure) {
  return queueCommand(command, argument, procedure, kNoCommand, block);
}

bool DeviceLink::pushCommands(std::span<const int16_t> commands, const QString& procedure) {
  const Transport transport = commandSet();
  for (auto it = commands.begin(); it != commands.end(); ++it) {
    if (commandStack().full()) return false;
    // The first later write of the click that this command feeds.
    const std::span<const int16_t> fed = writesFedBy(transport, *it);
    const auto write = std::find_first_of(std::next(it), commands.end(), fed.begin(), fed.end());
    queueCommand(*it, std::nullopt, procedure, write == commands.end() ? kNoCommand : *write);
  }
  return true;
}

bool DeviceLink::queueCommand(int16_t command, std::optional<int32_t> argument, const QString& procedure,
                              int16_t readBackOf, std::optional<QByteArray> block) {
  // A push the full stack refused changes nothing, on the line either.
  if (!commandStack().insert(slotForPush(command, readBackOf), command, procedure, 0, argument, std::move(block)))
    return false;
  supersedeReadsFeeding(command);
  return true;
}

int DeviceLink::slotForPush(int16_t command, int16_t readBackOf) {
  const int top = commandStack().top();
  if (!transport_.serial && !transport_.network) return top + 1;
  const Transport transport = commandSet();
  const std::span<const int16_t> fed = writesFedBy(transport, command);
  if (fed.empty()) return top + 1;
  // The lowest write it feeds: it then runs after all of them.
  for (int slot = 1; slot <= top && slot < kCommandStackSlots; ++slot) {
    const int16_t queued = commandStack().at(slot);
    if (queued == readBackOf || std::find(fed.begin(), fed.end(), queued) == fed.end()) continue;
    const DeviceOperation* write = findCommand(transport, queued);
    if (write && write->builtAhead && write->builtAhead(*this, commandStack().argumentAt(slot))) continue;
    return slot;
  }
  return top + 1;
}

void DeviceLink::supersedeReadsFeeding(int16_t command) {
  if (!transport_.serial && !transport_.network) return;
  const DeviceOperation* write = findCommand(commandSet(), command);
  if (!write || (write->fedBy.empty() && !write->refilledByOwnReply)) return;
  // A request is known by the row that would handle its reply, as the
  // receivers find it: by function code, or by the words it carried. One
  // already superseded keeps its first reason.
  const qint64 now = clockMs();
  QList<AskedCommand> askAgainAfter;
  const auto askAgainIfBrought = [&](const DeviceOperation& read, const AskedCommand& askedBy, bool replyMayCome) {
    // The AQ station's requests are none of the stack's.
    if (read.askedAgainWhenVoided && replyMayCome && askedBy.number != kNoCommand) askAgainAfter.append(askedBy);
  };
  if (transport_.serial) {
    for (size_t code = 0; code < state_.SupersededCodes.size(); ++code) {
      if (!state_.UnansweredCodes.test(code) || state_.SupersededCodes[code] != Supersession::None) continue;
      const DeviceOperation* row = findSerialReply(static_cast<int>(code));
      if (!row) continue;
      if (write->fedBy.contains(row->number)) {
        state_.SupersededCodes[code] = Supersession::OperatorWrite;
        const LinkState::SentSerialRequest& sent = state_.SerialRequests[code];
        const bool awaited = state_.PendingReplyCode == static_cast<int>(code);
        askAgainIfBrought(*row, sent.askedBy,
                 awaited || (sent.timedOutAtMs && now - *sent.timedOutAtMs <= kLateReplyWindowMs));
      } else if (row == write && write->refilledByOwnReply) {
        state_.SupersededCodes[code] = Supersession::RepeatedWrite;
      }
    }
  } else {
    for (const bool read : {true, false}) {
      if (!read && !write->refilledByOwnReply) continue;
      for (SentNetRequest& request : read ? state_.RecentReads : state_.RecentWrites) {
        // Every reply that may still arrive, a datagram come twice too; only
        // one not answered yet is asked again.
        if (request.sequence < 0 || request.superseded != Supersession::None) continue;
        const bool recent = !request.answered && now - request.sentAtMs <= kNetReplyWindowMs;
        const NetRequestWords& w = request.words;
        const DeviceOperation* row = findNetworkReply(read ? NetKind::Read : NetKind::Write, w.service, w.item, w.index);
        if (!row) continue;
        if (read && write->fedBy.contains(row->number)) {
          request.superseded = Supersession::OperatorWrite;
          askAgainIfBrought(*row, request.askedBy, recent);
        } else if (!read && row == write) {
          request.superseded = Supersession::RepeatedWrite;
        }
      }
    }
  }
  // What the voided reads would have brought is read again after the write.
  for (const AskedCommand& read : askAgainAfter) askAgain(read);
}

void DeviceLink::askAgain(const AskedCommand& read) {
  const int slot = slotForPush(read.number);
  TaskStack stack = commandStack();
  if (!stack.queuedBelow(slot, read.number, read.argument))
    stack.insert(slot, read.number, QStringLiteral("PushCommand(Form1)"), 0, read.argument);
}

}  // namespace qlnf

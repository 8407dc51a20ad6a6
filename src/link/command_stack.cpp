// The push, replace and empty protocol of the command stack.
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "link/device_link.h"
#include "link/link_state.h"
#include "link/task_stack.h"

namespace qlnf {

namespace {
const QString kStackFull = QStringLiteral("命令栈已满，命令未加入");

QString commandRefused(int16_t command) { return kStackFull + QStringLiteral("(%1)").arg(command); }
}  // namespace

TaskStack DeviceLink::commandStack() {
  return TaskStack(state_.CommandStack, state_.CommandStackTop, &commandRefused, {}, state_.CommandArguments);
}

TaskStackView DeviceLink::commandStack() const {
  return TaskStackView(state().CommandStack, state().CommandStackTop, {}, state().CommandArguments);
}

// A two-pass AQ zero/full write lives in the stack it was queued on: with
// that stack gone, neither its fixed full-scale step nor its pending flag
// may turn a later zero/full command into a write.
void DeviceLink::dropQueuedPairs() {
  state_.AqFullScale = {};
  device_.AqZeroFullWritePending = 0;
}

bool DeviceLink::replaceCommandStack(std::span<const int16_t> slots, const QString& procedure) {
  if (!commandStack().replace(slots)) {
    appendErrorLog(kStackFull, procedure);
    return false;
  }
  dropQueuedPairs();
  return true;
}

bool DeviceLink::replaceCommandStack(std::initializer_list<int16_t> slots, const QString& procedure) {
  return replaceCommandStack(std::span<const int16_t>(slots.begin(), slots.size()), procedure);
}

bool DeviceLink::commandQueued(int16_t command) const { return commandStack().queued(command); }

int16_t DeviceLink::commandAt(int slot) const { return commandStack().at(slot); }

std::optional<int32_t> DeviceLink::commandArgumentAt(int slot) const { return commandStack().argumentAt(slot); }

bool DeviceLink::commandQueued(int16_t command, int32_t argument) const {
  return commandStack().queued(command, argument);
}

void DeviceLink::setCommandAt(int slot, int16_t command) { commandStack().set(slot, command); }

void DeviceLink::emptyCommandStack() {
  commandStack().empty();
  dropQueuedPairs();
}

}  // namespace qlnf

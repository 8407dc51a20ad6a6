// The push, replace and empty protocol of the command stack.
#include <algorithm>

#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "link/device_link.h"

namespace qlnf {

namespace {
const QString kStackFull = QStringLiteral("命令栈已满，命令未加入");
}

// A two-pass AQ zero/full write lives in the stack it was queued on: with
// that stack gone, neither its fixed full-scale step nor its pending flag
// may turn a later zero/full command into a write.
void DeviceLink::dropQueuedPairs() {
  state_.AqFullScale.Slot = -1;
  device_.AqZeroFullWritePending = 0;
}

bool DeviceLink::pushCommand(int16_t command, const QString& procedure) {
  if (state_.CommandStackTop < 0 || state_.CommandStackTop >= kCommandStackSlots - 1) {
    appendErrorLog(kStackFull + QStringLiteral("(%1)").arg(command), procedure);
    return false;
  }
  ++state_.CommandStackTop;
  state_.CommandStack[state_.CommandStackTop] = command;
  return true;
}

bool DeviceLink::replaceCommandStack(std::span<const int16_t> slots, const QString& procedure) {
  if (slots.empty() || slots.size() > static_cast<size_t>(kCommandStackSlots)) {
    appendErrorLog(kStackFull, procedure);
    return false;
  }
  std::copy(slots.begin(), slots.end(), state_.CommandStack.begin());
  state_.CommandStackTop = static_cast<int16_t>(slots.size() - 1);
  dropQueuedPairs();
  return true;
}

bool DeviceLink::replaceCommandStack(std::initializer_list<int16_t> slots, const QString& procedure) {
  return replaceCommandStack(std::span<const int16_t>(slots.begin(), slots.size()), procedure);
}

bool DeviceLink::commandQueued(int16_t command) const {
  const int top = std::min<int>(state_.CommandStackTop, kCommandStackSlots - 1);
  for (int slot = 1; slot <= top; ++slot)
    if (state_.CommandStack[static_cast<size_t>(slot)] == command) return true;
  return false;
}

int16_t DeviceLink::commandAt(int slot) const {
  if (slot < 0 || slot >= kCommandStackSlots) throw TrappedError::subscript();
  return state_.CommandStack[static_cast<size_t>(slot)];
}

void DeviceLink::setCommandAt(int slot, int16_t command) {
  if (slot < 0 || slot >= kCommandStackSlots) throw TrappedError::subscript();
  state_.CommandStack[static_cast<size_t>(slot)] = command;
}

void DeviceLink::emptyCommandStack() {
  state_.CommandStackTop = 0;
  dropQueuedPairs();
}

}  // namespace qlnf

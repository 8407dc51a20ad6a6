// The push, replace and empty protocol of the command stack.
#include <algorithm>
#include <vector>

#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "link/block_page.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state.h"
#include "link/task_stack.h"

namespace qlnf {

namespace {
// Logged as it stands when a replace is refused; a refused push gets it with the command's number
// appended, e.g. "(57)" for command 57.
const QString kStackFull = QStringLiteral("命令栈已满，命令未加入");

QString commandRefused(int16_t command) { return kStackFull + QStringLiteral("(%1)").arg(command); }
}  // namespace

// Built afresh over LinkState's slots, top, arguments and blocks on each call, so each caller
// works on the stack as it stands.
TaskStack DeviceLink::commandStack() {
  return TaskStack(state_.CommandStack, state_.CommandStackTop, &commandRefused, {}, state_.CommandArguments,
                   state_.CommandBlocks);
}

TaskStackView DeviceLink::commandStack() const {
  return TaskStackView(state().CommandStack, state().CommandStackTop, {}, state().CommandArguments,
                       state().CommandBlocks);
}

// A two-pass AQ zero/full write lives in the stack it was queued on: with
// that stack gone, neither its fixed full-scale step nor its pending flag
// may turn a later zero/full command into a write.
void DeviceLink::dropQueuedPairs() {
  state_.AqFullScale = {};
  device_.AqZeroFullWritePending = 0;
}

// Pages are gathered while the old writes still sit in their slots. A refused replace returns
// before anything is dropped, so the AQ pair, its pending flag and the pages' writes stay as they
// were.
bool DeviceLink::replaceCommandStack(std::span<const int16_t> slots, const QString& procedure) {
  const std::vector<BlockPage*> writing = pagesWithQueuedWrites();
  if (!commandStack().replace(slots)) {
    appendErrorLog(kStackFull, procedure);
    return false;
  }
  dropQueuedPairs();
  for (BlockPage* page : writing) page->writesDropped();
  return true;
}

std::vector<BlockPage*> DeviceLink::pagesWithQueuedWrites() const {
  std::vector<BlockPage*> writing;
  const Transport transport = commandSet();
  const TaskStackView stack = commandStack();
  // Walks from the top down to slot 1, never past the last slot and never into the poll. A page
  // with several queued writes is listed once; unknown rows, rows that are not page writes and
  // pages not attached are passed over.
  for (int slot = std::min<int>(stack.top(), kCommandStackSlots - 1); slot >= 1; --slot) {
    const DeviceOperation* row = findCommand(transport, stack.at(slot));
    if (!row || !row->pageWriteRow()) continue;
    BlockPage* const held = page(row->page);
    if (held && std::find(writing.begin(), writing.end(), held) == writing.end()) writing.push_back(held);
  }
  return writing;
}

void DeviceLink::pagesDeviceChanged() {
  // A page may close its window here; the pages stay attached.
  std::vector<BlockPage*> attached;
  // A copy, so the calls do not depend on pages_ staying unchanged while deviceChanged runs.
  for (const auto& [id, held] : pages_) attached.push_back(held);
  for (BlockPage* held : attached) held->deviceChanged();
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

// Emptying cannot be refused, so the pairs are always dropped and each page whose write was queued
// is told.
void DeviceLink::emptyCommandStack() {
  const std::vector<BlockPage*> writing = pagesWithQueuedWrites();
  commandStack().empty();
  dropQueuedPairs();
  for (BlockPage* page : writing) page->writesDropped();
}

}  // namespace qlnf

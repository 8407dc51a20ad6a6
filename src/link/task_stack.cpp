// The protocol of a task stack: push-or-log, pop, queries and the drop of a
// run's tasks.
#include "link/task_stack.h"

#include <algorithm>

#include "common/errorlog.h"
#include "common/trap.h"
#include "common/vberror.h"

namespace qlnf {

// A top below 0, or at or past the last slot, counts as full. With 8 slots (0..7), a top of 6
// still takes one push and a top of 7 takes none.
bool TaskStackView::full() const { return *top_ < 0 || *top_ >= static_cast<int>(slots_.size()) - 1; }

// Tags and arguments are written only where the owner keeps them (non-empty spans). A block is
// written only where the block span reaches this slot, so a slot past its end simply holds no
// block.
bool TaskStack::push(int16_t task, const QString& procedure, uint8_t tag, std::optional<int32_t> argument,
                     std::optional<QByteArray> block) {
  if (full()) {
    appendErrorLog(refusal_(task), procedure);
    return false;
  }
  // The top rises first, so `slot` is the new top; full() has already made sure top + 1 lies
  // inside the slots.
  ++*top_;
  const auto slot = static_cast<size_t>(*top_);
  slots_[slot] = task;
  if (!tags_.empty()) tags_[slot] = tag;
  if (!arguments_.empty()) arguments_[slot] = argument;
  if (slot < blocks_.size()) blocks_[slot] = std::move(block);
  return true;
}

bool TaskStack::insert(int slot, int16_t task, const QString& procedure, uint8_t tag,
                       std::optional<int32_t> argument, std::optional<QByteArray> block) {
  // Slot 0 is refused because it is the bottom and never shifts; slot top + 1 amounts to a push.
  // The range is checked before fullness, so a bad slot raises even on a full stack.
  if (slot < 1 || slot > *top_ + 1) throw TrappedError::subscript();
  if (full()) {
    appendErrorLog(refusal_(task), procedure);
    return false;
  }
  // Decided once, before shifting: the arguments and blocks are moved only where their arrays
  // reach the new top slot, top + 1.
  const bool argumented = !arguments_.empty() && *top_ + 1 < static_cast<int>(arguments_.size());
  const bool blocked = *top_ + 1 < static_cast<int>(blocks_.size());
  // The loop runs from the top down, so each move reads a slot not yet overwritten. Example: with
  // the top at 3, inserting at 2 moves slot 3 to 4 and slot 2 to 3, writes the task into 2 and
  // leaves the top at 4.
  for (int from = *top_; from >= slot; --from) {
    const auto to = static_cast<size_t>(from + 1);
    slots_[to] = slots_[static_cast<size_t>(from)];
    if (!tags_.empty()) tags_[to] = tags_[static_cast<size_t>(from)];
    if (argumented) arguments_[to] = arguments_[static_cast<size_t>(from)];
    if (blocked) blocks_[to] = std::move(blocks_[static_cast<size_t>(from)]);
  }
  ++*top_;
  const auto at = static_cast<size_t>(slot);
  slots_[at] = task;
  if (!tags_.empty()) tags_[at] = tag;
  if (!arguments_.empty() && slot < static_cast<int>(arguments_.size())) arguments_[at] = argument;
  if (slot < static_cast<int>(blocks_.size())) blocks_[at] = std::move(block);
  return true;
}

// Each array is checked against its own length, so a slot past the arguments or blocks is ignored.
// Tags are left to the callers.
void TaskStack::clearArgument(int slot) {
  if (slot >= 0 && slot < static_cast<int>(arguments_.size())) arguments_[static_cast<size_t>(slot)].reset();
  if (slot >= 0 && slot < static_cast<int>(blocks_.size())) blocks_[static_cast<size_t>(slot)].reset();
}

int16_t TaskStackView::topTask() const { return at(*top_); }

uint8_t TaskStackView::topTag() const {
  if (tags_.empty()) return 0;
  if (*top_ < 0 || *top_ >= static_cast<int>(tags_.size())) throw TrappedError::subscript();
  return tags_[static_cast<size_t>(*top_)];
}

// A top at 0 or below stays, so slot 0 is never popped. The slot's task number is kept, and
// raiseTop relies on it.
void TaskStack::pop() {
  if (*top_ <= 0) return;
  if (!tags_.empty() && *top_ < static_cast<int>(tags_.size())) tags_[static_cast<size_t>(*top_)] = 0;
  clearArgument(*top_);
  --*top_;
}

// The loop starts from queuedTop(), so a top above the last slot indexes nothing past the arrays.
// Slot 0 keeps its argument.
void TaskStack::empty() {
  for (int slot = queuedTop(); slot >= 1; --slot) clearArgument(slot);
  *top_ = 0;
}

bool TaskStack::raiseTop() {
  if (*top_ >= static_cast<int>(slots_.size()) - 1) return false;
  ++*top_;
  return true;
}

// Example: with an old top of 5 and three new tasks, arguments and blocks are cleared in slots 5
// down to 0, and the top becomes 2.
bool TaskStack::replace(std::span<const int16_t> tasks) {
  if (tasks.empty() || tasks.size() > slots_.size()) return false;
  std::copy(tasks.begin(), tasks.end(), slots_.begin());
  // Arguments belong to the commands they were pushed with: none of them
  // survives a new script, above its top either.
  for (int slot = std::max<int>(queuedTop(), static_cast<int>(tasks.size()) - 1); slot >= 0; --slot)
    clearArgument(slot);
  *top_ = static_cast<int16_t>(tasks.size() - 1);
  return true;
}

// Nothing is cleared here, unlike pop or empty.
void TaskStack::setTop(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) throw TrappedError::subscript();
  *top_ = static_cast<int16_t>(slot);
}

int16_t TaskStackView::at(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) throw TrappedError::subscript();
  return slots_[static_cast<size_t>(slot)];
}

// The range is checked against the slots, so a slot past the arguments yields none instead of
// raising.
std::optional<int32_t> TaskStackView::argumentAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) throw TrappedError::subscript();
  if (slot >= static_cast<int>(arguments_.size())) return std::nullopt;
  return arguments_[static_cast<size_t>(slot)];
}

// Same rule as argumentAt: a slot past the blocks yields none.
std::optional<QByteArray> TaskStackView::blockAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) throw TrappedError::subscript();
  if (slot >= static_cast<int>(blocks_.size())) return std::nullopt;
  return blocks_[static_cast<size_t>(slot)];
}

// The slot's tag is not cleared, only its argument and block.
void TaskStack::set(int slot, int16_t task) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) throw TrappedError::subscript();
  slots_[static_cast<size_t>(slot)] = task;
  clearArgument(slot);
}

// Caps the top at the last slot, so queries never read past the slots. Example: a top of 9 over 8
// slots is scanned up to 7; a negative top scans nothing.
int TaskStackView::queuedTop() const { return std::min<int>(*top_, static_cast<int>(slots_.size()) - 1); }

// The scan starts at slot 1, so the task in slot 0 never counts as queued.
bool TaskStackView::queued(int16_t task) const {
  const int top = queuedTop();
  for (int slot = 1; slot <= top; ++slot)
    if (slots_[static_cast<size_t>(slot)] == task) return true;
  return false;
}

bool TaskStackView::queued(int16_t task, int32_t argument) const {
  // Also capped at the end of the arguments. With no arguments kept, top becomes -1 and nothing
  // matches.
  const int top = std::min<int>(queuedTop(), static_cast<int>(arguments_.size()) - 1);
  for (int slot = 1; slot <= top; ++slot)
    if (slots_[static_cast<size_t>(slot)] == task && arguments_[static_cast<size_t>(slot)] == argument) return true;
  return false;
}

bool TaskStackView::queuedBelow(int slot, int16_t task, std::optional<int32_t> argument) const {
  // Example: slot 3 scans slots 1 and 2. A slot past the arguments counts as having none, so it
  // matches only a none argument.
  const int below = std::min(slot, queuedTop() + 1);
  for (int k = 1; k < below; ++k) {
    if (slots_[static_cast<size_t>(k)] != task) continue;
    const std::optional<int32_t> held =
        k < static_cast<int>(arguments_.size()) ? arguments_[static_cast<size_t>(k)] : std::nullopt;
    if (held == argument) return true;
  }
  return false;
}

bool TaskStackView::tagQueued(uint8_t tag) const {
  if (tags_.empty()) return false;
  const int top = queuedTop();
  for (int slot = 1; slot <= top; ++slot)
    if (tags_[static_cast<size_t>(slot)] == tag) return true;
  return false;
}

// Compaction in one forward pass: each kept slot is written at position `kept`, never above the
// slot being read. Example: tags A,B,A,C in slots 1..4, dropping A, gives B in 1, C in 2, clears 3
// and 4, and sets the top to 2.
void TaskStack::dropTagged(uint8_t tag) {
  if (tags_.empty()) return;
  const int top = queuedTop();
  int kept = 0;
  for (int slot = 1; slot <= top; ++slot) {
    const auto from = static_cast<size_t>(slot);
    if (tags_[from] == tag) continue;
    ++kept;
    slots_[static_cast<size_t>(kept)] = slots_[from];
    tags_[static_cast<size_t>(kept)] = tags_[from];
    if (slot < static_cast<int>(arguments_.size())) arguments_[static_cast<size_t>(kept)] = arguments_[from];
    if (slot < static_cast<int>(blocks_.size())) blocks_[static_cast<size_t>(kept)] = blocks_[from];
  }
  // The freed slots lose their task numbers and tags too, unlike pop.
  for (int slot = kept + 1; slot <= top; ++slot) {
    slots_[static_cast<size_t>(slot)] = 0;
    tags_[static_cast<size_t>(slot)] = 0;
    clearArgument(slot);
  }
  *top_ = static_cast<int16_t>(kept);
}

}  // namespace qlnf

#pragma once
// A stack of task numbers in numbered slots, with a tag per slot where the
// owner keeps tags and an argument per slot where it keeps arguments: the
// link's command stack (arguments: what a click asked its command with) and
// the AQ station's task stack (tags: the run a task belongs to) are two of
// these. Where the owner keeps blocks, a slot also carries the block a page's
// write was clicked with, so that what goes out is what the click saw. Slot 0 is the bottom (the link keeps its cyclic poll there, the
// station never writes it) and `top` the highest slot in use. A slot above
// the top carries no argument.
// The slots stay in the state that owns them, under that state's own field
// names; this is the one place their protocol lives.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace qlnf {

// What may be asked of a task stack without changing it: the queries of
// TaskStack over read-only slots, so that a const owner hands out a stack
// it cannot write through.
class TaskStackView {
 public:
  TaskStackView(std::span<const int16_t> slots, const int16_t& top, std::span<const uint8_t> tags = {},
                std::span<const std::optional<int32_t>> arguments = {},
                std::span<const std::optional<QByteArray>> blocks = {})
      : slots_(slots), top_(&top), tags_(tags), arguments_(arguments), blocks_(blocks) {}

  int16_t top() const { return *top_; }
  // No push fits (a top outside the slots counts as full).
  bool full() const;
  // The task and tag in the top slot; TrappedError (subscript) when the top
  // lies outside the slots.
  int16_t topTask() const;
  uint8_t topTag() const;
  // One slot by number; TrappedError (subscript) outside the slots.
  int16_t at(int slot) const;
  // The argument of one slot (none where the owner keeps no arguments);
  // TrappedError (subscript) outside the slots.
  std::optional<int32_t> argumentAt(int slot) const;
  // The block of one slot (none where the owner keeps no blocks, or the
  // slot's command was pushed without one); TrappedError (subscript) outside
  // the slots.
  std::optional<QByteArray> blockAt(int slot) const;
  // Whether a slot from 1 to the top holds this task (with this argument),
  // or a task with this tag.
  bool queued(int16_t task) const;
  bool queued(int16_t task, int32_t argument) const;
  bool tagQueued(uint8_t tag) const;
  // Whether a slot from 1 up to, not including, `slot` holds this task with
  // this argument (none: a slot without one).
  bool queuedBelow(int slot, int16_t task, std::optional<int32_t> argument) const;

 protected:
  int queuedTop() const;

 private:
  std::span<const int16_t> slots_;
  const int16_t* top_;
  std::span<const uint8_t> tags_;
  std::span<const std::optional<int32_t>> arguments_;
  std::span<const std::optional<QByteArray>> blocks_;
};

class TaskStack : public TaskStackView {
 public:
  // The log text of a push that found the stack full.
  using RefusalText = QString (*)(int16_t task);

  TaskStack(std::span<int16_t> slots, int16_t& top, RefusalText refusal, std::span<uint8_t> tags = {},
            std::span<std::optional<int32_t>> arguments = {}, std::span<std::optional<QByteArray>> blocks = {})
      : TaskStackView(slots, top, tags, arguments, blocks),
        slots_(slots),
        top_(&top),
        refusal_(refusal),
        tags_(tags),
        arguments_(arguments),
        blocks_(blocks) {}

  // `task` (and its tag, argument and block) in the slot above the top; when
  // full, the refusal is logged under `procedure` and nothing changes.
  bool push(int16_t task, const QString& procedure, uint8_t tag = 0, std::optional<int32_t> argument = std::nullopt,
            std::optional<QByteArray> block = std::nullopt);
  // `task` (with its tag, argument and block) into `slot`, between 1 and the slot
  // above the top: what `slot` and the slots above it held moves up one, so
  // it runs after them. When full, the refusal is logged under `procedure`
  // and nothing changes; TrappedError (subscript) for a slot outside 1 ..
  // top + 1.
  bool insert(int slot, int16_t task, const QString& procedure, uint8_t tag = 0,
              std::optional<int32_t> argument = std::nullopt, std::optional<QByteArray> block = std::nullopt);
  // The top comes down one slot and that slot's tag, argument and block are
  // cleared; slot 0 stays.
  void pop();
  // The top goes back up one slot over the task that slot still holds, so a
  // task just popped runs again (its tag, argument and block, cleared by the
  // pop, stay clear). False, nothing changed, when the top is at the last slot.
  bool raiseTop();
  // Slots from 0 on become `tasks` without arguments or blocks, the top their last;
  // false (nothing changes) when they do not fit or there are none.
  bool replace(std::span<const int16_t> tasks);
  // Down to slot 0; the tasks the slots held stay until overwritten, their
  // arguments and blocks go.
  void empty();
  // The top at a slot by number, over what the slots below it hold;
  // TrappedError (subscript) outside the slots.
  void setTop(int slot);
  // One slot by number, which then carries no argument or block; TrappedError
  // (subscript) outside the slots.
  void set(int slot, int16_t task);
  // The tasks with this tag leave the stack; the others keep their order
  // and come down, and the slots freed are cleared.
  void dropTagged(uint8_t tag);

 private:
  void clearArgument(int slot);

  std::span<int16_t> slots_;
  int16_t* top_;
  RefusalText refusal_;
  std::span<uint8_t> tags_;
  std::span<std::optional<int32_t>> arguments_;
  std::span<std::optional<QByteArray>> blocks_;
};

}  // namespace qlnf

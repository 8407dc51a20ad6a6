// The stack protocol both the link's command stack and the station's task
// stack run on, over small slot arrays so that the edges are reachable.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "common/trap.h"
#include "common/vberror.h"
#include "link/task_stack.h"
#include "support/log_files.h"

namespace qlnf {
namespace {

QString refusedWithNumber(int16_t task) { return QStringLiteral("栈满(%1)").arg(task); }

struct SmallStack {
  std::array<int16_t, 5> slots{};
  std::array<uint8_t, 5> tags{};
  int16_t top = 0;
  TaskStack stack() { return TaskStack(slots, top, &refusedWithNumber, tags); }
  std::vector<int16_t> queued() const { return {slots.begin() + 1, slots.begin() + 1 + top}; }
};

TEST(TaskStack, PushesUpToTheLastSlotThenRefusesAndLogsWithoutChanging) {
  test::removeLogs();
  SmallStack s;
  for (int16_t task : {7, 8, 9, 10}) EXPECT_TRUE(s.stack().push(task, QStringLiteral("Filler"), 2));
  EXPECT_TRUE(s.stack().full());
  EXPECT_FALSE(s.stack().push(11, QStringLiteral("Overflow(Test)"), 3));
  EXPECT_EQ(s.top, 4);
  EXPECT_EQ(s.queued(), (std::vector<int16_t>{7, 8, 9, 10}));
  EXPECT_EQ(s.tags[4], 2);
  EXPECT_EQ(test::logCount(QStringLiteral("栈满(11)")), 1);
  EXPECT_EQ(test::logCount(QStringLiteral("Overflow(Test)")), 1);
  // A top outside the slots takes no push either.
  s.top = -1;
  EXPECT_TRUE(s.stack().full());
  EXPECT_FALSE(s.stack().push(12, QStringLiteral("Overflow(Test)")));
  EXPECT_EQ(s.top, -1);
}

TEST(TaskStack, PopClearsTheTagAndNeverLeavesSlotZero) {
  SmallStack s;
  s.slots[0] = 100;
  s.stack().push(5, QStringLiteral("P"), 3);
  EXPECT_EQ(s.stack().topTask(), 5);
  EXPECT_EQ(s.stack().topTag(), 3);
  s.stack().pop();
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.tags[1], 0);
  EXPECT_EQ(s.stack().topTask(), 100);
  s.stack().pop();
  EXPECT_EQ(s.top, 0);
  // A stack without tags reads tag 0 and pops all the same.
  std::array<int16_t, 3> plain{1, 2, 3};
  int16_t top = 2;
  TaskStack untagged(plain, top, &refusedWithNumber);
  EXPECT_EQ(untagged.topTag(), 0);
  untagged.pop();
  EXPECT_EQ(top, 1);
  EXPECT_FALSE(untagged.tagQueued(0));
}

TEST(TaskStack, QueriesLookAtSlotsOneToTheTopAndTrapOutsideTheSlots) {
  SmallStack s;
  s.slots = {9, 4, 6, 8, 1};
  s.tags = {3, 0, 2, 0, 3};
  s.top = 3;
  struct Case {
    int16_t task;
    bool queued;
  };
  // Slot 0 is the bottom, not a queued task; slot 4 lies above the top.
  for (const Case& c : {Case{9, false}, Case{4, true}, Case{8, true}, Case{1, false}})
    EXPECT_EQ(s.stack().queued(c.task), c.queued) << c.task;
  EXPECT_TRUE(s.stack().tagQueued(2));
  EXPECT_FALSE(s.stack().tagQueued(3));
  // A top past the slots is read as the last slot.
  s.top = 40;
  EXPECT_TRUE(s.stack().queued(1));
  EXPECT_THROW(s.stack().topTask(), TrappedError);
  EXPECT_THROW(s.stack().at(5), TrappedError);
  EXPECT_THROW(s.stack().set(-1, 0), TrappedError);
  s.stack().set(4, 2);
  EXPECT_EQ(s.stack().at(4), 2);
  // A top set by number stays within the slots, or nothing changes.
  EXPECT_THROW(s.stack().setTop(5), TrappedError);
  EXPECT_THROW(s.stack().setTop(-1), TrappedError);
  EXPECT_EQ(s.top, 40);
  s.stack().setTop(4);
  EXPECT_EQ(s.stack().topTask(), 2);
}

// A task inserted below the top runs after the slots above it, which move
// up with their tags and arguments; a full stack refuses it and logs.
TEST(TaskStack, InsertMovesTheSlotsAboveUpWithTheirTagsAndArguments) {
  test::removeLogs();
  SmallStack s;
  std::array<std::optional<int32_t>, 5> arguments{};
  const auto stack = [&] { return TaskStack(s.slots, s.top, &refusedWithNumber, s.tags, arguments); };
  stack().push(7, QStringLiteral("P"), 1, 70);
  stack().push(8, QStringLiteral("P"), 2);
  EXPECT_TRUE(stack().insert(1, 6, QStringLiteral("P"), 3, 60));
  EXPECT_EQ(s.queued(), (std::vector<int16_t>{6, 7, 8}));
  EXPECT_EQ(s.tags, (std::array<uint8_t, 5>{0, 3, 1, 2, 0}));
  EXPECT_EQ(arguments[1], 60);
  EXPECT_EQ(arguments[2], 70);
  EXPECT_EQ(arguments[3], std::nullopt);
  // Above the top is a push; further up or below slot 1 traps.
  EXPECT_THROW(stack().insert(5, 9, QStringLiteral("P")), TrappedError);
  EXPECT_THROW(stack().insert(0, 9, QStringLiteral("P")), TrappedError);
  EXPECT_TRUE(stack().insert(4, 9, QStringLiteral("P")));
  EXPECT_EQ(s.queued(), (std::vector<int16_t>{6, 7, 8, 9}));
  EXPECT_FALSE(stack().insert(2, 10, QStringLiteral("Overflow(Test)")));
  EXPECT_EQ(s.queued(), (std::vector<int16_t>{6, 7, 8, 9}));
  EXPECT_EQ(test::logCount(QStringLiteral("栈满(10)")), 1);
  // Below a slot: from slot 1 up to it, with the argument as pushed.
  EXPECT_TRUE(stack().queuedBelow(3, 7, 70));
  EXPECT_FALSE(stack().queuedBelow(2, 7, 70));
  EXPECT_FALSE(stack().queuedBelow(4, 7, std::nullopt));
  EXPECT_TRUE(stack().queuedBelow(4, 8, std::nullopt));
}

TEST(TaskStack, DropByTagKeepsTheOthersInOrderAndClearsTheFreedSlots) {
  SmallStack s;
  s.slots = {100, 1, 2, 3, 4};
  s.tags = {0, 2, 3, 2, 0};
  s.top = 4;
  s.stack().dropTagged(2);
  EXPECT_EQ(s.top, 2);
  EXPECT_EQ(s.slots, (std::array<int16_t, 5>{100, 2, 4, 0, 0}));
  EXPECT_EQ(s.tags, (std::array<uint8_t, 5>{0, 3, 0, 0, 0}));
}

TEST(TaskStack, ReplaceFillsFromSlotZeroOnlyWhenItFits) {
  SmallStack s;
  const std::array<int16_t, 3> three{100, 5, 6};
  EXPECT_TRUE(s.stack().replace(three));
  EXPECT_EQ(s.top, 2);
  EXPECT_EQ(s.slots[0], 100);
  const std::array<int16_t, 6> six{};
  EXPECT_FALSE(s.stack().replace(six));
  EXPECT_FALSE(s.stack().replace({}));
  EXPECT_EQ(s.top, 2);
  s.stack().empty();
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.slots[2], 6);
}

// The link keeps an argument per slot: it stays with its task while the
// task waits, leaves with it (pop, replace, empty, a new task in the slot),
// moves with it when others are dropped, and the queries tell tasks apart
// by it.
TEST(TaskStack, AnArgumentTravelsWithItsTaskAndLeavesWithIt) {
  std::array<int16_t, 5> slots{};
  std::array<uint8_t, 5> tags{};
  std::array<std::optional<int32_t>, 5> arguments{};
  int16_t top = 0;
  auto stack = [&] { return TaskStack(slots, top, &refusedWithNumber, tags, arguments); };
  stack().push(34, QStringLiteral("P"), 1, 9);
  stack().push(34, QStringLiteral("P"), 2, 8);
  stack().push(35, QStringLiteral("P"), 1);
  EXPECT_EQ(stack().argumentAt(3), std::nullopt);
  EXPECT_EQ(stack().argumentAt(2), 8);
  EXPECT_TRUE(stack().queued(34, 9));
  EXPECT_FALSE(stack().queued(35, 0));
  EXPECT_THROW(stack().argumentAt(5), TrappedError);

  // Dropped by tag: the others keep their arguments, the freed slots none.
  stack().dropTagged(1);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(slots[1], 34);
  EXPECT_EQ(stack().argumentAt(1), 8);
  EXPECT_EQ(stack().argumentAt(2), std::nullopt);

  // A pop clears it: raising the top again shows the task without it.
  stack().pop();
  EXPECT_TRUE(stack().raiseTop());
  EXPECT_EQ(stack().topTask(), 34);
  EXPECT_EQ(stack().argumentAt(1), std::nullopt);

  // A new task in the slot, a new script and an emptied stack carry none.
  stack().push(44, QStringLiteral("P"), 0, 1);
  stack().set(2, 45);
  EXPECT_EQ(stack().argumentAt(2), std::nullopt);
  stack().push(44, QStringLiteral("P"), 0, 1);
  const std::array<int16_t, 2> script{13, 4};
  EXPECT_TRUE(stack().replace(script));
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(stack().argumentAt(slot), std::nullopt) << slot;
  stack().push(44, QStringLiteral("P"), 0, 0);
  stack().empty();
  EXPECT_TRUE(stack().raiseTop());
  EXPECT_TRUE(stack().raiseTop());
  EXPECT_EQ(stack().argumentAt(2), std::nullopt);
  // A stack without arguments reads none and pushes all the same.
  SmallStack plain;
  EXPECT_TRUE(plain.stack().push(5, QStringLiteral("P"), 0, 3));
  EXPECT_EQ(plain.stack().argumentAt(1), std::nullopt);
  EXPECT_FALSE(plain.stack().queued(5, 3));
}

// A page's write carries the block its click saw in its slot: it moves with
// its task when a read is inserted beneath, and leaves with it (pop,
// replace, empty, a new task in the slot).
TEST(TaskStack, ABlockTravelsWithItsTaskAndLeavesWithIt) {
  std::array<int16_t, 5> slots{};
  std::array<std::optional<int32_t>, 5> arguments{};
  std::array<std::optional<QByteArray>, 5> blocks{};
  int16_t top = 0;
  auto stack = [&] { return TaskStack(slots, top, &refusedWithNumber, {}, arguments, blocks); };
  stack().push(74, QStringLiteral("P"), 0, std::nullopt, QByteArray("A"));
  stack().insert(1, 73, QStringLiteral("P"));
  EXPECT_EQ(stack().blockAt(1), std::nullopt);
  EXPECT_EQ(stack().blockAt(2), QByteArray("A"));
  stack().pop();
  EXPECT_TRUE(stack().raiseTop());
  EXPECT_EQ(stack().blockAt(2), std::nullopt);

  stack().set(2, 74);
  stack().push(33, QStringLiteral("P"), 0, 0, QByteArray("B"));
  stack().push(33, QStringLiteral("P"), 0, 0, QByteArray("C"));
  stack().set(3, 5);
  EXPECT_EQ(stack().blockAt(3), std::nullopt);
  EXPECT_EQ(stack().blockAt(4), QByteArray("C"));
  const std::array<int16_t, 2> script{13, 4};
  EXPECT_TRUE(stack().replace(script));
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(stack().blockAt(slot), std::nullopt) << slot;
  stack().push(33, QStringLiteral("P"), 0, 0, QByteArray("D"));
  stack().empty();
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(stack().raiseTop());
  EXPECT_EQ(stack().blockAt(2), std::nullopt);
  EXPECT_THROW(stack().blockAt(5), TrappedError);
}

}  // namespace
}  // namespace qlnf

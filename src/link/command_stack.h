#pragma once
// The push, replace and empty protocol of the command stack. Slot 0 holds
// the cyclic poll and is never taken off; the stack is last in, first out,
// so a handler that needs A before B pushes B first.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace qlnf {

// Raises the top by one and stores `command` there. A full stack (top at
// slot 10000) refuses the push: one error-log line naming `procedure`, and
// the stack stays as it was. Returns whether the command was queued.
bool pushCommand(int16_t command, const QString& procedure = QStringLiteral("PushCommand(Form1)"));

// Replaces the whole stack: `slots` are written to slot 0 (the poll), 1, 2,
// ... and the top becomes the last of them, which runs first. Slots above
// keep what they hold. More than 10001 entries are refused and logged.
bool replaceCommandStack(std::span<const int16_t> slots,
                         const QString& procedure = QStringLiteral("PushCommand(Form1)"));
bool replaceCommandStack(std::initializer_list<int16_t> slots,
                         const QString& procedure = QStringLiteral("PushCommand(Form1)"));

// Empties the stack: only the poll in slot 0 stays queued.
void emptyCommandStack();

}  // namespace qlnf

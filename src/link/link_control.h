#pragma once
// What the windows may ask of the device link. Panels, pages and the AQ
// station queue their commands and start, stop, hold or pace the work
// through this interface; the link's port, sockets and timers stay its own.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace qlnf {

class LinkControl {
 public:
  virtual ~LinkControl() = default;

  // ---- the command stack
  // Slot 0 holds the cyclic poll; the stack is last in, first out, so a
  // handler that needs A before B pushes B first. A full stack refuses the
  // push: one error-log line naming `procedure`, the stack as it was.
  // A write whose row names the reads that feed it (DeviceOperation::fedBy)
  // supersedes those of them on the line once it is queued: their replies
  // end the waits they end but are not handled, and each is asked again
  // beneath the write. One of them pushed while the write waits goes
  // beneath it. So what the operator set is what the write sends, and the
  // window then shows what the device holds. Push a write only once the
  // click's checks have passed.
  virtual bool pushCommand(int16_t command, const QString& procedure) = 0;
  bool pushCommand(int16_t command) { return pushCommand(command, QStringLiteral("PushCommand(Form1)")); }
  // The same with what the click asked the command with (AQ zero/full mode,
  // lamp check on or off, the slave row, the board's item): the sequencer
  // puts it into RequestIndex just before the command runs, so a later
  // click does not change what this one sends.
  virtual bool pushCommand(int16_t command, int32_t argument, const QString& procedure) = 0;
  bool pushCommand(int16_t command, int32_t argument) {
    return pushCommand(command, argument, QStringLiteral("PushCommand(Form1)"));
  }
  // A click's commands in the order given (the last runs first), each as
  // pushCommand pushes it, except that a read followed here by a write it
  // feeds is that write's read-back: a write of the same number an earlier
  // click left waiting does not take it beneath itself, so that each click's
  // write is followed by its own read-back. Stops at the first command that
  // finds the stack full, with no log line of its own (the caller reports
  // it), and returns false; what was pushed before stays.
  virtual bool pushCommands(std::span<const int16_t> commands, const QString& procedure) = 0;
  // Replaces the whole stack: `slots` go to slot 0, 1, 2, ... and the last
  // runs first.
  virtual bool replaceCommandStack(std::span<const int16_t> slots, const QString& procedure) = 0;
  bool replaceCommandStack(std::initializer_list<int16_t> slots, const QString& procedure) {
    return replaceCommandStack(std::span<const int16_t>(slots.begin(), slots.size()), procedure);
  }
  // Only the poll in slot 0 stays queued.
  virtual void emptyCommandStack() = 0;
  // True when `command` waits on the stack above the poll slot.
  virtual bool commandQueued(int16_t command) const = 0;
  // No slot is left for another push.
  virtual bool commandStackFull() const = 0;
  // A parameter write ("置参数", or a download) is about to replace the stack
  // with the window's values: the requests already on the line are
  // superseded. Their replies end the
  // waits they end but are not handled (nothing shown, stored or queued),
  // one log line each.
  virtual void supersedeRequestsInFlight() = 0;
  // A firmware download is about to be queued: the time-outs counted
  // against the steps of an earlier one no longer count.
  virtual void resetUpgradeStepTimeouts() = 0;

  // ---- the work itself
  // Serial: opens the chosen port at 9600,N,8,1, loads `startStack` (slot 0
  // first) and starts the sequencer. A port that cannot be chosen or opened
  // raises TrappedError with the port's error; nothing is started.
  virtual void startSerial(std::span<const int16_t> startStack, const QString& procedure) = 0;
  // Network: the announcements are heard; the sequencer waits until a
  // device is picked. Raises TrappedError when the discovery port is taken.
  virtual void startNetwork() = 0;
  // Every timer off, the stack emptied, the port or the sockets closed.
  virtual void stop() = 0;
  // The operator's pause and its end: the poll holds, then goes on; over
  // the network it goes on only once a device is picked. (The network
  // device check is the window's timer, which its pause handler holds.)
  virtual void hold() = 0;
  virtual void resume() = 0;
  // The sequencer's interval, ms (the poll's pace).
  virtual void setPollInterval(int milliseconds) = 0;
};

}  // namespace qlnf

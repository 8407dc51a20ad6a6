#pragma once
// What an auxiliary page may ask of the device link: to lend its blocks and
// read its replies (attach, detach), to queue its commands and see whether
// they still wait, the request index of its rows, and the window port its
// values go through. The link's ports, timers and the rest of its state stay
// its own.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace qlnf {

class BlockPage;
class WindowPort;
struct NetRequestWords;
enum class PageId : uint8_t;

class PagePort {
 public:
  virtual ~PagePort() = default;

  // One page per id; attaching another replaces it. The link does not own
  // it: a page detaches before it goes.
  virtual void attachPage(PageId id, BlockPage* page) = 0;
  virtual void detachPage(PageId id) = 0;

  virtual bool pushCommand(int16_t command, const QString& procedure) = 0;
  bool pushCommand(int16_t command) { return pushCommand(command, QStringLiteral("PushCommand(Form1)")); }
  // The same with the argument the sequencer puts into RequestIndex just
  // before the command runs (LinkControl::pushCommand).
  virtual bool pushCommand(int16_t command, int32_t argument, const QString& procedure) = 0;
  bool pushCommand(int16_t command, int32_t argument) {
    return pushCommand(command, argument, QStringLiteral("PushCommand(Form1)"));
  }
  // A write of the page with the block its click saw (BlockPage::writeBlock
  // made at the click, its checks passed): the sequencer sends this block
  // when the command runs, whatever the page shows or has become by then,
  // and the command otherwise goes as pushCommand pushes it (`argument`
  // into RequestIndex when it has one).
  virtual bool pushBlockWrite(int16_t command, std::optional<int32_t> argument, const QByteArray& block,
                              const QString& procedure) = 0;
  // Whether communication runs: a port open or a device picked. A page's
  // write pushed while it does not would be dropped unsent by the next start.
  virtual bool communicating() const = 0;
  // True when `command` (with `argument`) waits on the stack above the poll
  // slot.
  virtual bool commandQueued(int16_t command) const = 0;
  virtual bool commandQueued(int16_t command, int32_t argument) const = 0;
  // The stack as the sequencer will run it, last pushed first: its top slot
  // and the command and argument in a slot (1 .. top; 0 is the poll).
  virtual int16_t commandStackTop() const = 0;
  virtual int16_t commandAt(int slot) const = 0;
  virtual std::optional<int32_t> commandArgumentAt(int slot) const = 0;
  // The serial function code whose reply the link awaits (-1: none).
  virtual int pendingReplyCode() const = 0;
  // A request of `command` is on the line and the link waits for its reply:
  // sent, neither answered nor timed out. The request is known by the row
  // that would handle its reply, as the receivers find it (serial: by the
  // function code awaited; network: by the words the awaited request
  // carried). A request that waits for nothing is never awaited.
  virtual bool requestAwaited(int16_t command) const = 0;
  // Ends the step that waits (a page write that sent nothing).
  virtual void completeStep() = 0;
  // The serial reply being handled answers the request in flight.
  virtual bool replyExpected() const = 0;

  // The sub-parameter of the request in flight (the slave row a serial read
  // asked for); a page pushes what its command is to carry as its argument.
  virtual int32_t requestIndex() const = 0;
  // What the latest network read carried.
  virtual NetRequestWords lastReadWords() const = 0;

  virtual WindowPort& window() = 0;
};

}  // namespace qlnf

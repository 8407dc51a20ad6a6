#pragma once
// The program never interleaves events: a handler runs to its end before the
// next timer tick, serial receive event or datagram is handled. A message box
// runs a nested event loop, so while one is open (nesting counted) the gate
// holds those events back. When the last box closes they are delivered from
// the event loop, after the handler that opened the box has returned, in the
// order they arrived, one per turn of the event loop so that the window
// stays responsive while a backlog drains; each delivery looks at the gate
// again, so a second box opened by the same handler keeps holding the rest.
//
// Used on the user-interface thread only.
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

namespace qlnf {

class EventGate {
 public:
  static EventGate& instance();

  // A modal box opens / closes.
  void hold();
  void release();
  bool isHeld() const { return depth_ > 0; }

  // Delivers an event: runs `handler` at once when nothing holds events back
  // and nothing is waiting before it, else queues it. A queued event of an
  // `owner` that has been destroyed is dropped. With a `coalesceKey`, an
  // event whose key is already waiting is not queued a second time (a timer
  // that ticks several times while a box is open ticks once afterwards).
  void post(QObject* owner, std::function<void()> handler, const void* coalesceKey = nullptr);
  // As post, but at most `limit` events of `owner` wait: a new one beyond
  // that drops the oldest of them. Returns how many were dropped (0 or 1).
  int postBounded(QObject* owner, std::function<void()> handler, int limit);

  // Number of events waiting.
  int pending() const { return static_cast<int>(queue_.size()); }

 private:
  EventGate() = default;
  struct Entry {
    QPointer<QObject> owner;
    std::function<void()> handler;
    const void* key;
  };
  void run(Entry& e);
  void scheduleFlush();
  void flush();
  void enqueue(Entry e);

  int depth_ = 0;
  bool running_ = false;
  bool flushScheduled_ = false;
  std::deque<Entry> queue_;
  QPointer<QObject> context_;
};

// Holds the gate for its lifetime (one open box).
class GateHold {
 public:
  GateHold() { EventGate::instance().hold(); }
  ~GateHold() { EventGate::instance().release(); }
  GateHold(const GateHold&) = delete;
  GateHold& operator=(const GateHold&) = delete;
};

}  // namespace qlnf

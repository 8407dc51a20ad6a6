/*
 * Runs each posted handler at once, or queues it while a box holds the gate, while another handler
 * runs or while earlier events still wait. hold and release count open boxes. A release that
 * brings the count to zero schedules a queued flush on a helper object, and each flush delivers
 * one entry and schedules the next.
 */
#include "platform/event_gate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace qlnf {

EventGate& EventGate::instance() {
  // One gate for the whole program, built on first use and kept until exit.
  static EventGate gate;
  return gate;
}

void EventGate::hold() { ++depth_; }

void EventGate::release() {
  // A release without a matching hold does not take the count below zero.
  if (depth_ > 0) --depth_;
  if (depth_ == 0 && !queue_.empty()) scheduleFlush();
}

void EventGate::post(QObject* owner, std::function<void()> handler, const void* coalesceKey) {
  // The check on running_ makes an event posted from inside a handler wait instead of nesting. The
  // check on the queue keeps arrival order.
  if (depth_ == 0 && !running_ && queue_.empty()) {
    Entry e{owner, std::move(handler), coalesceKey};
    run(e);
    return;
  }
  if (coalesceKey) {
    // An event coalesces only with a waiting one that has the same key and the same owner.
    for (const Entry& e : queue_)
      if (e.key == coalesceKey && e.owner == owner) return;
  }
  enqueue({owner, std::move(handler), coalesceKey});
}

int EventGate::postBounded(QObject* owner, std::function<void()> handler, int limit) {
  if (depth_ == 0 && !running_ && queue_.empty()) {
    Entry e{owner, std::move(handler), nullptr};
    run(e);
    return 0;
  }
  // The queue holds a few bounded owners and coalesced timers, so counting
  // stays cheap however fast the owner's events come.
  int waiting = 0;
  auto oldest = queue_.end();
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    // Entries with a key are coalesced timer events and do not count towards the limit.
    if (it->owner != owner || it->key) continue;
    if (waiting++ == 0) oldest = it;
  }
  int dropped = 0;
  // A limit of zero or less never drops. With a limit of 3 and three entries waiting, the oldest
  // is erased, the new one queued, and 1 returned.
  if (limit > 0 && waiting >= limit && oldest != queue_.end()) {
    queue_.erase(oldest);
    dropped = 1;
  }
  enqueue({owner, std::move(handler), nullptr});
  return dropped;
}

void EventGate::enqueue(Entry e) {
  queue_.push_back(std::move(e));
  if (depth_ == 0) scheduleFlush();
}

void EventGate::run(Entry& e) {
  // The QPointer is null once the owner has been destroyed, so its event is dropped.
  if (!e.owner) return;
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } guard(running_);
  e.handler();
}

void EventGate::scheduleFlush() {
  // Without an application object nothing is scheduled, and the entries keep waiting.
  if (flushScheduled_ || !QCoreApplication::instance()) return;
  // The helper is parented to the application. The QPointer nulls when the application is
  // destroyed, and the helper is then made again.
  if (!context_) context_ = new QObject(QCoreApplication::instance());
  flushScheduled_ = true;
  QMetaObject::invokeMethod(
      context_,
      [this] {
        flushScheduled_ = false;
        flush();
      },
      Qt::QueuedConnection);
}

void EventGate::flush() {
  // A flush that finds the gate held or a handler running leaves the queue as it is.
  if (queue_.empty() || depth_ > 0 || running_) return;
  Entry e = std::move(queue_.front());
  queue_.pop_front();
  run(e);
  // The rest on later turns: input and repaints get their share between.
  if (!queue_.empty() && depth_ == 0) scheduleFlush();
}

}  // namespace qlnf

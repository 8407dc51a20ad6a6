#include "platform/event_gate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace qlnf {

EventGate& EventGate::instance() {
  static EventGate gate;
  return gate;
}

void EventGate::hold() { ++depth_; }

void EventGate::release() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0 && !queue_.empty()) scheduleFlush();
}

void EventGate::post(QObject* owner, std::function<void()> handler, const void* coalesceKey) {
  if (depth_ == 0 && !running_ && queue_.empty()) {
    Entry e{owner, std::move(handler), coalesceKey};
    run(e);
    return;
  }
  if (coalesceKey) {
    for (const Entry& e : queue_)
      if (e.key == coalesceKey && e.owner == owner) return;
  }
  queue_.push_back({owner, std::move(handler), coalesceKey});
  if (depth_ == 0) scheduleFlush();
}

void EventGate::run(Entry& e) {
  if (!e.owner) return;
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } guard(running_);
  e.handler();
}

void EventGate::scheduleFlush() {
  if (flushScheduled_ || !QCoreApplication::instance()) return;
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
  while (!queue_.empty() && depth_ == 0 && !running_) {
    Entry e = std::move(queue_.front());
    queue_.pop_front();
    run(e);
  }
}

}  // namespace qlnf

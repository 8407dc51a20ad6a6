/*
 * Throttles log lines about refused datagrams, per reason. Each new sender of a reason gets its
 * own line until the remembered-sender cap is reached. Later refusals are only counted, then
 * written as one summary line once the reason's window has run for the interval: flushDue does
 * this after the interval, and flushAll does it at once.
 */
#include "common/log_throttle.h"

#include <chrono>

#include "common/errorlog.h"

namespace qlnf {

LogThrottle::LogThrottle(QString procedure, Clock clock, Writer writer)
    : procedure_(std::move(procedure)), clock_(std::move(clock)), writer_(std::move(writer)) {
  // Without injected functions, time comes from the steady clock in milliseconds, and lines go to
  // the error log under the given procedure name.
  if (!clock_)
    clock_ = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  if (!writer_) writer_ = [this](const QString& line) { appendErrorLog(line, procedure_); };
}

void LogThrottle::refuse(const QString& reason, const QString& sender, const QString& firstLine) {
  const qint64 now = clock_();
  auto it = reasons_.find(reason);
  if (it == reasons_.end()) {
    it = reasons_.insert(reason, Reason{});
    it->windowStart = now;
  }
  Reason& r = *it;
  if (!r.senders.contains(sender) && r.senders.size() < kSendersRemembered) {
    r.senders.insert(sender);
    writer_(firstLine);
  } else {
    ++r.pending;
  }
  if (now - r.windowStart >= kSummaryIntervalMs) summarise(reason, r, now);
}

void LogThrottle::flushDue() {
  const qint64 now = clock_();
  for (auto it = reasons_.begin(); it != reasons_.end(); ++it)
    if (now - it->windowStart >= kSummaryIntervalMs) summarise(it.key(), *it, now);
}

void LogThrottle::flushAll() {
  const qint64 now = clock_();
  for (auto it = reasons_.begin(); it != reasons_.end(); ++it) summarise(it.key(), *it, now);
}

qint64 LogThrottle::pending(const QString& reason) const {
  const auto it = reasons_.constFind(reason);
  return it == reasons_.constEnd() ? 0 : it->pending;
}

void LogThrottle::summarise(const QString& reason, Reason& r, qint64 now) {
  // The window restarts even when nothing is pending, so a quiet reason waits a full interval
  // before its next summary.
  r.windowStart = now;
  if (r.pending == 0) return;
  writer_(reason + QStringLiteral("，已忽略 %1 个数据报").arg(r.pending));
  r.pending = 0;
}

}  // namespace qlnf

#pragma once
// Refusals of foreign input (datagrams from a host that is not the device,
// bogus announcements, bad frames) logged so that no sender can flood the
// log: the first refusal from each sender is logged with its reason, every
// later one is only counted, and each reason gets at most one summary line
// a minute ("<reason>，已忽略 N 个数据报"). The clock is the caller's, so
// tests need no real waiting.
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace qlnf {

class LogThrottle {
 public:
  using Clock = std::function<qint64()>;                 // milliseconds, never going back
  using Writer = std::function<void(const QString& line)>;

  static constexpr qint64 kSummaryIntervalMs = 60 * 1000;
  // Senders remembered per reason; beyond them a new sender is only counted,
  // so a flood from ever new addresses stays bounded in memory and log.
  static constexpr qsizetype kSendersRemembered = 256;

  // `procedure` names the log lines' procedure ("wsckR_W_DataArrival(Form1)").
  // Without a clock the monotonic clock of the system is used; without a
  // writer the lines go to the error log.
  explicit LogThrottle(QString procedure, Clock clock = {}, Writer writer = {});

  // One refusal of `sender` for `reason`. `firstLine` is the line written
  // when this is the first refusal of this sender for this reason.
  void refuse(const QString& reason, const QString& sender, const QString& firstLine);

  // Writes the summaries whose minute has passed (for a caller's timer, so
  // that the count of a flood that stopped is not kept back for good).
  void flushDue();
  // Writes every pending summary now (when the link stops).
  void flushAll();

  // Refusals of `reason` counted and not yet summarised.
  qint64 pending(const QString& reason) const;

 private:
  struct Reason {
    QSet<QString> senders;
    qint64 pending = 0;
    qint64 windowStart = 0;  // when the current summary minute began
  };
  void summarise(const QString& reason, Reason& r, qint64 now);

  QString procedure_;
  Clock clock_;
  Writer writer_;
  QHash<QString, Reason> reasons_;
};

}  // namespace qlnf

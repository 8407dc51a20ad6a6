#pragma once
// The program's two logs in the test's working directory, as a test reads
// them.
#include <QByteArray>
#include <QString>

namespace qlnf::test {

inline constexpr const char* kErrorLog = "ORV7000ErrorLog.ini";
inline constexpr const char* kSystemLog = "QWSystem.ini";

// The whole text of a log (code page 936 decoded); empty when there is none.
QString logText(const char* file = kErrorLog);

// How often `text` stands in a log, e.g. the lines that name a procedure.
int logCount(const QString& text, const char* file = kErrorLog);

// Both logs removed, so that a test reads only the lines it caused.
void removeLogs();

// The appends to a log in the test's working folder from now on, as the
// system reports them: each append opens the file, writes and closes it, and
// each close after a write is one event (inotify). So a test tells one
// append of many lines from many appends of one line each.
class LogAppends {
 public:
  explicit LogAppends(const char* file = kErrorLog);
  ~LogAppends();
  LogAppends(const LogAppends&) = delete;
  LogAppends& operator=(const LogAppends&) = delete;
  // The appends so far; -1 when the folder could not be watched.
  int count();

 private:
  int fd_ = -1;
  QByteArray name_;
  int count_ = 0;
};

}  // namespace qlnf::test

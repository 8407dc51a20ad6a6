#include "support/log_files.h"

#include <QFile>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

#include "common/codec.h"

namespace qlnf::test {

QString logText(const char* file) {
  QFile f(QString::fromLatin1(file));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return fromAnsi(f.readAll());
}

int logCount(const QString& text, const char* file) { return static_cast<int>(logText(file).count(text)); }

void removeLogs() {
  QFile::remove(QString::fromLatin1(kErrorLog));
  QFile::remove(QString::fromLatin1(kSystemLog));
}

LogAppends::LogAppends(const char* file) : name_(file) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // The opens are watched too, though not counted: the system merges an
  // event with the one before it when both are alike and unread, so closes
  // that follow each other would count as one.
  if (fd_ >= 0 && ::inotify_add_watch(fd_, ".", IN_OPEN | IN_CLOSE_WRITE) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

LogAppends::~LogAppends() {
  if (fd_ >= 0) ::close(fd_);
}

int LogAppends::count() {
  if (fd_ < 0) return -1;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // nothing more (EAGAIN)
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof(inotify_event);
      // The name is ended by a zero byte within its len bytes.
      if ((event.mask & IN_CLOSE_WRITE) && event.len > 0 && std::strcmp(name, name_.constData()) == 0) ++count_;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
  return count_;
}

}  // namespace qlnf::test

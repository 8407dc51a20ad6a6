#include "support/log_files.h"

#include <QFile>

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

}  // namespace qlnf::test

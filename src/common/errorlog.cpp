#include "common/errorlog.h"

#include <QDateTime>
#include <QFile>

#include "common/codec.h"

namespace qlnf {

QString logFileName(LogFile file) {
  return file == LogFile::System ? QStringLiteral("QWSystem.ini") : QStringLiteral("ORV7000ErrorLog.ini");
}

QString errorLogLine(const QString& description, const QString& procedure, const QString& timestamp) {
  auto q = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
  return q(timestamp) + QLatin1Char(',') + q(QStringLiteral("信息")) + QLatin1Char(',') + q(description) +
         QLatin1Char(',') + q(procedure) + QLatin1Char(',') + q(applicationTitle());
}

void appendErrorLog(const QString& description, const QString& procedure, LogFile file) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  QFile f(logFileName(file));
  if (!f.open(QIODevice::Append)) return;  // nowhere to report a failing log
  f.write(toAnsi(errorLogLine(description, procedure, stamp)) + "\r\n");
}

}  // namespace qlnf

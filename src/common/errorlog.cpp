#include "common/errorlog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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
  appendBoundedLine(logFileName(file), toAnsi(errorLogLine(description, procedure, stamp)) + "\r\n");
}

void appendBoundedLine(const QString& fileName, const QByteArray& line, qint64 limit) {
  const qint64 size = QFileInfo(fileName).size();  // 0 when there is no file yet
  if (size > 0 && size + line.size() > limit) {
    const QString older = fileName + QStringLiteral(".1");
    QFile::remove(older);
    // Should the rename fail, the file is begun afresh all the same: the
    // bound matters more than the old lines.
    if (!QFile::rename(fileName, older)) QFile::remove(fileName);
  }
  QFile f(fileName);
  if (!f.open(QIODevice::Append)) return;  // nowhere to report a failing log
  f.write(line);
}

}  // namespace qlnf

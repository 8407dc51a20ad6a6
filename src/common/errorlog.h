#pragma once
// The two append-only logs in the current working directory. Each line has
// five fields, each in double quotes, separated by commas, ended by CR LF.
// A log never grows past kLogFileLimit: a flood of lines (a hostile sender,
// a noisy line) must not fill the disk, and the newest lines must survive.
#include <QByteArray>
#include <QString>

namespace qlnf {

// Program name used as the last field of every log line and as the title
// of message boxes that carry "the application title".
inline const QString& applicationTitle() {
  static const QString t = QStringLiteral("QLNF产品设置软件");
  return t;
}

enum class LogFile {
  Error,   // "ORV7000ErrorLog.ini": nearly every procedure
  System,  // "QWSystem.ini": upgrade and production-run procedures, serial-number decoder
};

QString logFileName(LogFile file);

// The line as written, without the trailing CR LF:
// "YYYY-MM-DD HH:MM:SS","信息","<description>","<procedure>","<application title>"
QString errorLogLine(const QString& description, const QString& procedure, const QString& timestamp);

// Appends one line (code page 936, CR LF at the end). `procedure` names the
// procedure and its window or module, e.g. "SendCommand(Form1)".
void appendErrorLog(const QString& description, const QString& procedure, LogFile file = LogFile::Error);

// A log that a line would take past `limit` bytes is first renamed with the
// suffix ".1" (an older ".1" is replaced) and the line begins a new file; so
// the last line of the current file is always the newest.
constexpr qint64 kLogFileLimit = 8 * 1024 * 1024;
void appendBoundedLine(const QString& fileName, const QByteArray& line, qint64 limit = kLogFileLimit);

}  // namespace qlnf

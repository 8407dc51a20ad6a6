/*
 * Checks how log lines are formatted and appended in code page 936 to the two program logs, which
 * sit in the working directory. A log that would pass its size bound is renamed to ".1" and a new
 * file is started. readAll gives an empty array for a missing file, so the first pass of the
 * rotation loop sees an empty log.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/codec.h"
#include "common/errorlog.h"

using namespace qlnf;

namespace {
QByteArray readAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// The fields, each in quotes, are the time stamp, a fixed kind, the message, the source procedure
// and the application title.
TEST(ErrorLog, LineHasFiveQuotedFields) {
  EXPECT_EQ(errorLogLine(QStringLiteral("下标越界"), QStringLiteral("SendCommand(Form1)"),
                         QStringLiteral("2024-01-02 03:04:05")),
            QStringLiteral("\"2024-01-02 03:04:05\",\"信息\",\"下标越界\",\"SendCommand(Form1)\",\"") +
                applicationTitle() + QStringLiteral("\""));
}

TEST(ErrorLog, AppendsOneCodePage936LinePerCallToEachFileInTheWorkingDirectory) {
  for (const LogFile file : {LogFile::Error, LogFile::System}) {
    const QString name = logFileName(file);
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(name, file == LogFile::Error ? "ORV7000ErrorLog.ini" : "QWSystem.ini");
    {
      QFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // This line is 14 bytes, so mid(14) below skips it and leaves only the appended lines.
      f.write("earlier line\r\n");
    }
    appendErrorLog(QStringLiteral("溢出"), QStringLiteral("lblNUM_Change(Form1)"), file);
    appendErrorLog(QStringLiteral("类型不匹配"), QStringLiteral("Timer1_Timer(Form1)"), file);

    const QByteArray bytes = readAll(name);
    ASSERT_TRUE(bytes.startsWith("earlier line\r\n"));  // appended, not overwritten
    // Lines end in CRLF, so splitting on LF leaves the CR on each line and an empty piece after
    // the last one.
    const QList<QByteArray> lines = bytes.mid(14).split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last LF
    EXPECT_TRUE(lines[2].isEmpty());
    const QByteArray tail1 = toAnsi(QStringLiteral(",\"信息\",\"溢出\",\"lblNUM_Change(Form1)\",\"") + applicationTitle() +
                                    QStringLiteral("\"\r"));
    const QByteArray tail2 = toAnsi(QStringLiteral(",\"信息\",\"类型不匹配\",\"Timer1_Timer(Form1)\",\"") +
                                    applicationTitle() + QStringLiteral("\"\r"));
    const QRegularExpression stamp(QStringLiteral("^\"\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\"$"));
    EXPECT_TRUE(lines[0].endsWith(tail1));
    EXPECT_TRUE(lines[1].endsWith(tail2));
    // What is left of the line after its fixed tail must be exactly one quoted time stamp.
    EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[0].left(lines[0].size() - tail1.size()))).hasMatch());
    EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[1].left(lines[1].size() - tail2.size()))).hasMatch());
    // The Chinese fields are in code page 936, not UTF-8.
    EXPECT_TRUE(lines[0].contains("\xD0\xC5\xCF\xA2"));  // 信息
  }
}

// A flood of lines never takes a log past its bound: the full file becomes
// ".1" (the older ".1" goes) and the newest line always ends the current file.
TEST(ErrorLog, PastItsLimitTheLogIsRotatedAndTheLastLineIsTheNewest) {
  const QString name = QStringLiteral("bounded.ini");
  const QString older = name + QStringLiteral(".1");
  QFile::remove(name);
  QFile::remove(older);
  const qint64 limit = 100;
  QByteArray previousFile;
  int rotations = 0;
  for (int n = 0; n < 40; ++n) {
    // Each line is 10 bytes, so 100 bytes hold exactly ten lines and the eleventh forces a
    // rotation.
    const QByteArray line = QByteArray::number(n).rightJustified(8, '0') + "\r\n";  // 10 bytes
    const QByteArray before = readAll(name);
    appendBoundedLine(name, line, limit);
    const QByteArray now = readAll(name);
    SCOPED_TRACE(n);
    ASSERT_LE(now.size(), limit);
    EXPECT_TRUE(now.endsWith(line));
    // The file rotates only when the new line would pass the limit. 100 + 10 > 100 rotates, while
    // 90 + 10 = 100 still appends.
    if (before.size() + line.size() > limit) {
      ++rotations;
      EXPECT_EQ(now, line);
      EXPECT_EQ(readAll(older), before);  // the full file, the older one replaced
    } else {
      EXPECT_EQ(now, before + line);
    }
  }
  EXPECT_EQ(rotations, 3);  // ten lines fill a file
  EXPECT_FALSE(QFile::exists(name + QStringLiteral(".2")));

  // A line longer than the bound still goes into a file of its own.
  const QByteArray huge(150, 'x');
  // 150 bytes passes the bound on its own, yet it is written as the whole new file rather than
  // dropped.
  appendBoundedLine(name, huge, limit);
  EXPECT_EQ(readAll(name), huge);
  appendBoundedLine(name, "next\r\n", limit);
  EXPECT_EQ(readAll(name), "next\r\n");
  // The next line rotates again because 150 + 6 > 100, so the oversized file becomes ".1".
  EXPECT_EQ(readAll(older), huge);
}

// Both program logs keep the 8 MB bound.
TEST(ErrorLog, BothLogsRotateAtEightMegabytes) {
  EXPECT_EQ(kLogFileLimit, 8 * 1024 * 1024);
  for (const LogFile file : {LogFile::Error, LogFile::System}) {
    const QString name = logFileName(file);
    SCOPED_TRACE(name.toStdString());
    QFile::remove(name + QStringLiteral(".1"));
    {
      QFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // The log is filled to 10 bytes below the bound, so any full log line pushes it over and
      // forces a rotation.
      ASSERT_TRUE(f.resize(kLogFileLimit - 10));
    }
    appendErrorLog(QStringLiteral("溢出"), QStringLiteral("Timer1_Timer(Form1)"), file);
    EXPECT_EQ(QFileInfo(name + QStringLiteral(".1")).size(), kLogFileLimit - 10);
    const QByteArray now = readAll(name);
    EXPECT_TRUE(now.endsWith(toAnsi(QStringLiteral("\"Timer1_Timer(Form1)\",\"") + applicationTitle() +
                                    QStringLiteral("\"\r\n"))));
    // The new file holds only the line just appended.
    EXPECT_EQ(now.count('\n'), 1);
    // Both files are removed so that later tests do not start from an 8 MB log.
    QFile::remove(name);
    QFile::remove(name + QStringLiteral(".1"));
  }
}

#include <gtest/gtest.h>

#include <QFile>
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
      f.write("earlier line\r\n");
    }
    appendErrorLog(QStringLiteral("溢出"), QStringLiteral("lblNUM_Change(Form1)"), file);
    appendErrorLog(QStringLiteral("类型不匹配"), QStringLiteral("Timer1_Timer(Form1)"), file);

    const QByteArray bytes = readAll(name);
    ASSERT_TRUE(bytes.startsWith("earlier line\r\n"));  // appended, not overwritten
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
    EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[0].left(lines[0].size() - tail1.size()))).hasMatch());
    EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[1].left(lines[1].size() - tail2.size()))).hasMatch());
    // The Chinese fields are in code page 936, not UTF-8.
    EXPECT_TRUE(lines[0].contains("\xD0\xC5\xCF\xA2"));  // 信息
  }
}

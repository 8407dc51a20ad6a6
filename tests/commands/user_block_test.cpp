// The network user block goes to a file named after the DeviceID; whatever
// the device reports as its ID, the file lies in the working directory.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "commands/io_records.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Each test runs in a fresh "cwd" folder inside a temporary directory. Files written by relative
// name land there, and any file written in the parent folder shows up in filesBelow.
class UserBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("cwd")));
    // The previous working directory is saved so TearDown can restore it before the temporary
    // directory is removed.
    previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.filePath(QStringLiteral("cwd"))));
  }
  void TearDown() override { QDir::setCurrent(previous); }

  // Files below the temporary folder, relative to it.
  QStringList filesBelow() const {
    QStringList files;
    // The empty name stands for the temporary folder itself. Hidden files are listed because names
    // such as ".DAT" begin with a dot.
    for (const QString& dir : {QString(), QStringLiteral("cwd")})
      for (const QString& f : QDir(work.filePath(dir)).entryList(QDir::Files | QDir::Hidden))
        files << (dir.isEmpty() ? f : dir + QLatin1Char('/') + f);
    return files;
  }

  QTemporaryDir work;
  QString previous;
};

// Every character except ASCII letters, digits and dots becomes '_'. Reserved device names,
// including the one followed by an extension, get a leading '_', while COM10 does not. An empty ID
// gives ".DAT".
TEST(UserBlockName, OnlySafeCharactersAndNoDeviceNames) {
  struct Case {
    QString devId;
    QString file;
  };
  const Case cases[] = {
      {QStringLiteral("00000000000000000193202405201234"), QStringLiteral("00000000000000000193202405201234.DAT")},
      {QStringLiteral("..\\a:b"), QStringLiteral(".._a_b.DAT")},
      {QStringLiteral("../../etc/x"), QStringLiteral(".._.._etc_x.DAT")},
      {QStringLiteral("CON"), QStringLiteral("_CON.DAT")},
      {QStringLiteral("nul.txt"), QStringLiteral("_nul.txt.DAT")},
      {QStringLiteral("com1"), QStringLiteral("_com1.DAT")},
      {QStringLiteral("COM10"), QStringLiteral("COM10.DAT")},
      {QStringLiteral("一号 A*?"), QStringLiteral("___A__.DAT")},
      {QString(), QStringLiteral(".DAT")},
  };
  for (const Case& c : cases) EXPECT_EQ(UserBlockFileName(c.devId), c.file) << qPrintable(c.devId);
}

TEST_F(UserBlockTest, EachReplyAppendsItsBytesFromDatagramByte14) {
  // 14 header bytes plus 1024 payload bytes. Each byte holds its index modulo 256, so a shifted
  // copy would not match.
  QByteArray first(1038, '\0');
  for (int i = 0; i < first.size(); ++i) first[i] = static_cast<char>(i);
  const QByteArray second = QByteArray(14, '\0') + "more";
  ASSERT_TRUE(AppendUserBlock(first, QStringLiteral("DEV-1")));
  ASSERT_TRUE(AppendUserBlock(second, QStringLiteral("DEV-1")));
  QFile file(QStringLiteral("DEV-1.DAT"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  // Only the bytes from index 14 on are appended: 1024 from the first reply and 4 from the second.
  EXPECT_EQ(content.size(), 1024 + 4);
  EXPECT_EQ(content.left(1024), first.mid(14));
  EXPECT_EQ(content.mid(1024), QByteArray("more"));
}

TEST_F(UserBlockTest, HostileIdsStayInTheWorkingDirectory) {
  for (const QString& id : {QStringLiteral("..\\a:b"), QStringLiteral("../escape"), QStringLiteral("CON"), QString()})
    ASSERT_TRUE(AppendUserBlock(QByteArray(20, 'x'), id)) << qPrintable(id);
  QStringList files = filesBelow();
  files.sort();
  EXPECT_EQ(files, (QStringList{QStringLiteral("cwd/.._a_b.DAT"), QStringLiteral("cwd/.._escape.DAT"),
                                QStringLiteral("cwd/.DAT"), QStringLiteral("cwd/_CON.DAT")}));
}

// 13 bytes is shorter than the 14-byte header, so the call fails, creates no file and writes one
// log line under the receive handler's label.
TEST_F(UserBlockTest, AShortDatagramIsLoggedAndWritesNothing) {
  EXPECT_FALSE(AppendUserBlock(QByteArray(13, 'x'), QStringLiteral("DEV")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("DEV.DAT")));
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 1);
}

}  // namespace
}  // namespace qlnf::test

/*
 * Checks that writeFileAtomically leaves the target either as it was or holding the new bytes. The
 * cases are a writer callback that fails part way, the Replace and Keep modes against an existing
 * file, and a folder that does not exist. Each test works in its own QTemporaryDir. put and
 * contents seed and read files, and folder listings include hidden entries, so a leftover
 * temporary file would show up in the counts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include "platform/atomic_file.h"

using namespace qlnf;

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as empty, so a missing target compares equal to an empty
  // array.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed ASSERT here only returns from this helper; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Writes the first half, then reports a failure: a disk that fills up.
bool failHalfWay(QIODevice& out, const QByteArray& bytes) {
  // With the 4096 bytes used below, this writes 2048 and then reports failure.
  out.write(bytes.left(bytes.size() / 2));
  return false;
}

}  // namespace

TEST(AtomicFile, AWriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
  for (ExistingFile mode : {ExistingFile::Replace, ExistingFile::Keep}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    if (mode == ExistingFile::Replace) put(path, "old\r\n");
    const AtomicWrite w = writeFileAtomically(path, QByteArray(4096, 'x'), mode, failHalfWay);
    EXPECT_EQ(w.result, AtomicWriteResult::Failed);
    // With Keep there was no file beforehand, so the folder must be empty. With Replace, only the
    // old m.txt may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              mode == ExistingFile::Replace ? QStringList{QStringLiteral("m.txt")} : QStringList{});
    if (mode == ExistingFile::Replace) { EXPECT_EQ(contents(path), QByteArray("old\r\n")); }
  }
}

TEST(AtomicFile, ReplacesOrKeepsAnExistingFileAsAsked) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("m.txt"));
  put(path, "old");
  EXPECT_EQ(writeFileAtomically(path, "new", ExistingFile::Keep).result, AtomicWriteResult::TargetExists);
  EXPECT_EQ(contents(path), QByteArray("old"));
  EXPECT_EQ(writeFileAtomically(path, "new", ExistingFile::Replace).result, AtomicWriteResult::Written);
  EXPECT_EQ(contents(path), QByteArray("new"));
  const QString other = dir.filePath(QStringLiteral("n.txt"));
  EXPECT_EQ(writeFileAtomically(other, "first", ExistingFile::Keep).result, AtomicWriteResult::Written);
  EXPECT_EQ(contents(other), QByteArray("first"));
  // Exactly the two targets are left, with no temporary beside them.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(AtomicFile, AMissingFolderFailsWithAReason) {
  QTemporaryDir dir;
  for (ExistingFile mode : {ExistingFile::Replace, ExistingFile::Keep}) {
    // The parent folder "none" does not exist, so both modes fail and give a non-empty error text.
    const AtomicWrite w = writeFileAtomically(dir.filePath(QStringLiteral("none/m.txt")), "x", mode);
    EXPECT_EQ(w.result, AtomicWriteResult::Failed);
    EXPECT_FALSE(w.error.isEmpty());
  }
}

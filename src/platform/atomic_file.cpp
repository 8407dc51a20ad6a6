#include "platform/atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace qlnf {

namespace {

bool writeAll(QIODevice& out, const QByteArray& bytes) { return out.write(bytes) == bytes.size(); }

AtomicWrite failed(const QString& error) { return {AtomicWriteResult::Failed, error}; }

AtomicWrite replaceFile(const QString& path, const QByteArray& bytes, const WriteTemporary& write) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
  if (!write(file, bytes)) {
    const QString error = file.errorString();
    file.cancelWriting();
    return failed(error);
  }
  if (!file.commit()) return failed(file.errorString());
  return {AtomicWriteResult::Written, {}};
}

// Another bench may write the same name at the same moment: the temporary
// file is renamed without replacing, so the first one to finish keeps it.
AtomicWrite keepFile(const QString& path, const QByteArray& bytes, const WriteTemporary& write) {
  if (QFileInfo::exists(path)) return {AtomicWriteResult::TargetExists, {}};
  const QFileInfo target(path);
  QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  if (!file.open()) return failed(file.errorString());
  if (!write(file, bytes) || !file.flush()) return failed(file.errorString());
  if (!file.rename(path)) {
    if (QFileInfo::exists(path)) return {AtomicWriteResult::TargetExists, {}};
    return failed(file.errorString());
  }
  file.setAutoRemove(false);
  return {AtomicWriteResult::Written, {}};
}

}  // namespace

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& bytes, ExistingFile existing,
                                const WriteTemporary& write) {
  const WriteTemporary put = write ? write : WriteTemporary(writeAll);
  return existing == ExistingFile::Replace ? replaceFile(path, bytes, put) : keepFile(path, bytes, put);
}

}  // namespace qlnf

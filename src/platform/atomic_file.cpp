#include "platform/atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace qlnf {

namespace {

bool writeAll(QIODevice& out, const QByteArray& bytes) { return out.write(bytes) == bytes.size(); }

AtomicWrite failed(const QString& error) { return {AtomicWriteResult::Failed, error}; }

constexpr QFileDevice::Permissions kSharedFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                            QFileDevice::ReadGroup | QFileDevice::ReadOther;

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
  // A temporary file is the owner's alone (an unnamed one takes no mode
  // before it has its name); the record it became is read by the other
  // benches. The record is whole either way, so a refused mode only goes
  // to the caller's log.
  if (!QFile::setPermissions(path, kSharedFilePermissions))
    return {AtomicWriteResult::Written, QStringLiteral("权限未能设置: ") + path};
  return {AtomicWriteResult::Written, {}};
}

}  // namespace

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& bytes, ExistingFile existing,
                                const WriteTemporary& write) {
  const WriteTemporary put = write ? write : WriteTemporary(writeAll);
  return existing == ExistingFile::Replace ? replaceFile(path, bytes, put) : keepFile(path, bytes, put);
}

}  // namespace qlnf

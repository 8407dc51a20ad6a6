#pragma once
// Files that are either wholly written or not touched: the bytes go into a
// temporary file beside the target, which takes the target's name only once
// every byte is in. A failed write leaves an old file byte for byte as it
// was, and no temporary file behind. A new file is readable by everyone,
// as the other benches sharing its folder need.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace qlnf {

enum class ExistingFile {
  Replace,  // an old file is replaced
  Keep,     // an old file stays and nothing is written
};

enum class AtomicWriteResult { Written, TargetExists, Failed };

struct AtomicWrite {
  AtomicWriteResult result = AtomicWriteResult::Failed;
  QString error;  // why it failed, for the log
};

// Puts `bytes` into the temporary file; false when it could not. The
// default writes them at once; tests pass one that fails part-way.
using WriteTemporary = std::function<bool(QIODevice& temporary, const QByteArray& bytes)>;

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& bytes,
                                ExistingFile existing = ExistingFile::Replace, const WriteTemporary& write = {});

}  // namespace qlnf

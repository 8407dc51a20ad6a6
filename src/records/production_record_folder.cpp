#include "records/production_record_folder.h"

#include <QDir>
#include <QFileInfo>

#include "common/codec.h"
#include "records/mirror_line.h"

namespace qlnf {

FolderProductionRecords::FolderProductionRecords(QString folder, WriteTemporary write)
    : folder_(std::move(folder)), write_(std::move(write)) {}

bool usableRecordName(const QString& name) {
  if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
  return true;
}

int FolderProductionRecords::SaveParameters(QString& parameterText) {
  QString deviceNumber;
  bool found = false;
  for (const ParameterRecord& r : splitParameterText(parameterText).records) {
    if (r.key == QStringLiteral("设备编号")) {
      deviceNumber = r.value;
      found = true;
      break;
    }
  }
  if (!found || !usableRecordName(deviceNumber)) return 0;
  const QDir folder(folder_);
  if (!folder.mkpath(QStringLiteral("uploads"))) return 0;
  const QString path = folder.filePath(QStringLiteral("uploads/") + deviceNumber + QStringLiteral(".txt"));
  switch (writeFileAtomically(path, toAnsi(parameterText), ExistingFile::Keep, write_).result) {
    case AtomicWriteResult::Written: return 1;
    case AtomicWriteResult::TargetExists: return 2;
    case AtomicWriteResult::Failed: break;
  }
  return 0;
}

QString productionRecordFolder() {
  const QString named = qEnvironmentVariable("QLNF_RECORDS_DIR");
  return named.isEmpty() ? QDir::current().filePath(QStringLiteral("ProductionRecords")) : named;
}

std::unique_ptr<ProductionRecordService> openProductionRecordFolder() {
  const QString folder = productionRecordFolder();
  if (!QFileInfo(folder).isDir()) return nullptr;
  return std::make_unique<FolderProductionRecords>(folder);
}

}  // namespace qlnf

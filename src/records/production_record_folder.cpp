#include "records/production_record_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "common/codec.h"
#include "records/mirror_line.h"
#include "records/upgrade_image.h"

namespace qlnf {

FolderProductionRecords::FolderProductionRecords(QString folder, WriteTemporary write)
    : folder_(std::move(folder)), write_(std::move(write)) {}

namespace {

// Names a Windows share gives to devices, whatever extension follows them.
// Windows compares the part before the first dot, in any case and without
// the blanks at its end ("CON .txt", "nul  .a"), and takes the
// superscript digits for digits ("COM¹").
bool reservedOnWindowsShares(const QString& name) {
  QString base = name.section(QLatin1Char('.'), 0, 0);
  while (base.endsWith(QLatin1Char(' '))) base.chop(1);
  base = base.toUpper();
  static const QStringList devices = {QStringLiteral("CON"),    QStringLiteral("NUL"), QStringLiteral("AUX"),
                                      QStringLiteral("PRN"),    QStringLiteral("CONIN$"),
                                      QStringLiteral("CONOUT$")};
  if (devices.contains(base)) return true;
  if (base.size() != 4 || !(base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
    return false;
  const QChar digit = base[3];
  return (digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) || digit == QChar(0x00B9) ||
         digit == QChar(0x00B2) || digit == QChar(0x00B3);
}

// A character that shows nothing of itself: controls, and the format
// characters (bidirectional overrides that make "a\u202Etxt.exe" read as
// another name, zero-width spaces and joiners, tags).
bool invisibleCharacter(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return category == QChar::Other_Control || category == QChar::Other_Format;
}

// An empty serial-number box reaches the upload as "0": every such device
// would share one record.
bool usableDeviceNumber(const QString& number) {
  return usableRecordName(number) && number != QStringLiteral("0");
}

}  // namespace

// The folder may sit on a Windows share that other benches also use.
bool usableRecordName(const QString& name) {
  if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
  for (QChar c : name)
    if (QStringView(u"/\\<>:\"|?*").contains(c)) return false;
  for (const char32_t c : name.toUcs4())
    if (invisibleCharacter(c)) return false;
  if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) return false;
  return !reservedOnWindowsShares(name);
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
  if (!found || !usableDeviceNumber(deviceNumber)) return 0;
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

namespace {

// The whole file, or nothing when it is missing, unreadable or larger than
// `limit` (sized before it is read).
std::optional<QByteArray> readRecordFile(const QString& path, qint64 limit) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > limit) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.read(limit + 1);
  if (bytes.size() > limit) return std::nullopt;
  return bytes;
}

// A final-tuning text is a few kilobytes; anything far larger is not one.
constexpr qint64 kParameterFileLimit = 1024 * 1024;

}  // namespace

bool FolderProductionRecords::TransferDeviceParameter(QString& deviceNumber, QString& parameterText) {
  if (!usableDeviceNumber(deviceNumber)) return false;
  const auto bytes =
      readRecordFile(QDir(folder_).filePath(QStringLiteral("params/") + deviceNumber + QStringLiteral(".txt")),
                     kParameterFileLimit);
  if (!bytes) return false;
  parameterText = fromAnsi(*bytes);
  return true;
}

bool FolderProductionRecords::TransferBinContent(QString& fileName, QByteArray& image, int32_t& length) {
  if (!usableRecordName(fileName)) return false;
  const QString path = QDir(folder_).filePath(QStringLiteral("bins/") + fileName);
  const auto digestFile = readRecordFile(path + QStringLiteral(".sha256"), 4096);
  if (!digestFile) return false;
  const std::optional<QString> digest = digestInFile(*digestFile);
  if (!digest) return false;
  auto bytes = readRecordFile(path, kMaxUpgradeImageBytes);
  if (!bytes || bytes->isEmpty() || sha256Hex(*bytes) != *digest) return false;
  length = static_cast<int32_t>(bytes->size());
  image = std::move(*bytes);
  return true;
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

/*
 * Prepares firmware images and checks version texts. SetBin checks the length against the image
 * and the block limit, then pads the image to whole 512-byte blocks filled with 0xFF and stores
 * them in the production state. readImageFile sizes a file first and reads at most one byte past
 * the limit. It then hashes the bytes with sha256Hex and, when a ".sha256" entry sits beside the
 * file, compares that hash with what digestInFile finds there. firmwareFile resolves a bare name
 * inside one folder, and the version helpers decide whether the device already meets the order.
 */
#include "records/upgrade_image.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/errorlog.h"
#include "common/production_state.h"

namespace qlnf {

bool SetBin(ProductionState& production, const QByteArray& image, qint64 length) {
  QString fault;
  // The checks run in order, so only the first fault is logged; on any refusal ImageBlocks and
  // ImageBlockCount keep their old values.
  if (length < 1) fault = QStringLiteral("升级文件长度为0");
  else if (length > kMaxUpgradeImageBytes) fault = QStringLiteral("升级文件超过%1块").arg(kMaxUpgradeBlocks);
  else if (image.size() != length) fault = QStringLiteral("升级文件长度与内容不符");
  if (!fault.isEmpty()) {
    appendErrorLog(fault, QStringLiteral("SetBin(Form1)"), LogFile::System);
    return false;
  }
  // This is ceiling division: a length of 1025 gives (1025+511)/512 = 3 blocks, and 1024 gives
  // exactly 2. The limit keeps blocks at 9998 or fewer, which fits int16_t.
  const qsizetype blocks = (length + kUpgradeBlockBytes - 1) / kUpgradeBlockBytes;
  // The copy fits because image.size() equals length, which was checked above; the bytes not
  // overwritten stay 0xFF as padding.
  QByteArray cut(blocks * kUpgradeBlockBytes, static_cast<char>(0xFF));
  std::copy(image.cbegin(), image.cend(), cut.begin());
  production.ImageBlocks = std::move(cut);
  production.ImageBlockCount = static_cast<int16_t>(blocks);
  return true;
}

QString sha256Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<QString> digestInFile(const QByteArray& content) {
  // The 64 digits must follow only whitespace and be followed by whitespace or the end, so
  // "<digest>  image.bin" matches while a run of 65 digits does not.
  static const QRegularExpression word(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
  const auto m = word.match(QString::fromLatin1(content.left(4096)));
  if (!m.hasMatch()) return std::nullopt;
  // The digest is lowered so that an upper-case file still equals sha256Hex's lower-case output.
  return m.captured(1).toLower();
}

ImageFile readImageFile(const QString& path) {
  ImageFile out;
  const QFileInfo info(path);
  const QString broken = QStringLiteral("文件已损坏，读取失败: ") + path;
  if (!info.isFile() || info.size() < 1) {
    out.error = broken;
    return out;
  }
  if (info.size() > kMaxUpgradeImageBytes) {
    out.error = QStringLiteral("升级文件过大: ") + path;
    return out;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = broken;
    return out;
  }
  // Reading one byte past the limit lets the check below catch a file that grew after it was
  // sized, instead of silently cutting it short.
  out.bytes = file.read(kMaxUpgradeImageBytes + 1);
  file.close();
  if (out.bytes.isEmpty() || out.bytes.size() > kMaxUpgradeImageBytes) {
    out.error = out.bytes.isEmpty() ? broken : QStringLiteral("升级文件过大: ") + path;
    out.bytes.clear();
    return out;
  }
  out.digest = sha256Hex(out.bytes);
  // Anything by the digest's name vouches for the image, but only a
  // regular file is read: a pipe or a device there would hold the window
  // for good waiting for its bytes.
  const QString digestPath = path + QStringLiteral(".sha256");
  const QFileInfo digestInfo(digestPath);
  // isSymLink counts a dangling link as a digest entry, so it fails the check rather than being
  // skipped.
  if (digestInfo.exists() || digestInfo.isSymLink()) {
    std::optional<QString> expected;
    if (digestInfo.isFile()) {
      QFile digestFile(digestPath);
      if (digestFile.open(QIODevice::ReadOnly)) expected = digestInFile(digestFile.read(4096));
    }
    // An entry that is not a regular file, cannot be opened, or holds no 64-digit word leaves
    // `expected` empty and fails like a mismatch. With no entry at all, the image passes with only
    // its digest set.
    if (!expected || *expected != out.digest) {
      out.error = QStringLiteral("升级文件校验失败: ") + path;
      out.bytes.clear();
    }
  }
  return out;
}

QString firmwareFolder() {
  const QString named = qEnvironmentVariable("QLNF_FIRMWARE_DIR");
  return named.isEmpty() ? QCoreApplication::applicationDirPath() : named;
}

QString firmwareFile(const QString& folder, const QString& name) {
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name == QLatin1String(".") || name == QLatin1String(".."))
    return {};
  const QDir dir(folder);
  // Listed by name so that a folder that ignores case still finds only the
  // name as written.
  if (!dir.entryList(QDir::Files | QDir::Hidden).contains(name)) return {};
  const QString path = dir.filePath(name);
  // An empty canonical folder, or a file whose resolved parent is another folder (for example a
  // link that points elsewhere), is refused.
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  const QString canonicalFile = QFileInfo(path).canonicalFilePath();
  if (canonicalFolder.isEmpty() || QFileInfo(canonicalFile).path() != canonicalFolder) return {};
  return path;
}

bool mainVersionMatches(const QString& orderVersion, const QString& deviceVersion) {
  if (orderVersion.isEmpty()) return true;
  // trimmed() only strips the ends of the joined text. A device version of "2589 " therefore
  // matches the order "V2589", but not the order "2589".
  return orderVersion == deviceVersion || orderVersion == (QStringLiteral("V") + deviceVersion).trimmed() ||
         orderVersion == (QStringLiteral("v") + deviceVersion).trimmed();
}

bool bootVersionMatches(const QString& orderVersion, const QString& deviceVersion) {
  return orderVersion.isEmpty() || orderVersion == deviceVersion;
}

bool wellFormedBootVersion(const QString& version) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})$"));
  const auto m = form.match(version);
  // "15.0" and "07.03" pass. "16.1" fails the range check, and "015.1" or "1.2.3" fail the form.
  return m.hasMatch() && m.captured(1).toInt() <= 15 && m.captured(2).toInt() <= 15;
}

}  // namespace qlnf

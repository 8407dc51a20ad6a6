#pragma once
// Firmware images before they reach the download script: reading an image
// file whole (sized first, checked against a digest file beside it), cutting
// an image into the 512-byte blocks the script sends, and the version texts
// that decide whether a device needs a download at all.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace qlnf {

struct ProductionState;

constexpr qsizetype kUpgradeBlockBytes = 512;
// One script carries the poll, the start, the size and at most this many
// blocks in the command stack.
constexpr int kMaxUpgradeBlocks = 9998;
constexpr qint64 kMaxUpgradeImageBytes = qint64{kMaxUpgradeBlocks} * kUpgradeBlockBytes;  // 5,118,976

// Cuts `image` into ImageBlocks/ImageBlockCount (last block padded with
// 0xFF). Refused, with one line in "QWSystem.ini" and the blocks as they
// were, when `length` is outside 1..kMaxUpgradeImageBytes or the image does
// not hold exactly `length` bytes.
bool SetBin(ProductionState& production, const QByteArray& image, qint64 length);

// Lower-case hexadecimal SHA-256 of `bytes`.
QString sha256Hex(const QByteArray& bytes);
// The digest a ".sha256" file names: its first word, 64 hexadecimal digits
// (as sha256sum writes it); nothing when it holds no such word.
std::optional<QString> digestInFile(const QByteArray& content);

struct ImageFile {
  QByteArray bytes;      // the whole file when `error` is empty
  QString error;         // the operator's message when the file cannot be used
  QString digest;        // SHA-256 of `bytes`
};

// Reads the file at `path` whole. The size is checked before the read (empty
// or missing: "文件已损坏，读取失败: ", too large: "升级文件过大: ", each with
// the path); a "<path>.sha256" beside it must be a regular file that names
// the file's digest ("升级文件校验失败: " with the path; it is not opened when
// it is anything else).
ImageFile readImageFile(const QString& path);

// The folder of "IAP.bin" and the boot images: QLNF_FIRMWARE_DIR, else the
// program's own folder.
QString firmwareFolder();
// `name` in `folder`, exactly as written (case counts); empty when the folder
// holds no such file or the name would lead out of the folder.
QString firmwareFile(const QString& folder, const QString& name);

// The device's main version text (e.g. "2589") against the order's, which
// may carry a leading "V" or "v"; an empty order version always matches.
bool mainVersionMatches(const QString& orderVersion, const QString& deviceVersion);
// Boot versions compare exactly; an empty order version always matches.
bool bootVersionMatches(const QString& orderVersion, const QString& deviceVersion);
// A boot version as the device's text is written: N.N, each part 0 to 15.
bool wellFormedBootVersion(const QString& version);

}  // namespace qlnf

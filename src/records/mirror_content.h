#pragma once
// The mirror file's content: the device's whole parameter set, one line per
// value in a fixed order, groups closed by "~" lines, written in code page
// 936 with CR LF and no byte-order mark. A value that could not be read back
// as written refuses the whole file. Reading a file takes it from disk into
// records, bounded in size; what the records set is the key table's.
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

#include "records/mirror_line.h"

namespace qlnf {

struct ParameterSnapshot;

// The key tails of the eight verification points, in the order of
// ParameterSnapshot::aqVerify, as the mirror file writes them after the
// channel number ("号AQ通道自动验证0mA电流值", ...).
const std::array<QString, 8>& mirrorVerifyKeyTails();

// Some AI channel 0..aiMaxIndex shows a voltage or current kind (sensor
// positions 1, 2, 24, 25, 26), or "A/D" on the model "WQ100": the file then
// carries the zero and full points by kind. The save checks ask the same.
bool mixedKindsPresent(const ParameterSnapshot& s);

// Every line of the file in order; a group line is {"换行符", ""}.
std::vector<ParameterRecord> mirrorFileLines(const ParameterSnapshot& s);

// True when `value`, once written, reads back unchanged: it holds no "|",
// no U+20AC, no CR or LF, and only characters of code page 936.
bool valueSurvivesMirrorLine(const QString& value);

struct MirrorFileBytes {
  QByteArray bytes;    // the whole file; empty when refused
  QString refusedKey;  // key of the first value that cannot come back
  bool refused() const { return !refusedKey.isEmpty(); }
};

MirrorFileBytes mirrorFileBytes(const ParameterSnapshot& s);

// Far above the largest mirror file (about 10 KB) and the most records a
// text may hold, far below what would hold the window while it is read.
inline constexpr qint64 kMaxMirrorFileBytes = 4 * 1024 * 1024;

// A mirror file read from disk: its records, or why it was not read.
struct MirrorFileRead {
  enum class Refusal {
    None,        // read and cut into records (`split` says where the cutting ended)
    NotAFile,    // nothing at the path, or no regular file
    TooLarge,    // above kMaxMirrorFileBytes, sized before the read or grown since
    OpenFailed,  // `error`: the system's reason
    ReadFailed,  // `error`: the system's reason
  };
  Refusal refusal = Refusal::None;
  QString error;
  SplitResult split;
};

// Sizes the file at `path`, reads it, decodes it from code page 936 and
// cuts it into records.
MirrorFileRead readMirrorFile(const QString& path);

// The file a save writes for the name the operator chose: ".txt" added
// when the name has no extension.
QString mirrorFileName(const QString& chosen);

// The operator's message for a refused save.
QString refusedValueMessage(const QString& key);

}  // namespace qlnf

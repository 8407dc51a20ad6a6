#pragma once
// The one line format of every parameter text (mirror file, order text,
// upload text, board exports): key, U+20AC (byte 0x80 in code page 936),
// value, "|", CR LF; the pseudo-key "换行符" writes the group line "~".
// Reading cuts the decoded text on characters, never on bytes: in code page
// 936 the trail byte of a Chinese character can be 0x7C ("|"), 0x7E ("~")
// or 0x80.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace qlnf {

// A text holds at most this many records ("|"); a longer one is refused
// whole, before any record is applied.
inline constexpr int kMaxParameterRecords = 32768;

// `s` without the blanks (U+0020 only) at both ends; CR, LF and tabs stay.
QStringView trimBlanks(QStringView s);

// One line as text, with the writers' stand-ins: "其它信息" for a blank key,
// "0" for a blank value ("blank": empty or only U+0020).
QString mirrorLineText(const QString& key, const QString& value);

// The value that a line of `value` carries once written ("0" for a blank one).
QString writtenValue(const QString& value);

// Appends one line onto a byte stream in code page 936.
void Atlas_Write(QByteArray& stream, const QString& name, const QString& text);

// Appends one line onto the upload text (in memory, U+20AC as separator).
void Trans_Param(QString& uploadText, const QString& key, const QString& value);

struct ParameterRecord {
  QString key;
  QString value;
  bool operator==(const ParameterRecord&) const = default;
};

enum class SplitEnd {
  Complete,        // every record taken
  EmptyKey,        // stopped at a record whose key was empty once cleaned
  TooManyRecords,  // more than kMaxParameterRecords: nothing taken
};

struct SplitResult {
  std::vector<ParameterRecord> records;  // in text order, up to where it stopped
  SplitEnd end = SplitEnd::Complete;
};

// Cuts a decoded text into records: pieces closed by "|" (the rest after the
// last "|" is dropped), each with exactly one U+20AC (others skipped), key
// and value trimmed of blanks only, then CR, LF and "~" removed from the
// key's front.
SplitResult splitParameterText(const QString& text);

using ApplyRecord = std::function<void(const QString& key, const QString& value)>;

// Splits `text` and hands each record to `apply` in order. An empty key or
// too many records ends it with an error-log line naming AnalysisParam.
void AnalysisParam(const QString& text, const ApplyRecord& apply);

}  // namespace qlnf

#include "records/mirror_line.h"

#include "common/codec.h"
#include "common/errorlog.h"
#include "common/vberror.h"

namespace qlnf {

namespace {

const QChar kBar = QLatin1Char('|');

bool isBlank(const QString& s) { return trimBlanks(s).isEmpty(); }

}  // namespace

// Only U+0020 counts as blank: CR, LF and tabs belong to the text.
QStringView trimBlanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == QLatin1Char(' ')) ++b;
  while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
  // An all-blank text gives an empty view: for "  ", b reaches e at 2.
  return s.sliced(b, e - b);
}

QString writtenValue(const QString& value) { return isBlank(value) ? QStringLiteral("0") : value; }

QString mirrorLineText(const QString& key, const QString& value) {
  const QString k = isBlank(key) ? QStringLiteral("其它信息") : key;
  // The group key is compared after trimming, so " 换行符 " also writes the group line, with no value
  // and no bar.
  if (trimBlanks(k) == QStringLiteral("换行符")) return QStringLiteral("~\r\n");
  return k + mirrorSeparator() + writtenValue(value) + kBar + QStringLiteral("\r\n");
}

void Atlas_Write(QByteArray& stream, const QString& name, const QString& text) {
  stream += toAnsi(mirrorLineText(name, text));
}

void Trans_Param(QString& uploadText, const QString& key, const QString& value) {
  uploadText += mirrorLineText(key, value);
}

SplitResult splitParameterText(const QString& text) {
  SplitResult result;
  const QStringView all(text);
  // Every bar is counted before any record is built, so an oversize text yields no records at all.
  if (all.count(kBar) > kMaxParameterRecords) {
    result.end = SplitEnd::TooManyRecords;
    return result;
  }
  const QChar sep = mirrorSeparator();
  qsizetype start = 0;
  for (qsizetype bar = all.indexOf(kBar); bar >= 0; start = bar + 1, bar = all.indexOf(kBar, start)) {
    const QStringView record = all.sliced(start, bar - start);
    const qsizetype at = record.indexOf(sep);
    // A piece with no separator, or with two, is skipped without stopping the cut, so a stray "|"
    // costs only that one piece.
    if (at < 0 || record.indexOf(sep, at + 1) >= 0) continue;
    QStringView key = trimBlanks(record.first(at));
    // The CR LF that closes the previous line, and any "~" group line, land at the front of the
    // next key. They are stripped here, so "\r\n~\r\nabc" gives the key "abc".
    while (!key.isEmpty() && (key[0] == QLatin1Char('\r') || key[0] == QLatin1Char('\n') || key[0] == QLatin1Char('~')))
      key = key.sliced(1);
    if (key.isEmpty()) {
      result.end = SplitEnd::EmptyKey;
      return result;
    }
    result.records.push_back({key.toString(), trimBlanks(record.sliced(at + 1)).toString()});
  }
  return result;
}

void AnalysisParam(const QString& text, const ApplyRecord& apply) {
  const SplitResult split = splitParameterText(text);
  // Records before an empty key are still applied; only the log line marks where the cut stopped.
  for (const ParameterRecord& r : split.records) apply(r.key, r.value);
  const QString procedure = QStringLiteral("AnalysisParam(Form1)");
  if (split.end == SplitEnd::EmptyKey)
    appendErrorLog(TrappedError::invalidCall().description(), procedure);
  else if (split.end == SplitEnd::TooManyRecords)
    appendErrorLog(TrappedError::subscript().description(), procedure);
}

}  // namespace qlnf

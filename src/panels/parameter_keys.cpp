// The key application: one record of a parameter text read through its
// key's row into a snapshot, then the fields it filled put on the window
// through their bindings (panels/key_field_bindings.h) with the change
// handling the operator's own click would run. A value that cannot be
// taken stops the record with the operator's message and a log line; what
// the record set before that stays.
#include <QDateTime>

#include "common/codec.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "panels/key_field_bindings.h"
#include "panels/panel_services.h"
#include "panels/parameter_files.h"
#include "platform/dialogs.h"
#include "records/mirror_line.h"
#include "records/parameter_key_table.h"

namespace qlnf {

namespace {

const QString kApplyProcedure = QStringLiteral("ApplyParameter(Form1)");
// Rejections of one text logged each; the rest are counted in one line.
constexpr size_t kLoggedRejections = 100;

KeyDevice keyDevice(const DeviceState& device) {
  return {device.SysInfo.SerialPortCount, device.AiMaxIndex, device.AqMaxIndex};
}

// A value longer than any box takes is not a parameter; a box or a log line
// quotes no more than this much of one.
constexpr qsizetype kMaxValueLength = 1000;
constexpr qsizetype kQuotedValueLength = 100;

QString quotedValue(const QString& value) {
  return value.size() <= kQuotedValueLength ? value : value.first(kQuotedValueLength) + QStringLiteral("…");
}

}  // namespace

ParameterFiles::RecordOutcome ParameterFiles::applyRecord(const QString& key, const QString& value,
                                                          KeySource source) {
  const KeyMatch match = matchParameterKey(key);
  if (!takesKey(match, source)) {
    // A production key from another source is still logged as ignored.
    if (match.row && match.row->commandLineOnly && source != KeySource::CommandLine)
      appendErrorLog(QStringLiteral("生产参数只取自命令行，已忽略: ") + key, kApplyProcedure);
    return RecordOutcome::Ignored;
  }
  if (value.size() > kMaxValueLength) throw TrappedError::invalidPropertyValue();
  const ParameterRead read = readParameterKey(match, value);
  // What the record read before a refusal still reaches the window.
  putOnControls(read, source);
  if (read.refusal) throw *read.refusal;
  return RecordOutcome::Applied;
}

void ParameterFiles::putOnControls(const ParameterRead& read, KeySource source) {
  putKeyFields(keyFieldPlaces(source), read);
}

bool ParameterFiles::takesKey(const KeyMatch& match, KeySource source) const {
  return keyTaken(match, keyDevice(s_.device)) && (source == KeySource::CommandLine || !match.row->commandLineOnly);
}

bool ParameterFiles::takesKey(const QString& key, KeySource source) const {
  return takesKey(matchParameterKey(key), source);
}

ParameterFiles::RecordOutcome ParameterFiles::applyOne(const QString& key, const QString& value, KeySource source) {
  RecordOutcome outcome = RecordOutcome::Rejected;
  runTrapped([&] { outcome = applyRecord(key, value, source); },
             [&](int, const QString& description) {
               const QString message =
                   QStringLiteral("传入参数有错误: ") + key + QStringLiteral(" 和 ") + quotedValue(value);
               if (!batch_.active) {
                 s_.dialogs.messageOk(applicationTitle(), message);
                 appendErrorLog(description, kApplyProcedure);
                 return;
               }
               // One box per text: a text of many bad records would
               // otherwise hold the operator at each of them. Its log lines
               // go out together at its end, the first ones only.
               if (batch_.boxShown) {
                 ++batch_.unshown;
               } else {
                 batch_.boxShown = true;
                 s_.dialogs.messageOk(applicationTitle(), message);
               }
               if (batch_.lines.size() < kLoggedRejections)
                 batch_.lines.push_back(description + QStringLiteral(" ") + message);
               else
                 ++batch_.unlogged;
             });
  return outcome;
}

bool ParameterFiles::ApplyParameter(const QString& key, const QString& value, KeySource source) {
  return applyOne(key, value, source) != RecordOutcome::Rejected;
}

void ParameterFiles::beginBatch() {
  batch_ = {};
  batch_.active = true;
}

void ParameterFiles::endBatch() {
  const Batch batch = std::move(batch_);
  batch_ = {};
  if (!batch.lines.empty()) {
    // One append for the whole text, however many records it rejected.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString lines;
    for (const QString& line : batch.lines) lines += errorLogLine(line, kApplyProcedure, stamp) + QStringLiteral("\r\n");
    if (batch.unlogged > 0)
      lines += errorLogLine(QStringLiteral("另有 %1 条参数有错误，未逐条记录").arg(batch.unlogged), kApplyProcedure,
                            stamp) +
               QStringLiteral("\r\n");
    appendBoundedLine(logFileName(LogFile::Error), toAnsi(lines));
  }
  if (batch.unshown > 0)
    s_.dialogs.messageOk(applicationTitle(),
                         QStringLiteral("另有 %1 条参数有错误，没有逐条提示，已记入错误日志。").arg(batch.unshown));
}

bool ParameterFiles::applyText(const QString& text, KeySource source) {
  bool applied = splitParameterText(text).end == SplitEnd::Complete;
  beginBatch();
  AnalysisParam(text, [&](const QString& key, const QString& value) {
    applied = ApplyParameter(key, value, source) && applied;
  });
  endBatch();
  return applied;
}

}  // namespace qlnf

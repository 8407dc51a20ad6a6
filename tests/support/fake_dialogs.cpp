/*
 * Each call adds a Shown entry to the transcript before it reads the script, so a box is recorded
 * even when it gets the default answer. Message boxes share one answer queue and file dialogs
 * share another, and each entry is used once.
 */
#include "support/fake_dialogs.h"

namespace qlnf::test {

void FakeDialogs::messageOk(const QString& title, const QString& text, MsgIcon icon) {
  transcript.push_back({QStringLiteral("ok"), title, text, icon});
  // A plain box still uses up one scripted answer, so answers line up with boxes in the order they
  // are shown, whatever their kind.
  if (!answers.empty()) answers.pop_front();
}

MsgAnswer FakeDialogs::messageOkCancel(const QString& title, const QString& text, MsgIcon icon) {
  transcript.push_back({QStringLiteral("okcancel"), title, text, icon});
  // With no script left, a question counts as accepted: Ok here, Yes below.
  if (answers.empty()) return MsgAnswer::Ok;
  MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

MsgAnswer FakeDialogs::messageYesNo(const QString& title, const QString& text, MsgIcon icon) {
  transcript.push_back({QStringLiteral("yesno"), title, text, icon});
  if (answers.empty()) return MsgAnswer::Yes;
  MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

// The filter is recorded in the text field and the folder is ignored. An empty queue gives an
// empty name.
QString FakeDialogs::openFileName(const QString& title, const QString& filter, const QString&) {
  transcript.push_back({QStringLiteral("open"), title, filter, MsgIcon::None});
  if (fileNames.empty()) return {};
  QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}

QString FakeDialogs::saveFileName(const QString& title, const QString& filter, const QString& dir) {
  // The folder is noted before the script is read, so it is kept even when no name is scripted.
  lastSaveDir = dir;
  transcript.push_back({QStringLiteral("save"), title, filter, MsgIcon::None});
  if (fileNames.empty()) return {};
  QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}

QStringList FakeDialogs::texts() const {
  QStringList out;
  for (const auto& s : transcript) out << s.text;
  return out;
}

}  // namespace qlnf::test

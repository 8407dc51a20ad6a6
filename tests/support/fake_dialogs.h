#pragma once
// The message boxes and file dialogs of the fake platform: their answers
// are scripted by the test, and every box shown is kept in a transcript.
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/dialogs.h"

namespace qlnf::test {

class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    QString kind;  // "ok", "okcancel", "yesno", "open", "save"
    QString title;
    QString text;
    MsgIcon icon;
  };
  void messageOk(const QString& title, const QString& text, MsgIcon icon) override;
  MsgAnswer messageOkCancel(const QString& title, const QString& text, MsgIcon icon) override;
  MsgAnswer messageYesNo(const QString& title, const QString& text, MsgIcon icon) override;
  QString openFileName(const QString& title, const QString& filter, const QString& dir) override;
  QString saveFileName(const QString& title, const QString& filter, const QString& dir) override;

  // Scripted answers, taken in order; when empty: Ok/Yes and an empty file name.
  std::deque<MsgAnswer> answers;
  std::deque<QString> fileNames;
  QString lastSaveDir;  // the folder or preset name the last save dialog was given
  std::vector<Shown> transcript;
  QStringList texts() const;  // the text of every box shown, in order
};

}  // namespace qlnf::test

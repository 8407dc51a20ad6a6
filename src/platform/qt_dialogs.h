#pragma once
// Message boxes and file dialogs over QMessageBox and QFileDialog. While one
// is open the event gate holds back timer ticks, serial receive events and
// datagrams (see event_gate.h).
#include "platform/dialogs.h"

namespace qlnf {

class QtDialogs : public Dialogs {
 public:
  void messageOk(const QString& title, const QString& text, MsgIcon icon = MsgIcon::None) override;
  MsgAnswer messageOkCancel(const QString& title, const QString& text, MsgIcon icon = MsgIcon::Question) override;
  MsgAnswer messageYesNo(const QString& title, const QString& text, MsgIcon icon = MsgIcon::Question) override;
  QString openFileName(const QString& title, const QString& filter, const QString& dir = {}) override;
  QString saveFileName(const QString& title, const QString& filter, const QString& dir = {}) override;
};

}  // namespace qlnf

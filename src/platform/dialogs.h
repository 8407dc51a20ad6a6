#pragma once
// Message boxes and file dialogs. A box shown inside a handler holds back
// every timer tick and device reply until that handler has ended.
#include <QString>

#include "common/operator_message.h"

class QWidget;

namespace qlnf {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void messageOk(const QString& title, const QString& text, MsgIcon icon = MsgIcon::None) = 0;
  virtual MsgAnswer messageOkCancel(const QString& title, const QString& text, MsgIcon icon = MsgIcon::Question) = 0;
  virtual MsgAnswer messageYesNo(const QString& title, const QString& text, MsgIcon icon = MsgIcon::Question) = 0;
  // File dialogs; an empty result means cancelled. filter as Qt writes it,
  // e.g. "镜像文件 (*.txt)".
  virtual QString openFileName(const QString& title, const QString& filter, const QString& dir = {}) = 0;
  virtual QString saveFileName(const QString& title, const QString& filter, const QString& dir = {}) = 0;
  // Parent widget for the boxes (the Qt adapter centres on it).
  void setParentWidget(QWidget* w) { parent_ = w; }

 protected:
  QWidget* parent_ = nullptr;
};

}  // namespace qlnf

/*
 * Shows Qt message boxes and file dialogs for the Dialogs interface. Every box and dialog runs
 * under a GateHold, so held events wait until it closes. The three message kinds share one helper
 * that builds the box, sets the button captions, default and escape, and maps the pressed button
 * back to an answer.
 */
#include "platform/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/event_gate.h"

namespace qlnf {

namespace {

// MsgIcon::None, and any value not listed, shows no icon.
QMessageBox::Icon qtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Shows a box with the given buttons (the first is the default) and returns
// the button pressed; closing the box counts as its escape button.
QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text, MsgIcon icon,
                                QMessageBox::StandardButton first, QMessageBox::StandardButton second) {
  // The box starts without buttons, so it carries only the one or two that are added.
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
  box.addButton(first);
  if (second != QMessageBox::NoButton) box.addButton(second);
  static const struct {
    QMessageBox::StandardButton button;
    const char16_t* text;
  } texts[] = {{QMessageBox::Ok, u"确定"}, {QMessageBox::Cancel, u"取消"}, {QMessageBox::Yes, u"是(&Y)"},
               {QMessageBox::No, u"否(&N)"}};
  // Only the listed buttons that this box carries are given their fixed captions.
  for (const auto& t : texts)
    if (QAbstractButton* b = box.button(t.button)) b->setText(QString::fromUtf16(t.text));
  box.setDefaultButton(first);
  // A one-button box takes Ok as its escape button, so closing it still reads as Ok.
  box.setEscapeButton(second != QMessageBox::NoButton ? second : first);
  // The hold spans exec's nested event loop and ends as ask returns, releasing queued events only
  // after the box is gone.
  GateHold hold;
  box.exec();
  return box.standardButton(box.clickedButton());
}

}  // namespace

void QtDialogs::messageOk(const QString& title, const QString& text, MsgIcon icon) {
  ask(parent_, title, text, icon, QMessageBox::Ok, QMessageBox::NoButton);
}

MsgAnswer QtDialogs::messageOkCancel(const QString& title, const QString& text, MsgIcon icon) {
  // Any result other than Ok, including closing the box, is Cancel.
  return ask(parent_, title, text, icon, QMessageBox::Ok, QMessageBox::Cancel) == QMessageBox::Ok ? MsgAnswer::Ok
                                                                                                  : MsgAnswer::Cancel;
}

MsgAnswer QtDialogs::messageYesNo(const QString& title, const QString& text, MsgIcon icon) {
  // Closing the box answers No, its escape button.
  return ask(parent_, title, text, icon, QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes ? MsgAnswer::Yes
                                                                                                : MsgAnswer::No;
}

QString QtDialogs::openFileName(const QString& title, const QString& filter, const QString& dir) {
  // The file dialog runs its own event loop, so it holds the gate as a message box does.
  GateHold hold;
  return QFileDialog::getOpenFileName(parent_, title, dir, filter);
}

QString QtDialogs::saveFileName(const QString& title, const QString& filter, const QString& dir) {
  GateHold hold;
  // The callers ask their own overwrite question (after adding the file's
  // extension); the dialog's own would ask a second time.
  return QFileDialog::getSaveFileName(parent_, title, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

}  // namespace qlnf

/*
 * Sets and reads a widget's background through its palette, a button by its face role and any
 * other widget by its window and base roles, and switches a widget's font to bold or back.
 */
#include "connection/backcolor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace qlnf {

QColor buttonFaceColor() { return QApplication::palette().color(QPalette::Button); }

void setBackColor(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  // A button paints its face from the Button role; other widgets need Window and Base, and Window
  // is painted only with autoFillBackground on.
  if (qobject_cast<QAbstractButton*>(w)) {
    p.setColor(QPalette::Button, color);
  } else {
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}

QColor backColor(const QWidget* w) {
  if (qobject_cast<const QAbstractButton*>(w)) return w->palette().color(QPalette::Button);
  return w->palette().color(QPalette::Window);
}

void setBold(QWidget* w, bool bold) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

}  // namespace qlnf

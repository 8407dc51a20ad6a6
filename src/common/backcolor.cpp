/*
 * Applies the colours and faces described in the header through the widget's palette and font. A
 * button carries its colour in the Button role; any other widget carries it in both Window and
 * Base, with background fill turned on. setBackColor and setTextIfChanged return early when
 * nothing would change.
 */
#include "common/backcolor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace qlnf {

QColor buttonFaceColor() { return QApplication::palette().color(QPalette::Button); }

namespace {

// The widget's own palette gives `role` this colour in every group.
bool holdsColor(const QWidget* w, QPalette::ColorRole role, const QColor& color) {
  const QPalette& p = w->palette();
  // All three groups must hold the colour as the widget's own brush. An inherited or partly set
  // palette counts as different, so it is written once.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    if (!p.isBrushSet(group, role) || p.color(group, role) != color) return false;
  return true;
}

}  // namespace

void setBackColor(QWidget* w, const QColor& color) {
  const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
  if (button ? holdsColor(w, QPalette::Button, color)
             : w->autoFillBackground() && holdsColor(w, QPalette::Window, color) && holdsColor(w, QPalette::Base, color))
    return;
  QPalette p = w->palette();
  if (button) {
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

void setTextIfChanged(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

void setBold(QWidget* w, bool bold) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

}  // namespace qlnf

#pragma once
// Emptying and switching whole groups of the window's controls, as the stop
// and the network device reset do.
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QWidget>
#include <initializer_list>

#include "common/backcolor.h"

namespace qlnf {

inline void clearTexts(std::initializer_list<QLineEdit*> boxes) {
  for (QLineEdit* box : boxes) box->clear();
}
inline void clearTexts(const QList<QLineEdit*>& boxes) {
  for (QLineEdit* box : boxes) box->clear();
}
// No entry chosen and an empty text; the entries stay. Clearing the choice
// runs the list's selection handler like any other change.
inline void clearChoice(QComboBox* list) { list->setCurrentIndex(-1); }

inline void enableAll(std::initializer_list<QWidget*> widgets, bool on) {
  for (QWidget* w : widgets) w->setEnabled(on);
}
template <class W>
void enableAll(const QList<W*>& widgets, bool on) {
  for (W* w : widgets) w->setEnabled(on);
}
template <class W>
void setBackColors(const QList<W*>& widgets, const QColor& color) {
  for (W* w : widgets) setBackColor(w, color);
}

}  // namespace qlnf

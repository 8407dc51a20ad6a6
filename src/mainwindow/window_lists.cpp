/*
 * Puts a list's fixed entries in place with its signals blocked, leaving nothing selected.
 */
#include "mainwindow/window_lists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace qlnf {

void fillList(QComboBox* list, const QStringList& entries) {
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(entries);
  list->setCurrentIndex(-1);
}

}  // namespace qlnf

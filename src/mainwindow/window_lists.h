#pragma once
// Filling the window's lists with their fixed entries (common/list_texts.h).
#include <QStringList>

#include "common/list_texts.h"

class QComboBox;

namespace qlnf {

// Replaces the entries of a list without selecting any and without running
// its selection handler: filling a list is not a choice.
void fillList(QComboBox* list, const QStringList& entries);

}  // namespace qlnf

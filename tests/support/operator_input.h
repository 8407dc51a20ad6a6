#pragma once
// What an operator does in a box, as a test does it: typed text counts as
// edited, unlike text the program sets.
#include <QLineEdit>

namespace qlnf::test {

inline void type(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setModified(true);
}

}  // namespace qlnf::test

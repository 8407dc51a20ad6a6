#pragma once
// Element i of one of the window's control arrays (ChnlSensor, txtIp, ...).
// An index the array does not have raises TrappedError::subscript(), which
// the calling procedure traps as its error path.
#include <QList>

namespace qlnf {

// Throws TrappedError::subscript() (defined with the byte readers).
[[noreturn]] void raiseSubscript();

template <class T>
T* controlAt(const QList<T*>& array, qsizetype i) {
  T* control = array.value(i);
  if (!control) raiseSubscript();
  return control;
}

}  // namespace qlnf

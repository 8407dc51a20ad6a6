#pragma once
// Chinese texts in the record tests are written as UTF-8 literals.
#include <QString>

namespace qlnf::test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace qlnf::test

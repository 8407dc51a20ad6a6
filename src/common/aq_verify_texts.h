#pragma once
// The AQ station's verification results, one text per AQ channel (empty:
// no result): the station fills them, the mirror file and the upload text
// carry them.
#include <QString>
#include <array>

namespace qlnf {

using AqVerifyTexts = std::array<QString, 8>;

}  // namespace qlnf

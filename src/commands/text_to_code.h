#pragma once
// Parameter texts (mirror file, command-line order, production-record texts)
// name list choices by the texts the window's lists show. TextToCode turns
// such a value text into that text's position in its list, which for the AI
// sensor types is also the device code. One fixed table serves every list;
// the caller knows which list the value belongs to.
#include <QString>
#include <cstdint>

namespace qlnf {

// Exact, case-sensitive, untrimmed comparison; 0 for a text not in the table.
uint8_t TextToCode(const QString& text);

}  // namespace qlnf

#pragma once
// The I/O tables: input and output states, the lamp board and the AQ values
// as the I/O-state reads and the operator's clicks leave them.
#include <array>
#include <cstdint>

namespace qlnf {

struct IoTables {
  std::array<uint8_t, 48> DiStates{}, DqStates{}, NetDoWriteStates{};
  std::array<uint8_t, 65> DoStates{};
  std::array<uint8_t, 49> LampStates{};
  std::array<int16_t, 16> AqValues{};        // thousandths of mA or V

  bool operator==(const IoTables&) const = default;
};

}  // namespace qlnf

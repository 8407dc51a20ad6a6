#pragma once
// The AQ tables the panel fills and the AQ writes send (channel i at index i).
#include <array>
#include <cstdint>

namespace qlnf {

struct AqTables {
  std::array<double, 16> AqSetPoints{};      // output set values, 0..20 mA or V by type
  std::array<uint8_t, 16> AqTypes{};         // AQ type block of the type write: 0 voltage, 1 current, 2 switching
  std::array<uint8_t, 16> AqDqStates{};      // a switching output: 1 on, 0 off

  bool operator==(const AqTables&) const = default;
};

}  // namespace qlnf

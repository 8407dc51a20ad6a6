#pragma once
// The AI channel tables (channel i at index i): the zero and full-scale
// points with their voltage and current copies for the mixed-type record,
// and the live values the poll fetches.
#include <array>
#include <cstdint>

namespace qlnf {

struct AiTables {
  std::array<int32_t, 16> ZeroPoints{}, FullPoints{};
  std::array<int32_t, 16> VoltageZero{}, VoltageFull{}, CurrentZero{}, CurrentFull{};
  std::array<int32_t, 16> AdCodes{};
  std::array<int16_t, 16> Temperatures{};
  std::array<float, 16> Voltages{};

  bool operator==(const AiTables&) const = default;
};

}  // namespace qlnf

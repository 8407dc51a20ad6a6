#pragma once
// The device's SM area as the SM page carries it: 128 signed 32-bit values,
// little-endian, value i being the double word SMD(256 + 2i).
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace qlnf {

constexpr int kSmValueCount = 128;
constexpr int kSmBlockLength = 4 * kSmValueCount;
using SmValues = std::array<int32_t, kSmValueCount>;

// `block` must hold kSmBlockLength bytes (raises subscript otherwise).
SmValues decodeSmArea(const QByteArray& block);
QByteArray encodeSmArea(const SmValues& values);
// The caption of value i: "SMD256" .. "SMD510".
QString smCaption(int i);

}  // namespace qlnf

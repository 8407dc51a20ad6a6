#pragma once
// The slave forwarding map: for each of 16 slave devices a start and an end
// address, unsigned 16-bit little-endian, start of slave i at 4i, end at 4i + 2.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace qlnf {

constexpr int kForwardingMapSlaves = 16;
constexpr int kForwardingMapLength = 4 * kForwardingMapSlaves;

struct ForwardingMapRange {
  uint16_t start = 0;
  uint16_t end = 0;
  bool operator==(const ForwardingMapRange&) const = default;
};
using ForwardingMap = std::array<ForwardingMapRange, kForwardingMapSlaves>;

// `block` must hold kForwardingMapLength bytes (raises subscript otherwise).
ForwardingMap decodeForwardingMap(const QByteArray& block);
QByteArray encodeForwardingMap(const ForwardingMap& map);

}  // namespace qlnf

#pragma once
// The redundancy block, 220 bytes little-endian: start value, type, role and
// fault-tolerance level; two masks of retained areas (a set bit: the area is
// NOT kept); an entry of 12 bytes per slave device from offset 16; the MAC
// addresses of the active and the backup device at 208 and 214.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace qlnf {

constexpr int kRedundancyBlockLength = 220;
constexpr int kRedundancySlaves = 16;
constexpr int kKeepAreas0 = 23;
constexpr int kKeepAreas1 = 17;

struct RedundancySlave {
  uint8_t flags = 0;  // bit 0 start, 1 serial port 1, 2 serial port 2, 3 network redundancy
  int16_t maxError = 0;
  int16_t switchTime = 0;
  int16_t address = 0;
  bool operator==(const RedundancySlave&) const = default;
};

struct RedundancyBlock {
  uint8_t started = 0;  // 0, 1, 2 (greyed)
  uint8_t type = 0;
  uint8_t role = 0;
  uint8_t level = 0;
  uint32_t keepMask0 = 0;
  uint32_t keepMask1 = 0;
  std::array<RedundancySlave, kRedundancySlaves> slaves{};
  std::array<uint8_t, 6> mac{};
  std::array<uint8_t, 6> backupMac{};
  bool operator==(const RedundancyBlock&) const = default;
};

// `block` must hold kRedundancyBlockLength bytes (raises subscript
// otherwise). Mask bits beyond the areas and flag bits 4..7 are dropped.
RedundancyBlock decodeRedundancyBlock(const QByteArray& block);
QByteArray encodeRedundancyBlock(const RedundancyBlock& value);

// A MAC box's byte: hexadecimal digits of either case, blanks skipped, up to
// the first other character; no digits give 0. Nothing for a value above 0xFF.
std::optional<uint8_t> macByteFromText(const QString& text);
// A byte as the MAC boxes show it: upper-case hexadecimal, no leading zero.
QString macByteText(uint8_t value);

// Captions of the retained-area boxes ch_keepArea0 and ch_keepArea1.
QStringList keepArea0Captions();
QStringList keepArea1Captions();

}  // namespace qlnf

#pragma once
// The words that select what a network request reads or writes, and the
// kinds of request; a reply is handled on the words its request carried.
#include <QtGlobal>
#include <cstdint>

namespace qlnf {

// Kinds of the network request and reply datagrams (byte 0, bits 0..5).
constexpr uint8_t kNetReadKind = 0x0C;
constexpr uint8_t kNetWriteKind = 0x0D;
// Where a read reply's data start.
constexpr qsizetype kNetworkDataAt = 12;

struct NetRequestWords {
  int32_t service = 0;
  int32_t item = 0;
  int32_t index = 0;
  bool operator==(const NetRequestWords&) const = default;
};

}  // namespace qlnf

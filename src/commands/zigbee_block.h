#pragma once
// The ZigBee radio's 34-byte parameter block, both ways: decoded from a
// read reply into the ZigBee variables, and built from them for a write.
#include <QByteArray>

#include "common/zigbee_parameters.h"

namespace qlnf {

constexpr qsizetype kZigbeeBlockLength = 34;
// The network write block: the parameter block, then 8 zero bytes.
constexpr qsizetype kZigbeeWriteBlockLength = 42;

// Decodes the block that starts at byte `base` of `bytes` (12 in a network
// read reply). The upper 16 bits of the device number keep their value.
// Raises subscript when the block is not all there; nothing is stored then.
void decodeZigbeeBlock(const QByteArray& bytes, qsizetype base, ZigbeeParameters& z);

// The 34-byte block; a device number outside 0..65535 raises overflow.
QByteArray zigbeeBlock(const ZigbeeParameters& z);

}  // namespace qlnf

#pragma once
// The ZigBee radio's 34-byte parameter block, both ways: decoded from a
// read reply into the ZigBee variables, and built from them for a write.
#include <QByteArray>
#include <QString>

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

// The status line after a read reply whose block is not all there.
inline const QString kZigbeeReplyUnusable = QStringLiteral("读取的zigbee参数不完整，未显示");

// The link test's result by the reply's first payload byte.
inline QString zigbeeTestText(int result) {
  switch (result) {
    case 0: return QStringLiteral("测试zigbee成功");
    case 1: return QStringLiteral("测试zigbee失败:  设备未上线");
    case 2: return QStringLiteral("测试zigbee失败:  设备不通信");
    default: return QStringLiteral("测试zigbee失败:  未知错误");
  }
}

}  // namespace qlnf

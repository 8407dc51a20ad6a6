/*
 * Reads and writes one Zigbee parameter block of kZigbeeBlockLength bytes, with the same layout
 * both ways. Its fields sit at fixed offsets: logic, net type, a 16-bit device number, a 32-bit
 * channel mask, the 8-byte MAC and extended PAN id at 8 and 16, then the enable, chain address and
 * four 16-bit times up to offset 32.
 */
#include "commands/zigbee_block.h"

#include "common/bytes.h"
#include "common/vberror.h"

namespace qlnf {

void decodeZigbeeBlock(const QByteArray& bytes, qsizetype base, ZigbeeParameters& z) {
  checkRange(bytes, base, kZigbeeBlockLength);
  z.ZigbeeLogic = u8(bytes, base);
  z.ZigbeeNetType = u8(bytes, base + 1);
  // Only the low 16 bits come from the block and the high 16 bits of the held number stay, so
  // 0x00012345 read with 0xABCD becomes 0x0001ABCD.
  z.ZigbeeDeviceNumber = static_cast<int32_t>((static_cast<uint32_t>(z.ZigbeeDeviceNumber) & 0xFFFF0000u) |
                                              u16(bytes, base + 2));
  z.ZigbeeChannelMask = i32(bytes, base + 4);
  for (int k = 0; k < 8; ++k) {
    z.ZigbeeMac[k] = u8(bytes, base + 8 + k);
    z.ZigbeeExtPanId[k] = u8(bytes, base + 16 + k);
  }
  z.ZigbeeEnable = u8(bytes, base + 24);
  z.ZigbeeChainAddress = u8(bytes, base + 25);
  z.ZigbeeReadInterval = u16(bytes, base + 26);
  z.ZigbeeWriteInterval = u16(bytes, base + 28);
  z.ZigbeeMaxWait = u16(bytes, base + 30);
  z.ZigbeeSelfCheckTime = u16(bytes, base + 32);
}

QByteArray zigbeeBlock(const ZigbeeParameters& z) {
  // The block carries only 16 bits, so a number outside 0..65535 raises overflow rather than being
  // cut short.
  if (z.ZigbeeDeviceNumber < 0 || z.ZigbeeDeviceNumber > 0xFFFF) throw TrappedError::overflow();
  QByteArray b(kZigbeeBlockLength, '\0');
  put8(b, 0, z.ZigbeeLogic);
  put8(b, 1, z.ZigbeeNetType);
  put16(b, 2, static_cast<uint16_t>(z.ZigbeeDeviceNumber));
  put32(b, 4, static_cast<uint32_t>(z.ZigbeeChannelMask));
  for (int k = 0; k < 8; ++k) {
    put8(b, 8 + k, z.ZigbeeMac[k]);
    put8(b, 16 + k, z.ZigbeeExtPanId[k]);
  }
  put8(b, 24, z.ZigbeeEnable);
  put8(b, 25, z.ZigbeeChainAddress);
  put16(b, 26, z.ZigbeeReadInterval);
  put16(b, 28, z.ZigbeeWriteInterval);
  put16(b, 30, z.ZigbeeMaxWait);
  put16(b, 32, z.ZigbeeSelfCheckTime);
  return b;
}

}  // namespace qlnf

/*
 * Converts between the device's 242-byte control block and a ControlBlock value, one field at a
 * time at fixed offsets, using the byte helpers from common/bytes.h. Decoding checks the length
 * once and then reads each field. Encoding starts from a zero-filled buffer, so any byte that no
 * field covers is sent as 0: byte 3, bytes 14-15, 36-75 and 225-227. Two places pack several
 * values into one spot. Byte 206 holds the bandwidth in bits 0-1 and full duplex in bit 2. Each of
 * bytes 216-223 holds the resource nibbles of two slaves.
 */
#include "pages/control_page_block.h"

#include "common/bytes.h"

namespace qlnf {

ControlBlock decodeControlBlock(const QByteArray& b) {
  // The whole length is checked before any field is read, so a short block fails here and not
  // partway through the reads.
  checkRange(b, 0, kControlBlockLength);
  ControlBlock v;
  v.runFlag = u8(b, 0);
  v.smDataSaved = u8(b, 1);
  v.byte2 = u8(b, 2);
  for (int k = 0; k < 10; ++k) v.checkCode[k] = u8(b, 4 + k);
  for (int k = 0; k < 8; ++k) v.outputMask[k] = u8(b, 16 + k);
  v.instructionCount = i32(b, 24);
  v.forcedRun = u8(b, 28);
  v.dqAqMask = u8(b, 29);
  v.runDelay = i16(b, 30);
  v.wpcOffset = i16(b, 32);
  v.psOffset = i16(b, 34);
  for (int k = 0; k < 10; ++k) {
    // Each retained segment takes four bytes: the address at 76+4k and the length two bytes after
    // it. Segment 9 uses bytes 112-115, which ends just before the scan times start at 116.
    v.vKeepAddress[k] = i16(b, 76 + 4 * k);
    v.vKeepLength[k] = i16(b, 78 + 4 * k);
  }
  for (int i = 0; i < kControlSlaves; ++i) v.slaveScanTime[i] = i32(b, 116 + 4 * i);
  v.forwardKeepTime = i16(b, 180);
  v.forwardRefreshTime = u8(b, 182);
  v.forwardBufferEnable = u8(b, 183);
  for (int i = 0; i < 10; ++i) v.freezeValues[i] = i16(b, 184 + 2 * i);
  v.aqCompatibility = u8(b, 204);
  v.ethernetWriteMode = u8(b, 205);
  const uint16_t link = u16(b, 206);
  // Only bits 0-2 of the word count. Example: a stored word of 0x0006 gives bandwidth 2 and
  // fullDuplex true, and any higher bits are dropped.
  v.bandwidth = static_cast<uint8_t>(link & 3);
  v.fullDuplex = (link & 4) != 0;
  v.ethernetErrorTime = i16(b, 208);
  v.netReadTimeout = i16(b, 210);
  v.netReadMinInterval = i16(b, 212);
  v.netWriteMinInterval = i16(b, 214);
  for (int k = 0; k < 8; ++k) {
    const uint8_t byte = u8(b, 216 + k);
    // The low nibble belongs to the even slave and the high nibble to the odd slave. Example: 0x5A
    // at byte 216 gives slave 0 the value 0xA and slave 1 the value 5.
    v.slaveResources[2 * k] = byte & 0x0F;
    v.slaveResources[2 * k + 1] = byte >> 4;
  }
  // Only bits 0-4 are kept, and encoding masks the value the same way.
  v.zigbeeOptions = u8(b, 224) & 0x1F;
  v.splitFrequency = i16(b, 228);
  v.redundancyMaxError = i16(b, 230);
  v.clockSyncInterval = i16(b, 232);
  v.redundancySyncInterval = i16(b, 234);
  v.redundancySendInterval = i16(b, 236);
  v.faultCheckInterval = i16(b, 238);
  v.instructionCommInterval = i16(b, 240);
  return v;
}

QByteArray encodeControlBlock(const ControlBlock& v) {
  // The buffer starts as zeros, so reserved bytes go out as 0 without being named.
  QByteArray b(kControlBlockLength, '\0');
  put8(b, 0, v.runFlag);
  put8(b, 1, v.smDataSaved);
  put8(b, 2, v.byte2);
  for (int k = 0; k < 10; ++k) put8(b, 4 + k, v.checkCode[k]);
  for (int k = 0; k < 8; ++k) put8(b, 16 + k, v.outputMask[k]);
  // The cast keeps the bit pattern of a negative count. The other signed fields are cast the same
  // way.
  put32(b, 24, static_cast<uint32_t>(v.instructionCount));
  put8(b, 28, v.forcedRun);
  put8(b, 29, v.dqAqMask);
  put16(b, 30, static_cast<uint16_t>(v.runDelay));
  put16(b, 32, static_cast<uint16_t>(v.wpcOffset));
  put16(b, 34, static_cast<uint16_t>(v.psOffset));
  for (int k = 0; k < 10; ++k) {
    put16(b, 76 + 4 * k, static_cast<uint16_t>(v.vKeepAddress[k]));
    put16(b, 78 + 4 * k, static_cast<uint16_t>(v.vKeepLength[k]));
  }
  for (int i = 0; i < kControlSlaves; ++i) put32(b, 116 + 4 * i, static_cast<uint32_t>(v.slaveScanTime[i]));
  put16(b, 180, static_cast<uint16_t>(v.forwardKeepTime));
  put8(b, 182, v.forwardRefreshTime);
  put8(b, 183, v.forwardBufferEnable);
  for (int i = 0; i < 10; ++i) put16(b, 184 + 2 * i, static_cast<uint16_t>(v.freezeValues[i]));
  put8(b, 204, v.aqCompatibility);
  put8(b, 205, v.ethernetWriteMode);
  // This is the reverse of the decode at byte 206. Bandwidth 2 with full duplex gives 6, and any
  // bandwidth bits above bit 1 are cut off.
  put16(b, 206, static_cast<uint16_t>((v.bandwidth & 3) | (v.fullDuplex ? 4 : 0)));
  put16(b, 208, static_cast<uint16_t>(v.ethernetErrorTime));
  put16(b, 210, static_cast<uint16_t>(v.netReadTimeout));
  put16(b, 212, static_cast<uint16_t>(v.netReadMinInterval));
  put16(b, 214, static_cast<uint16_t>(v.netWriteMinInterval));
  // Each value is masked to four bits first, so a slave value above 15 cannot spill into its
  // neighbour's nibble.
  for (int k = 0; k < 8; ++k)
    put8(b, 216 + k,
         static_cast<uint8_t>((v.slaveResources[2 * k] & 0x0F) | (v.slaveResources[2 * k + 1] & 0x0F) << 4));
  put8(b, 224, v.zigbeeOptions & 0x1F);
  put16(b, 228, static_cast<uint16_t>(v.splitFrequency));
  put16(b, 230, static_cast<uint16_t>(v.redundancyMaxError));
  put16(b, 232, static_cast<uint16_t>(v.clockSyncInterval));
  put16(b, 234, static_cast<uint16_t>(v.redundancySyncInterval));
  put16(b, 236, static_cast<uint16_t>(v.redundancySendInterval));
  put16(b, 238, static_cast<uint16_t>(v.faultCheckInterval));
  put16(b, 240, static_cast<uint16_t>(v.instructionCommInterval));
  return b;
}

}  // namespace qlnf

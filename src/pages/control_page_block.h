#pragma once
// The device's control block, 242 bytes little-endian: the instruction
// program's settings, output behaviour, retained V-area segments, per-slave
// scan times and command mapping, forwarding buffer, Ethernet link and
// timing, ZigBee options and redundancy timing. Reserved bytes are ignored
// on reading and written 0.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace qlnf {

constexpr int kControlBlockLength = 242;
constexpr int kControlSlaves = 16;

struct ControlBlock {
  uint8_t runFlag = 0;              // 0
  uint8_t smDataSaved = 0;          // 1
  uint8_t byte2 = 0;                // 2: neither shown nor edited
  std::array<uint8_t, 10> checkCode{};  // 4
  std::array<uint8_t, 8> outputMask{};  // 16
  int32_t instructionCount = 0;     // 24
  uint8_t forcedRun = 0;            // 28
  uint8_t dqAqMask = 0;             // 29
  int16_t runDelay = 0;             // 30
  int16_t wpcOffset = 0;            // 32
  int16_t psOffset = 0;             // 34
  std::array<int16_t, 10> vKeepAddress{};  // 76 + 4k
  std::array<int16_t, 10> vKeepLength{};   // 78 + 4k
  std::array<int32_t, kControlSlaves> slaveScanTime{};  // 116 + 4i
  int16_t forwardKeepTime = 0;      // 180
  uint8_t forwardRefreshTime = 0;   // 182
  uint8_t forwardBufferEnable = 0;  // 183
  std::array<int16_t, 10> freezeValues{};  // 184 + 2i
  uint8_t aqCompatibility = 0;      // 204
  uint8_t ethernetWriteMode = 0;    // 205
  uint8_t bandwidth = 0;            // 206 bits 0-1 (3 has no entry)
  bool fullDuplex = false;          // 206 bit 2
  int16_t ethernetErrorTime = 0;    // 208
  int16_t netReadTimeout = 0;       // 210
  int16_t netReadMinInterval = 0;   // 212
  int16_t netWriteMinInterval = 0;  // 214
  // Per slave i: bit 0 AI, 1 AQ, 2 DI, 3 DQ (nibbles of bytes 216..223).
  std::array<uint8_t, kControlSlaves> slaveResources{};
  uint8_t zigbeeOptions = 0;        // 224, bits 0-4
  int16_t splitFrequency = 0;       // 228
  int16_t redundancyMaxError = 0;   // 230
  int16_t clockSyncInterval = 0;    // 232
  int16_t redundancySyncInterval = 0;  // 234
  int16_t redundancySendInterval = 0;  // 236
  int16_t faultCheckInterval = 0;   // 238
  int16_t instructionCommInterval = 0;  // 240
  bool operator==(const ControlBlock&) const = default;
};

// `block` must hold kControlBlockLength bytes (raises subscript otherwise).
ControlBlock decodeControlBlock(const QByteArray& block);
// From 242 zero bytes; the V-area segments are written as they stand in
// `value` (the page sends zeros there).
QByteArray encodeControlBlock(const ControlBlock& value);

}  // namespace qlnf

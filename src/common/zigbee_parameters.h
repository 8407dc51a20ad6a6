#pragma once
// The ZigBee radio's parameter block as the device last sent it or the
// ZigBee page last set it.
#include <array>
#include <cstdint>

namespace qlnf {

struct ZigbeeParameters {
  uint8_t ZigbeeLogic = 0;                   // 0 coordinator, 1 router, 2 end device
  uint8_t ZigbeeNetType = 0;                 // 0 star, 1..4 chain 1..4, 5 mesh
  int32_t ZigbeeDeviceNumber = 0;            // 0..65535 on the wire
  int32_t ZigbeeChannelMask = 0;             // bit 11 + j: channel 11 + j
  std::array<uint8_t, 8> ZigbeeMac{};
  std::array<uint8_t, 8> ZigbeeExtPanId{};
  uint8_t ZigbeeEnable = 0;
  uint8_t ZigbeeChainAddress = 0;
  uint16_t ZigbeeReadInterval = 0;
  uint16_t ZigbeeWriteInterval = 0;
  uint16_t ZigbeeMaxWait = 0;
  uint16_t ZigbeeSelfCheckTime = 0;

  bool operator==(const ZigbeeParameters&) const = default;
};

}  // namespace qlnf

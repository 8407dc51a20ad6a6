#include "common/device_state.h"

#include "common/device_areas.h"

namespace qlnf {

bool DeviceConfiguration::inChannelSet(int i) const {
  if (i < 0 || i > 15) return false;
  if (i <= AiMaxIndex) return true;
  return i >= ExtraAiStart && i < ExtraAiStart + ExtraAiCount;
}

DeviceAreas::DeviceAreas(DeviceState& device)
    : deviceConfig(device),
      deviceInfo(device.SysInfo),
      deviceRecord(device),
      operatorModes(device),
      aiTables(device),
      ioTables(device),
      aqTables(device),
      zigbeeParameters(device.Zigbee) {}

}  // namespace qlnf

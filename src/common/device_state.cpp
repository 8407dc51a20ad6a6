#include "common/device_state.h"

namespace qlnf {

bool DeviceConfiguration::inChannelSet(int i) const {
  if (i < 0 || i > 15) return false;
  if (i <= AiMaxIndex) return true;
  return i >= ExtraAiStart && i < ExtraAiStart + ExtraAiCount;
}

void forgetDeviceValues(DeviceState& d, const DeviceState& fresh) {
  const OperatorModes modes = d;
  const uint16_t modelCode = d.ModelCode;
  const uint8_t restoreSelection = d.RestoreGroupMask;
  d = fresh;
  static_cast<OperatorModes&>(d) = modes;
  // A zero/full calibration in progress calibrates the channels of the
  // device before: it ends with that device, as its cancel ends it.
  d.ZfMode = fresh.ZfMode;
  d.ZfChannel = fresh.ZfChannel;
  d.ModelCode = modelCode;
  d.RestoreGroupMask = restoreSelection;
}

}  // namespace qlnf

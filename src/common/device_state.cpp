#include "common/device_state.h"

namespace qlnf {

bool DeviceConfiguration::inChannelSet(int i) const {
  if (i < 0 || i > 15) return false;
  if (i <= AiMaxIndex) return true;
  return i >= ExtraAiStart && i < ExtraAiStart + ExtraAiCount;
}

}  // namespace qlnf

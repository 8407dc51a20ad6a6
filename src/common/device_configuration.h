#pragma once
// The configuration of the device model applied to the window: channel
// counts and the model's name. The channel guards of the rows read it.
#include <QString>
#include <cstdint>

namespace qlnf {

// Set whenever a device model is applied and reset to none by a stop.
// Counts are kept as the highest index, -1 meaning none.
struct DeviceConfiguration {
  int16_t AiMaxIndex = -1;
  int16_t AqMaxIndex = -1;
  int16_t DiMaxIndex = -1;
  int16_t DqMaxIndex = -1;
  int16_t ExtraAiStart = 0;
  int16_t ExtraAiCount = 0;
  int16_t ModelId = 0;
  QString ModelName;
  QString ModelMacByteText;

  // True when AI channel i takes part in channel loops: i not above
  // AiMaxIndex, or inside the extra AI range.
  bool inChannelSet(int i) const;

  bool operator==(const DeviceConfiguration&) const = default;
};

}  // namespace qlnf

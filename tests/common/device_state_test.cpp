#include <gtest/gtest.h>

#include "common/device_record.h"

using namespace qlnf;

TEST(DeviceConfiguration, ChannelSetIsTheMainRangeAndTheExtraRange) {
  struct Case {
    int aiMax, extraStart, extraCount;
    const char* members;  // one character per channel -1..16: '1' in the set
  };
  const Case cases[] = {
      {-1, 0, 0, "000000000000000000"},
      {5, 8, 3, "011111100111000000"},
      {11, 13, 3, "011111111111101110"},
      {15, 0, 0, "011111111111111110"},
      {3, 0, 0, "011110000000000000"},
  };
  for (const Case& c : cases) {
    DeviceConfiguration config;
    config.AiMaxIndex = static_cast<int16_t>(c.aiMax);
    config.ExtraAiStart = static_cast<int16_t>(c.extraStart);
    config.ExtraAiCount = static_cast<int16_t>(c.extraCount);
    for (int i = -1; i <= 16; ++i) {
      SCOPED_TRACE(testing::Message() << "AiMax " << c.aiMax << " channel " << i);
      EXPECT_EQ(config.inChannelSet(i), c.members[i + 1] == '1');
    }
  }
}

/*
 * Tests whether an AI channel belongs to the shared device configuration.
 */
#include "common/shared.h"

namespace qlnf {

bool inChannelSet(int i) {
  // Channels outside 0..15 never count.
  if (i < 0 || i > 15) return false;
  if (i <= shared.AiMaxIndex) return true;
  return i >= shared.ExtraAiStart && i < shared.ExtraAiStart + shared.ExtraAiCount;
}

}  // namespace qlnf

#pragma once
// The redundancy page "冗余信息" (Form_Rongyu): the 220-byte redundancy
// block, read with command 73 and written with 74 over either transport.
#include "common/window_context.h"
#include "common/window_registry.h"

namespace qlnf {

WindowEntry makeRedundancyPage(WindowContext& context);

}  // namespace qlnf

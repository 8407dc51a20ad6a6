#pragma once
// The SM-area page "SM区信息" (Form_SM): 128 values SMD256 .. SMD510, read
// with command 68 and written with 69 over either transport.
#include "common/window_context.h"
#include "common/window_registry.h"

namespace qlnf {

WindowEntry makeSmAreaPage(WindowContext& context);

}  // namespace qlnf

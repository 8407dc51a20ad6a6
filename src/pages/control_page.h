#pragma once
// The control-parameter page "控制信息" (Form_Ctrl): the 242-byte control
// block, read with command 66 and written with 67 over either transport.
// The check code, the output mask and block byte 2 of the last read are
// kept for the whole program and written back as read.
#include "common/window_context.h"
#include "common/window_registry.h"

namespace qlnf {

WindowEntry makeControlPage(WindowContext& context);

}  // namespace qlnf

#pragma once
// The forwarding page "转发配置" (Form_Resend): up to 20 forwarding entries,
// read with command 70 and written with 71 over either transport; its
// "从设备转发映射表" opens the slave forwarding map page, which this entry
// keeps and closes with its own window on the main window's unload.
#include "common/window_context.h"
#include "common/window_registry.h"

namespace qlnf {

WindowEntry makeForwardingPage(WindowContext& context);

}  // namespace qlnf

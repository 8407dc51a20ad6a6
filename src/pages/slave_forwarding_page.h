#pragma once
// The slave forwarding map page "从设备转发映射表" (Form_Resend_Slave),
// opened from the forwarding page: read with command 77, written with 78.
#include <memory>

#include "common/window_context.h"

namespace qlnf {

class SlaveForwardingPage;

// The page, attached to the link for as long as the returned object lives.
std::shared_ptr<SlaveForwardingPage> makeSlaveForwardingPage(WindowContext& context);
// Its read button (one push of 77; false when the stack refused it), its
// window shown modeless, its window closed as the main window's unload
// closes it.
bool readSlaveForwardingMap(SlaveForwardingPage& page);
void showSlaveForwardingPage(SlaveForwardingPage& page);
void unloadSlaveForwardingPage(SlaveForwardingPage& page);

}  // namespace qlnf

#pragma once
// Builds the AQ station for the window registry: show opens it with its
// hand-off of the device, unload closes it and gives the device back.
#include "common/window_registry.h"

namespace qlnf {

struct WindowContext;

WindowEntry makeAqStation(WindowContext& context);

}  // namespace qlnf

#pragma once
// The system-information display and what goes with it: the channel rows it
// visits, and the window fields that a decoded system-information record
// carries besides SysInfo (boot version, port counters, flash lamps and the
// two messages).
#include <vector>

#include "commands/sysinfo_record.h"
#include "common/channel_enable.h"

namespace qlnf {

class Form1;

// The AI channels whose row the display fills, in order: on a model whose
// highest AI index is 5 channels 0..5 and 8..15, on one whose highest index
// is 11 channels 0..11 and 13..15, else all sixteen.
std::vector<int> displayedChannels(int aiMaxIndex);


// Puts the extras of a decode into the window in the order the decoder
// reaches them (boot version and the no-program message first, the flash
// lamps and the parameter-error message last); a field the decode did not
// reach is left alone.
// Message boxes go through the window's dialogs. What the extras change of
// the device's state (IoProtection, the mixed zero/full read) the reply
// handler has done.
void applySysInfoExtras(Form1& form, const SysInfoExtras& extras);

}  // namespace qlnf

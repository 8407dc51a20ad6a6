#pragma once
// The link's own tests' door into its state: what a test of the sequencer,
// the receivers, the senders or the stack sets up or checks there (the
// stack's slots, the selectors, the sequence numbers, the counters) that
// no window, row or other test may reach. Every other test and fixture goes
// through the faces (support/link_faces.h), the fakes and the displays. A
// test that reaches into the state includes link/link_state.h itself.
#include "link/device_link.h"

namespace qlnf {

struct LinkState;

struct LinkTestAccess {
  static LinkState& state(DeviceLink& link) { return link.state_; }
};

}  // namespace qlnf

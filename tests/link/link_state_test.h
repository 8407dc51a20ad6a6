#pragma once
// The link fixture with the door into the link's state open, for the link's
// own tests: the sequencer's, the receivers' and the senders' set-up and
// checks reach the stack's slots, the frame buffer and the counters.
#include <QByteArray>
#include <cstdint>

#include "link/link_fixture.h"
#include "link/link_state.h"
#include "link/link_test_access.h"

namespace qlnf::test {

class LinkStateTest : public LinkTest {
 public:
  LinkState& linkState() { return LinkTestAccess::state(*link); }
  // A request left in FrameBuffer as a builder leaves it: lengths set, the
  // buffer exactly `frameLength` zero bytes with the code at offset 2.
  void frameRequest(uint8_t code, int16_t frameLength, int16_t replyLength) {
    LinkState& s = linkState();
    s.FrameLength = frameLength;
    s.ReplyLength = replyLength;
    s.FrameBuffer = QByteArray(frameLength, '\0');
    s.FrameBuffer[2] = static_cast<char>(code);
  }
};

}  // namespace qlnf::test

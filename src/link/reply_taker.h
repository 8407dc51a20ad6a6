#pragma once
// What takes the device over from the main window while it is attached to
// the device link (the AQ calibration station): every serial reply that
// passed the receiver's checks and every datagram of the selected device,
// before the link's own handlers could see them. The link then ends no wait
// of its own and its sequencer holds; the taker completes its own tasks and
// sends its requests through the link's station senders.
#include <QByteArray>

namespace qlnf {

class ReplyTaker {
 public:
  virtual ~ReplyTaker() = default;
  // The whole frame, counted, CRC- and frame-checked, the status line
  // cleared; also in FrameBuffer.
  virtual void takeSerialReply(const QByteArray& frame) = 0;
  // The whole datagram, counted; also in NetReceiveBuffer. Only while the
  // device has AQ channels: other datagrams the link handles itself.
  virtual void takeDatagram(const QByteArray& datagram) = 0;
};

}  // namespace qlnf

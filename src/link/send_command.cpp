// The serial sender: completes the request that a builder left in
// FrameBuffer (header, CRC, trailer: sealSerialFrame), writes it, and arms
// the receive side so that one receive event brings the whole reply.
#include "common/bytes.h"
#include "common/shared.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "connection/form1.h"
#include "link/serial_frame.h"

namespace qlnf {

void Form1::SendCommand() {
  PendingReplyCode = -1;
  trapErrors(QStringLiteral("SendCommand(Form1)"), [&] {
    QByteArray& f = shared.FrameBuffer;
    // The builder sized the buffer to the frame; a buffer of another size
    // would go out with bytes that belong to no frame, or cut short.
    if (f.size() != shared.FrameLength) throw TrappedError::subscript();
    sealSerialFrame(f);
    const uint8_t code = u8(f, 2);
    // Writes that make the device work longer get the longer watchdog.
    if (code == 4 || code == 10 || code == 11) timMscon->setInterval(5000);
    // Whatever is still waiting belongs to an earlier request; it goes before
    // the new request leaves, so a fast reply is never thrown away.
    Comm1->clearInput();
    if (!Comm1->write(f)) throw TrappedError(Comm1->errorNumber(), Comm1->errorText());
    timMscon->setEnabled(true);
    Comm1->setReceiveThreshold(shared.ReplyLength);
    PendingReplyCode = code;
  });
}

}  // namespace qlnf

// The serial sender: completes the request that a builder returned
// (header, CRC, trailer: sealSerialFrame), writes it, and arms the receive
// side so that one receive event brings the whole reply; and the port's
// (re)opening with the chosen settings.
#include "common/bytes.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/link_helpers.h"
#include "link/serial_frame.h"

namespace qlnf {

void DeviceLink::send(const SerialRequest& request) {
  state_.FrameLength = request.frameLength();
  state_.ReplyLength = request.replyLength;
  state_.FrameBuffer = QByteArray(state_.FrameLength, '\0');
  put8(state_.FrameBuffer, 2, request.code);
  putBytes(state_.FrameBuffer, 3, request.payload);
  SendCommand();
}

void DeviceLink::SendCommand() {
  state_.PendingReplyCode = -1;
  trapErrors(QStringLiteral("SendCommand(Form1)"), [&] {
    QByteArray& f = state_.FrameBuffer;
    // The builder sized the buffer to the frame; a buffer of another size
    // would go out with bytes that belong to no frame, or cut short.
    if (f.size() != state_.FrameLength) throw TrappedError::subscript();
    sealSerialFrame(f);
    const uint8_t code = u8(f, 2);
    // Writes that make the device work longer get the longer watchdog.
    if (code == 4 || code == 10 || code == 11) timMscon->setInterval(5000);
    // Whatever is still waiting belongs to an earlier request; it goes before
    // the new request leaves, so a fast reply is never thrown away.
    Comm1->clearInput();
    if (!Comm1->write(f)) {
      const int number = Comm1->errorNumber();
      throw TrappedError(number, GetCommErrorText(static_cast<int16_t>(number), Comm1->errorText()));
    }
    timMscon->setEnabled(true);
    Comm1->setReceiveThreshold(state_.ReplyLength);
    state_.PendingReplyCode = code;
  });
}

void DeviceLink::OpenComPort(const QString& settings) {
  if (Comm1->isOpen()) Comm1->close();
  int16_t number = 0;
  const QString chosen = host_.chosenPort();
  if (chosen.isEmpty()) {
    number = static_cast<int16_t>(state_.ComPortIndex + 1);
  } else {
    number = toInt16(strictNumber(chosen.trimmed().mid(3)));
    state_.ComPortIndex = static_cast<int16_t>(number - 1);
  }
  Comm1->setPortNumber(number);
  if (!Comm1->setSettings(settings)) throw TrappedError(380, QStringLiteral("无效属性值"));
  if (!Comm1->isOpen() && !Comm1->open()) throw TrappedError(Comm1->errorNumber(), Comm1->errorText());
}

}  // namespace qlnf

// The serial sender: completes the request that a builder returned
// (header, CRC, trailer: sealSerialFrame), writes it, and arms the receive
// side so that one receive event brings the whole reply; and the port's
// (re)opening with the chosen settings.
#include "common/bytes.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_helpers.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "link/serial_frame.h"
#include "platform/serial_port.h"
#include "platform/timer.h"

namespace qlnf {

namespace {

void loadFrame(LinkState& s, const SerialRequest& request) {
  s.FrameLength = request.frameLength();
  s.ReplyLength = request.replyLength;
  s.FrameBuffer = QByteArray(s.FrameLength, '\0');
  put8(s.FrameBuffer, 2, request.code);
  putBytes(s.FrameBuffer, 3, request.payload);
}

// Seals the frame in FrameBuffer and writes it; `watchdog`, when given, is
// the receive watchdog of the main window's requests. Returns the code sent.
uint8_t writeFrame(LinkState& s, SerialPort& port, Timer* watchdog) {
  QByteArray& f = s.FrameBuffer;
  // The builder sized the buffer to the frame; a buffer of another size
  // would go out with bytes that belong to no frame, or cut short.
  if (f.size() != s.FrameLength) throw TrappedError::subscript();
  sealSerialFrame(f);
  const uint8_t code = u8(f, 2);
  // Writes that make the device work longer get the longer watchdog.
  if (watchdog && (code == 4 || code == 10 || code == 11)) watchdog->setInterval(5000);
  // Whatever is still waiting belongs to an earlier request; it goes before
  // the new request leaves, so a fast reply is never thrown away.
  port.clearInput();
  if (!port.write(f)) {
    const int number = port.errorNumber();
    throw TrappedError(number, GetCommErrorText(static_cast<int16_t>(number), port.errorText()));
  }
  if (watchdog) watchdog->setEnabled(true);
  port.setReceiveThreshold(s.ReplyLength);
  return code;
}

}  // namespace

void DeviceLink::send(const SerialRequest& request) {
  loadFrame(state_, request);
  SendCommand();
}

void DeviceLink::SendCommand() {
  state_.PendingReplyCode = -1;
  trapErrors(QStringLiteral("SendCommand(Form1)"), [&] {
    const uint8_t code = writeFrame(state_, *Comm1, timMscon.get());
    state_.PendingReplyCode = code;
    state_.UnansweredCodes.set(code);
    state_.SerialRequests[code] = {state_.RunningCommand, std::nullopt};
    // From here on a reply with this code answers the request just sent.
    state_.SupersededCodes[code] = Supersession::None;
  });
  state_.OperationName.clear();
}

bool DeviceLink::sendStationFrame(const SerialRequest& request) {
  // The reply goes to the station: no wait of the link's own ends by it.
  state_.PendingReplyCode = -1;
  const bool sent = trapErrors(QStringLiteral("SendCommand(Form_AQ)"), [&] {
    loadFrame(state_, request);
    writeFrame(state_, *Comm1, nullptr);
  });
  state_.OperationName.clear();
  return sent;
}

void DeviceLink::OpenComPort(const QString& settings) {
  if (Comm1->isOpen()) Comm1->close();
  int16_t number = 0;
  const QString chosen = host_.status.chosenPort();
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

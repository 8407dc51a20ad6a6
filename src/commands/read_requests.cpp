#include "commands/read_requests.h"

#include "common/bytes.h"
#include "common/trap.h"

namespace qlnf {

std::optional<SerialRequest> ReadData(LinkState& link, uint8_t measurementKind) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("ReadData(Form1)"), [&] {
    if (link.ReadDataToggle == 0) {
      link.ReadDataToggle = 1;
      switch (measurementKind) {
        case 0: request = serialRead(9, 39); break;
        case 1: request = serialRead(8, 71); break;
        case 2: request = serialRead(12, 71); break;
        default: break;
      }
    } else {
      link.ReadDataToggle = 0;
      request = serialRead(13, 69);
    }
  });
  return request;
}

std::optional<SerialRequest> ReadDIDO(LinkState& link, const DeviceConfiguration& config) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("ReadDIDO(Form1)"), [&] {
    if (config.AiMaxIndex >= 0) {
      const int16_t top = link.CommandStackTop;
      if (top < 0 || top >= kCommandStackSlots) throw TrappedError::subscript();
      link.CommandStack[top] = kMeasurementPoll;
    }
    request = serialRead(13, 69);
  });
  return request;
}

SerialRequest ReadSlaveInfo(LinkState& link) {
  QByteArray payload(2, '\0');
  put8(payload, 0, static_cast<uint8_t>(link.RequestIndex & 0xFF));
  ++link.RequestIndex;
  put8(payload, 1, 1);
  return {32, payload, 19};
}

SerialRequest WriteCheckLight(const LinkState& link) {
  return {44, QByteArray(1, static_cast<char>(link.RequestIndex & 0xFF)), 8};
}

}  // namespace qlnf

/*
 * Builds serial requests from link state: ReadData alternates a measurement read with the I/O
 * read, ReadDIDO rewrites its stack slot into the measurement poll, and ReadSlaveInfo steps
 * through rows by advancing RequestIndex.
 */
#include "commands/read_requests.h"

#include "common/bytes.h"
#include "common/device_record.h"
#include "common/trap.h"
#include "link/operation_context.h"

namespace qlnf {

std::optional<SerialRequest> ReadData(OperationContext& link, uint8_t measurementKind) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("ReadData(Form1)"), [&] {
    int16_t& toggle = link.readDataToggle();
    // The toggle flips on every call, even for an unknown kind: kind 1 sends codes 8, 13, 8, 13 in
    // turn.
    if (toggle == 0) {
      toggle = 1;
      switch (measurementKind) {
        case 0: request = serialRead(9, 39); break;
        case 1: request = serialRead(8, 71); break;
        case 2: request = serialRead(12, 71); break;
        default: break;
      }
    } else {
      toggle = 0;
      request = serialRead(13, 69);
    }
  });
  return request;
}

std::optional<SerialRequest> ReadDIDO(OperationContext& link, const DeviceConfiguration& config) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("ReadDIDO(Form1)"), [&] {
    if (config.AiMaxIndex >= 0) {
      // The next run of this slot goes through ReadData instead, which starts the alternation.
      link.setCommandAt(link.commandStackTop(), kMeasurementPoll);
    }
    request = serialRead(13, 69);
  });
  return request;
}

SerialRequest ReadSlaveInfo(OperationContext& link) {
  QByteArray payload(2, '\0');
  const int32_t row = link.requestIndex();
  // Only the low byte is sent, so row 300 goes out as 44. The index is raised after it is read, so
  // the next call asks for the following row.
  put8(payload, 0, static_cast<uint8_t>(row & 0xFF));
  link.setRequestIndex(row + 1);
  put8(payload, 1, 1);
  return {32, payload, 19};
}

SerialRequest WriteCheckLight(const OperationContext& link) {
  return {44, QByteArray(1, static_cast<char>(link.requestIndex() & 0xFF)), 8};
}

}  // namespace qlnf

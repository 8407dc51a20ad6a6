#pragma once
// Firmware download: the script that queues it, and the start, size and
// block requests. The block index moves on only when the device
// acknowledges a block (the serial receiver), so a step repeated after a
// time-out sends the same block again.
#include <QByteArray>
#include <cstdint>
#include <optional>

#include "link/device_operation.h"

namespace qlnf {

class LinkControl;
class LinkProgress;
struct ProductionState;
struct TransportChoice;

// Queues a download of the image over the transport chosen in place of the
// stack: start on top, then the size, one block step per block, the poll at
// the bottom; `progress` counts the steps, and the count of the steps'
// time-outs starts again. An image that does not fit the stack is refused
// ("SetUpdateCmd(Form1)").
void SetUpdateCmd(LinkControl& link, LinkProgress& progress, ProductionState& production,
                  const TransportChoice& transport);

inline SerialRequest StartUpdata() { return serialRead(45, 7); }
SerialRequest SendUpdataSize(int16_t blockCount);
// Block ImageBlockIndex of the image; nothing (logged as
// "SendUpdataBlock(Form1)") for an index outside the image.
std::optional<SerialRequest> SendUpdataBlock(const ProductionState& production);

// Network payloads of the same three steps.
inline QByteArray StartUpdataPayload() { return QByteArray(1, '\0'); }
QByteArray SendUpdataSizePayload(int16_t blockCount);
std::optional<QByteArray> SendUpdataBlockPayload(const ProductionState& production);

}  // namespace qlnf

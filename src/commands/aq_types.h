#pragma once
// AQ channel types, AQ-as-DQ states and AQ engineering calibration, on both
// transports, and SetAQDQChange: the AQ panel laid out for the channel
// types, with the reads that refresh it queued.
//
// Pure functions take values and return values; the OperationContext functions
// glue them to the link as in aq_outputs.h.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

#include "commands/aq_panel.h"

namespace qlnf {

class OperationContext;
enum class Transport;  // link/device_operation.h

// ---------------------------------------------------------------- blocks
// The type block: byte i = types(i), 16 bytes, both transports.
QByteArray aqTypeBlock(const std::array<uint8_t, 16>& types);
// The two state bytes: bit i of byte 0 = states(i), of byte 1 =
// states(8 + i). A byte's running sum past 255 (an entry other than 0 or
// 1) raises overflow.
QByteArray aqDqStateBits(const std::array<uint8_t, 16>& states);
// `values` calibration values (16 serial, 8 network), 16-bit each.
QByteArray aqCalibrationBlock(const std::array<int16_t, 16>& calibration, int values);

// ---------------------------------------------------------------- decodes
// The type read (from its p0): types of channels 0..aqMax at bytes 0..7, a
// type above 2 shown as voltage; with `withCalibration` (serial) the
// calibration values at 16 + 2i as decimal text. A reply too short for
// what it visits raises subscript before anything is decoded.
AqTypeReply decodeAqTypes(const QByteArray& data, int aqMax, bool withCalibration);
// The state read: bit i of `bits` turns channel i (0..aqMax) on only while
// its button is enabled; every visited channel's state is written back
// into `states` and its colour returned.
AqDqColours decodeAqDqStates(uint8_t bits, const std::array<bool, 8>& enabled, int aqMax,
                             std::array<uint8_t, 16>& states);
// Colours after a state write: channel i (0..aqMax) green for 1, grey for
// 0; any other value leaves the button's colour.
AqDqColours aqDqColoursOf(const std::array<uint8_t, 16>& states, int aqMax);
// The panel laid out for the types of channels 0..aqMax (list positions,
// -1 none chosen): a switching channel's button usable and no unit, a
// voltage channel "V" and its voltage boxes, any other "mA" and its
// current boxes.
AqDqLayout aqDqLayoutOf(const std::array<int, 8>& types, int aqMax);

// ---------------------------------------------------------------- on the link
// Type write (serial 38, network 10003/20, index 0): AqTypes.
std::optional<QByteArray> WriteAQType(OperationContext& link);
// State write (serial 41, network 10003/21): AqDqStates.
std::optional<QByteArray> WriteAQDQState(OperationContext& link);
// Calibration write: serial 16 values (code 10), network 8 (10003/10).
std::optional<QByteArray> SetAQPrjval(OperationContext& link);
std::optional<QByteArray> StorAQPrj(OperationContext& link);

// The type read's reply (serial frame or datagram): the type lists, on the
// serial transport the calibration boxes, then SetAQDQChange. A reply too
// short for the channels is logged ("DistributeAQType(Form1)") and changes
// nothing.
void DistributeAQType(OperationContext& link, const QByteArray& reply, Transport transport);
// The state read's reply into AqDqStates and the buttons' colours; short:
// logged ("DistributeAQDQState(Form1)"), nothing changed.
void DistributeAQDQState(OperationContext& link, const QByteArray& reply, Transport transport);
// The type write acknowledged: a set SuppressAqDqChange is cleared and the
// panel left as it is; otherwise SetAQDQChange. No trap: an error reaches
// the receiver's.
void AqTypesWritten(OperationContext& link);
// The state write acknowledged: the buttons coloured from AqDqStates.
void AqDqStatesWritten(OperationContext& link);

// Lays the AQ panel out for the types its lists show now and queues the
// state read ("刷新DQ") and, when some channel is not a switching output,
// the zero/full read with RequestIndex 0 ("读零满"), pushed last so that it
// runs first. Commands by the chosen transport (serial 42 and 35, network
// 30 and 15). No trap of its own: an error reaches the caller's. The
// panels call it as the replies do.
void SetAQDQChange(OperationContext& link);

// What the panel's read buttons queue, by the chosen transport (nothing
// with neither chosen); a full stack is logged under the button's handler.
// "刷新DQ": the state read (serial 42, network 30).
void queueAqDqStateRead(OperationContext& link);
// "读零满": RequestIndex 0, the zero/full read (serial 35, network 15).
void queueAqZeroFullRead(OperationContext& link);

}  // namespace qlnf

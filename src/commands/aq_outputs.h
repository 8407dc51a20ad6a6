#pragma once
// AQ output values and zero/full scale, on both transports: the output
// block, the zero/full block with the mode of each step of a two-pass write,
// and the decode of the device's zero/full table.
//
// The pure functions take values and return values (or raise the error
// their procedure traps); the OperationContext functions below them glue them to
// the link: they read the device state and the window's AQ panel, trap and
// log under their procedure's name, and show what the window must show.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

#include "commands/aq_panel.h"

namespace qlnf {

class OperationContext;
enum class Transport;  // link/device_operation.h

// Command numbers of the zero/full write: serial and network.
constexpr int16_t kAqZeroFullWrite = 34;
constexpr int16_t kAqZeroFullWriteNet = 18;

// The data of a reply: serial from frame byte 3, network from datagram
// byte 12. A reply shorter than that raises subscript.
QByteArray aqReplyData(const QByteArray& reply, Transport transport);

// ---------------------------------------------------------------- output values
// `slots` 16-bit slots (16 serial, 8 network): slot i of channels
// 0..aqMax holds set point i × 1000, rounded half to even, which also
// becomes aqValues(i); the other slots are 0. A value outside the 16-bit
// range raises overflow.
QByteArray aqOutputBlock(const std::array<double, 16>& setPoints, int aqMax, int slots,
                         std::array<int16_t, 16>& aqValues);

// ---------------------------------------------------------------- zero/full write
// The arguments of a two-pass write as a download queues it: the zero
// step (pushed last, so it runs first), then the full-scale step.
constexpr int32_t kAqPairZero = 8;
constexpr int32_t kAqPairFullScale = 9;

// The block of the zero/full step that runs now, with the panel's boxes as
// they are; nothing (nullopt) when the step belongs to a refused pair.
// RequestIndex is left as the index the network request carries. The mode
// byte: 0 output zero, 1 output full scale, 2 write zero, 3 write full scale.
//
// Two-pass writes (the pending flag, or RequestIndex 8) write zero first:
// their first step clears the flag and fixes the pair's full-scale step
// (the one that runs with RequestIndex 9) as the full-scale write with the
// full-scale boxes as they are then (index 3 on the flag's road, 0 on the
// index-8 road). That step then sends that block whatever ran in between
// (a read that refills the boxes, a lost reply, another click's step); the
// replies change nothing of it. A pair whose zero or full-scale boxes do
// not all convert writes nothing: its first step raises, its second sends
// nothing. Loading or emptying the stack drops the fixed step and the
// flag. A RequestIndex outside 0..255 raises overflow.
std::optional<QByteArray> nextAqZeroFullBlock(OperationContext& link, int16_t& AqZeroFullWritePending,
                                              const AqPanelValues& panel, int aqMax, uint8_t deviceTypeCode);

// The 65-byte block of a step: the mode, then for channel j (0..aqMax) the
// value × 1000 of its voltage box (plus 10 V on device type 0x71) or its
// current box by its type, from the zero boxes (j) or, for mode 3, the
// full-scale boxes (j + 8); 0 for a switching or untyped channel; 0xFF 0xFF
// in the slots of channels above aqMax. A box that is empty or not a
// number raises typeMismatch; a value outside the 16-bit range overflow.
QByteArray aqZeroFullBlock(uint8_t mode, const AqPanelValues& panel, int aqMax, uint8_t deviceTypeCode);

// ---------------------------------------------------------------- zero/full read
// The zero/full table (from its p0): four tables of 16-bit thousandths,
// voltage zero at 2i, voltage full at 32 + 2i, current zero at 64 + 2i,
// current full at 96 + 2i. Voltage channels fill txt_AQV(i) and
// txt_AQV(i + 8) (less 10 V on device type 0x71), current channels
// txt_AQM; other channels keep their boxes. A table too short for any
// value of the channels it visits raises subscript before anything is
// decoded.
AqZeroFullTexts decodeAqZeroFull(const QByteArray& table, const std::array<int, 8>& types, int aqMax,
                                 uint8_t deviceTypeCode);

// ---------------------------------------------------------------- on the link
// Serial output write (code 16): 32 bytes, channels from AqSetPoints.
std::optional<QByteArray> WriteAO(OperationContext& link);
// Network output write (10003/16): 16 bytes.
std::optional<QByteArray> StoreAO(OperationContext& link);
// The zero/full block of the step running now (serial 34 or network 18);
// on the network the request's index is RequestIndex as this leaves it.
// Nothing when a box or the mode does not convert (logged "WriteOutAQ(Form1)"),
// nor for the full-scale step of a pair so refused.
std::optional<QByteArray> WriteOutAQ(OperationContext& link);
// The zero/full read's reply (serial frame or datagram) into the panel; a
// reply too short for the channels it visits is logged
// ("DistributeAQZeroFull(Form1)") and changes nothing.
void DistributeAQZeroFull(OperationContext& link, const QByteArray& reply, Transport transport);

}  // namespace qlnf

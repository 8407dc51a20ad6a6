#pragma once
// The AI-channel operations on the device link: the window values their
// requests take, and the network forms of their requests and replies. The
// serial rows are registered in ai_operations.cpp and poll_operations.cpp;
// the network rows come with the network command set, which calls the
// functions below.
//
// Network builders return the write block, or nothing when nothing may be
// sent: a device without AI channels, a box the operator is told about (its
// message shown, the window told to focus it), or an error logged under the
// builder's name. Network decoders take the read reply's datagram; the AI
// ones do nothing without AI channels, and a datagram too short for what a
// decoder reads is logged under its name and changes nothing. The status
// texts (pointWriteReplyText and internalWriteReplyText name the channels a
// block left out), the completions and the AI guard of the texts are the
// dispatch rows' part.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace qlnf {

class OperationContext;

// Serial: the read of the current and voltage inputs' zero and full points
// that a system-information or engineering-calibration reply queues when the
// device has such inputs.
constexpr int16_t kReadAiMixedZeroFull = 89;
// Network: the read of the internal AI calibration.
constexpr int16_t kReadInternalCalibrationNet = 181;

// ---- network write blocks (service 10003)
std::optional<QByteArray> StoreSensortype(OperationContext& link);           // item 5, 16 bytes
std::optional<QByteArray> StoreZeroPoint(OperationContext& link);            // item 6, 44 bytes, channels 0..10
std::optional<QByteArray> StoreFullPoint(OperationContext& link);            // item 7, 44 bytes, channels 0..10
std::optional<QByteArray> StorPrj(OperationContext& link);                   // item 8, 22 bytes
std::optional<QByteArray> StoreSelfGain(OperationContext& link);             // item 11, 1 byte: SelfCalMode
std::optional<QByteArray> WriteAIAlarmBlock(OperationContext& link);         // item 26, 64 bytes
std::optional<QByteArray> StoreInternalCalibration(OperationContext& link);  // item 27, 16 bytes, channels 0..7

// ---- network read replies (service 10003)
void DistributeZero(OperationContext& link, const QByteArray& datagram);                 // item 2
void DistributeFull(OperationContext& link, const QByteArray& datagram);                 // item 3
void DistriPrj(OperationContext& link, const QByteArray& datagram);                      // item 4
void DistributeADMeas(OperationContext& link, const QByteArray& datagram);               // item 8
void DistributeTemMeas(OperationContext& link, const QByteArray& datagram);              // item 9
void DistributeVoltMeas(OperationContext& link, const QByteArray& datagram);             // item 12
void DistributeDIDO(OperationContext& link, const QByteArray& datagram);                 // item 13
void DistributeAIAlarm(OperationContext& link, const QByteArray& datagram);              // item 20
void DistributeInternalCalibration(OperationContext& link, const QByteArray& datagram);  // item 21

}  // namespace qlnf

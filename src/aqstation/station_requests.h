#pragma once
// The AQ station's requests and replies as values: the device requests of
// both transports, the zero/full block, the decoders of the device's and the
// meters' replies (each checks the length first), the reply acceptance and
// the range check of the result grid. Nothing here touches a window.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/aq_station_state.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"

namespace qlnf::aq {

// Task codes of the station's stack.
enum Task : int16_t {
  kTaskOutputs = 2,
  kTaskReadTypes = 3,
  kTaskWriteTypes = 4,
  kTaskReadZeroFull = 5,
  kTaskReadMeter = 10,
  kTaskDq = 11,
  kTaskAqToDq = 12,
  kTaskZeroFullNet = 18,
  kTaskZeroFullSerial = 34,
};

// What a task in the stack belongs to (AqTaskTag): a set-up's fixture
// byte, a calibration or verification run, or the pair of writes of
// "写零满".
enum TaskTag : uint8_t { kTagNone = 0, kTagFixture = 1, kTagCalibration = 2, kTagVerification = 3, kTagZeroFull = 4 };

constexpr uint8_t kReadKindByte = kNetReadKind;    // a read request, and its reply
constexpr uint8_t kWriteKindByte = kNetWriteKind;  // a write request, and its reply
constexpr int32_t kDeviceService = 10003;
constexpr int32_t kMeterService = 110;
constexpr uint16_t kMeterPort = 11000;

// Item of each network device operation.
enum Item : int32_t {
  kItemDq = 14,
  kItemZeroFullTable = 15,
  kItemOutputs = 16,
  kItemTypes = 17,
  kItemZeroFull = 18,
  kItemWriteTypes = 20,
  kItemAqToDq = 21,
};

// Lengths of the replies the station decodes: a serial reply is exactly
// as long, a datagram at least (the device sends more than the station
// reads).
constexpr qsizetype kSerialTypesReply = 55;
constexpr qsizetype kSerialZeroFullReply = 134;
constexpr qsizetype kNetTypesReply = 20;
constexpr qsizetype kNetZeroFullReply = 124;
constexpr qsizetype kMeterReply = 28;

// ---- output point and the requests that drive the outputs
// The point the station's state asks for: the automatic step, the manual
// point, or 0 with neither option.
int outputPoint(const AqStationState& s);
// Serial output values (code 16): 10 x point x 1000 for channels 0..maxIndex.
// Nothing for a point outside 0..2.
std::optional<SerialRequest> outputValuesFrame(int point, int maxIndex);
// Network block (16 bytes) of the same values; nothing for a point outside
// 0..2 (then nothing is sent).
std::optional<QByteArray> outputValuesBlock(int point, int maxIndex);
// 0xFF for the high point (automatic step 1, manual point 1), else 0x00.
uint8_t dqByteFor(const AqStationState& s);
SerialRequest dqFrame(uint8_t byte);       // code 14, reply 13
SerialRequest aqToDqFrame(uint8_t byte);   // code 41, reply 9
// Channel types: bytes 0..maxIndex from `types`; TrappedError (subscript)
// when `types` has fewer entries than channels.
SerialRequest typesFrame(const std::vector<uint8_t>& types, int maxIndex);  // code 38, 16 bytes
QByteArray typesBlock(const std::vector<uint8_t>& types, int maxIndex);     // 8 bytes
SerialRequest typesReadFrame();      // code 39, reply 55
SerialRequest zeroFullReadFrame();   // code 35, reply 134

// ---- the zero/full block
// Takes the mode byte for the next block from the mode word (8 -> mode 2,
// word 9; 9 -> mode 3, word 0), a running manual adjustment (point 1 ->
// 0, 2 -> 1) and a running calibration (state 1..4 -> mode 0..3, the state
// advanced). Changes the word and the calibration state as it goes.
uint8_t takeZeroFullMode(AqStationState& s);
// 65 bytes: the mode, slot j = text j x 1000 (half to even) for j =
// 0..maxIndex, 0xFF elsewhere. An empty slot text leaves 0xFFFF when
// `emptyAllowed`; otherwise an empty, non-numeric or out-of-range text
// raises TrappedError.
QByteArray zeroFullBlock(uint8_t mode, const AqVerifyTexts& slots, int maxIndex, bool emptyAllowed);
// The reason a zero/full value box cannot be written: empty, not a number
// or outside -32.768..32.767; empty when it can.
QString zeroFullTextFault(const QString& text);

// ---- decoders
struct ZeroFullTable {
  std::array<int16_t, 8> voltageZero{}, voltageFull{}, currentZero{}, currentFull{};
};
// The table of a serial reply (whole frame, exactly 134 bytes) or of a
// network reply (whole datagram, at least 124 bytes); nothing otherwise.
std::optional<ZeroFullTable> decodeZeroFull(const QByteArray& reply, bool serial);
// The eight type bytes: serial frame of 55 bytes, datagram of 20 or more.
std::optional<std::array<uint8_t, 8>> decodeTypes(const QByteArray& reply, bool serial);
// The meter's eight counts: a datagram of 28 bytes or more.
std::optional<std::array<int16_t, 8>> decodeMeterCounts(const QByteArray& datagram);
// A count of 0.002 mA or V as the reading text with three decimals.
QString countText(int16_t count);
// A stored thousandth as the same text (5000 -> 5.000).
QString thousandthsText(int16_t value);

// ---- reply acceptance
struct PendingNet {
  uint8_t kind = 0;      // 0x0C read, 0x0D write; 0: nothing awaited
  uint16_t sequence = 0;
};
enum class Acceptance { Dropped, Success, Failure };
// A datagram answers the pending request when it has its kind and number
// (a failure too); anything shorter than 8 bytes, another kind or another
// number is dropped.
Acceptance acceptReply(const QByteArray& datagram, const PendingNet& pending);

// ---- the range check
enum class Row {
  AQZ_M, AQF_M, AQ_M_20, AQ_M_10, AQ_M_0,
  AQZ_V, AQF_V, AQ_V_20, AQ_V_10, AQ_V_5,
  AQ_F_0, AQ_T_0,
};
constexpr int kRowCount = 12;
// The rows in the order the check goes through them per channel.
const std::array<Row, kRowCount>& checkOrder();
// True within the row's range (both ends in), false outside; nothing for
// a text that is not a number.
std::optional<bool> inRange(Row row, const QString& text, bool dedicatedDq);
// The result row of a verification or manual check of `kind` at `point`;
// nothing when the kind has no row there.
std::optional<Row> resultRow(int kind, int point);

}  // namespace qlnf::aq

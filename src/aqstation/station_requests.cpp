// The station's device requests and the zero/full block.
#include "aqstation/station_requests.h"

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/vberror.h"

namespace qlnf::aq {

namespace {

// Point 0, 1 and 2 give 0, 10000 and 20000, all within int16.
int16_t pointValue(int point) { return static_cast<int16_t>(10 * point * 1000); }

bool validPoint(int point) { return point >= 0 && point <= 2; }

}  // namespace

// The automatic option takes precedence over the manual one, so with both set the automatic step
// is the point that is output.
int outputPoint(const AqStationState& s) {
  if (s.AqAutoOption != 0) return s.AqVerifyStep;
  if (s.AqManualOption != 0) return s.AqManualPoint;
  return 0;
}

std::optional<SerialRequest> outputValuesFrame(int point, int maxIndex) {
  if (!validPoint(point)) return std::nullopt;
  // The 32 bytes hold 16 two-byte channels; channels past maxIndex stay 0, and a negative maxIndex
  // sends all zeros.
  QByteArray payload(32, '\0');
  for (int i = 0; i <= maxIndex && i < 16; ++i) put16(payload, 2 * i, static_cast<uint16_t>(pointValue(point)));
  return SerialRequest{16, payload, 39};
}

std::optional<QByteArray> outputValuesBlock(int point, int maxIndex) {
  if (!validPoint(point)) return std::nullopt;
  // Same layout as the serial payload but only 8 channels wide, so a maxIndex of 8 or more still
  // fills only 16 bytes.
  QByteArray block(16, '\0');
  for (int i = 0; i <= maxIndex && i < 8; ++i) put16(block, 2 * i, static_cast<uint16_t>(pointValue(point)));
  return block;
}

uint8_t dqByteFor(const AqStationState& s) {
  // Only an option of exactly -1 counts here; any other non-zero value leaves the byte at 0x00.
  const bool high = (s.AqAutoOption == -1 && s.AqVerifyStep == 1) || (s.AqManualOption == -1 && s.AqManualPoint == 1);
  return high ? 0xFF : 0x00;
}

SerialRequest dqFrame(uint8_t byte) {
  QByteArray payload(6, '\0');
  put8(payload, 0, byte);
  return {14, payload, 13};
}

SerialRequest aqToDqFrame(uint8_t byte) {
  QByteArray payload(2, '\0');
  put8(payload, 0, byte);
  return {41, payload, 9};
}

SerialRequest typesFrame(const std::vector<uint8_t>& types, int maxIndex) {
  QByteArray payload(16, '\0');
  for (int i = 0; i <= maxIndex && i < 16; ++i) {
    // The check runs per channel, so with maxIndex 3 and two types the first two bytes are written
    // before the throw.
    if (i >= static_cast<int>(types.size())) throw TrappedError::subscript();
    put8(payload, i, types[static_cast<size_t>(i)]);
  }
  return {38, payload, 23};
}

QByteArray typesBlock(const std::vector<uint8_t>& types, int maxIndex) {
  QByteArray block(8, '\0');
  for (int i = 0; i <= maxIndex && i < 8; ++i) {
    if (i >= static_cast<int>(types.size())) throw TrappedError::subscript();
    put8(block, i, types[static_cast<size_t>(i)]);
  }
  return block;
}

SerialRequest typesReadFrame() { return serialRead(39, 55); }
SerialRequest zeroFullReadFrame() { return serialRead(35, 134); }

uint8_t takeZeroFullMode(AqStationState& s) {
  // The range check comes before any change, so an out-of-range word leaves the state untouched.
  if (s.AqModeWord < 0 || s.AqModeWord > 255) throw TrappedError::overflow();
  uint8_t mode = static_cast<uint8_t>(s.AqModeWord);
  if (s.AqModeWord == 8) {
    mode = 2;
    s.AqModeWord = 9;
  } else if (s.AqModeWord == 9) {
    mode = 3;
    s.AqModeWord = 0;
  }
  // Later rules override earlier ones: a running calibration beats a manual adjustment, which
  // beats the word's mode, though the word still advances.
  if (s.AqManualAdjusting != 0) {
    if (s.AqAdjustPoint == 1) mode = 0;
    if (s.AqAdjustPoint == 2) mode = 1;
  }
  if (s.AqAutoCalibrating != 0) {
    switch (s.AqCalibrationState) {
      case 1: mode = 0; s.AqCalibrationState = 2; break;
      case 2: mode = 1; s.AqCalibrationState = 3; break;
      case 3: mode = 2; s.AqCalibrationState = 4; break;
      case 4: mode = 3; s.AqCalibrationState = 0; break;
      default: break;
    }
  }
  return mode;
}

QString zeroFullTextFault(const QString& text) {
  if (text.trimmed().isEmpty()) return QStringLiteral("为空");
  if (!isNumeric(text)) return QStringLiteral("不是数字");
  // Rounding comes before the range test, so "32.7675" gives 32767.5, which rounds to 32768 and is
  // rejected.
  const double v = roundHalfEven(strictNumber(text) * 1000.0);
  if (v < -32768.0 || v > 32767.0) return QStringLiteral("超出范围");
  return {};
}

QByteArray zeroFullBlock(uint8_t mode, const AqVerifyTexts& slots, int maxIndex, bool emptyAllowed) {
  // Byte 0 is the mode and bytes 1..16 the eight slots; bytes 17..64 and unused slots stay 0xFF.
  QByteArray block(65, '\xFF');
  put8(block, 0, mode);
  for (int j = 0; j <= maxIndex && j < 8; ++j) {
    const QString& text = slots[static_cast<size_t>(j)];
    if (emptyAllowed && text.trimmed().isEmpty()) continue;  // 0xFFFF: no value for this point
    put16(block, 1 + 2 * j, static_cast<uint16_t>(toInt16(strictNumber(text) * 1000.0)));
  }
  return block;
}

}  // namespace qlnf::aq

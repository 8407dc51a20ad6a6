#pragma once
// The device-model table: a device reports its kind in one byte of its
// system information (the device-type byte); the table turns it into the
// model name, the channel counts, the second AI range, the serial-number
// model id, the serial-port count and the model's byte of the automatic MAC
// address. Pure data and functions: the window applies the result.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace qlnf {

struct DeviceRecord;

struct ModelTableRow {
  uint8_t typeByte;
  const char* name;       // UTF-8
  const char* macByte;    // two hexadecimal digits, or "0"
  int16_t ai, aq, di, dq;
  int16_t extraAiStart, extraAiCount;
  int16_t modelId;        // leads the device serial number
  int16_t serialPorts;
};

// Name of the row that every byte outside the table selects.
QString unrecognisedModelName();  // "不识别"

// The 61 known models, one row per device-type byte.
std::span<const ModelTableRow> modelTable();

// The row of the byte, or the unrecognised row (no channels, no ports,
// model id 0, MAC byte "0") for a byte that no row has, 0 included.
ModelTableRow findModelRow(uint8_t typeByte);

// The device configuration a model application leaves behind.
struct ModelConfiguration {
  int16_t aiMaxIndex = -1, aqMaxIndex = -1, diMaxIndex = -1, dqMaxIndex = -1;
  int16_t extraAiStart = 0, extraAiCount = 0;
  int16_t modelId = 0;
  int16_t serialPortCount = 0;
  QString modelName;
  QString macByteText;
  bool unrecognised() const { return modelName == unrecognisedModelName(); }
};

// First step of applying a model: clamp the counts (negative -> 0; AI <= 16,
// AQ <= 8, DI and DQ <= 48), drop the DQ when DI + DQ exceeds the 65 I/O test
// buttons, and apply the PD-tag rule: a PD tag beginning "WQ121", "WQ122" or
// "WQ123" means 12 AI channels, "WQ131" or "WQ132" 8 (exact, case-sensitive).
ModelConfiguration deviceConfiguration(const QString& modelName, int ai, int aq, int di, int dq, int extraAiStart,
                                        int extraAiCount, int modelId, int serialPorts, const QString& macByteText,
                                        const QString& pdTag);

// Writes the configuration into the device's state. The unrecognised model
// also resets the device-type byte to 0, so every later test of it sees "none".
void storeDeviceConfiguration(const ModelConfiguration& config, DeviceRecord& state);

// The I/O test buttons of a model: output buttons first (enabled, the
// operator switches them), inputs behind them (disabled, display only).
// Captions and gaps follow the device family of the type byte. Buttons not
// listed stay hidden; indexes outside the 65 buttons are never produced.
struct IoButton {
  int index;
  QString caption;
  bool output;
};
std::vector<IoButton> ioButtonLayout(uint8_t typeByte, int diMaxIndex, int dqMaxIndex);

constexpr int kIoButtonCount = 65;

}  // namespace qlnf

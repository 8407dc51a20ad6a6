/*
 * Looks up a device model by its type byte in a fixed table, turns a row's counts into a clamped
 * configuration, copies that configuration into a device record and lays out the I/O test buttons.
 * The result of deviceConfiguration is what storeDeviceConfiguration writes, and ioButtonLayout
 * works from the max indexes that configuration holds. A byte outside the table yields a row named
 * by kUnrecognisedName, and ModelConfiguration::unrecognised() later spots that model by comparing
 * names.
 */
#include "common/model_table.h"

#include <algorithm>
#include <array>

#include "common/device_record.h"

namespace qlnf {

namespace {

// type byte, name, MAC byte, AI, AQ, DI, DQ, extra AI start, extra AI count,
// model id, serial ports
constexpr std::array<ModelTableRow, 61> kModelTable{{
    {23, "WBN8000", "E3", 6, 2, 8, 9, 8, 1, 105, 2},
    {26, "RMV2000", "F3", 0, 0, 24, 16, 0, 0, 127, 2},
    {32, "HOL8A00", "F7", 6, 2, 10, 23, 8, 3, 193, 2},
    {37, "HOL5ADQ", "E1", 8, 8, 3, 2, 8, 1, 153, 2},
    {38, "HOL5AAQ", "E1", 8, 8, 3, 2, 8, 1, 154, 2},
    {39, "HOL3A00", "E2", 0, 0, 24, 20, 0, 0, 155, 2},
    {40, "HOL3A10", "F0", 0, 0, 40, 0, 8, 0, 151, 2},
    {41, "NYT1A00", "E0", 0, 0, 24, 20, 8, 0, 152, 2},
    {43, "RMV6300", "D2", 0, 0, 24, 16, 0, 0, 132, 2},
    {44, "HOL4A00", "E4", 8, 2, 0, 18, 8, 3, 156, 2},
    {45, "HOL2A00", "E5", 4, 2, 16, 13, 8, 2, 157, 2},
    {46, "NYT1000", "E6", 0, 0, 24, 16, 0, 0, 158, 2},
    {47, "RMV6800", "D3", 0, 0, 16, 16, 0, 0, 133, 2},
    {48, "KTZ100", "0", 0, 0, 14, 7, 0, 0, 145, 2},
    {49, "KTZ200", "0", 0, 0, 16, 12, 0, 0, 146, 3},
    {50, "RMV6600", "D4", 0, 0, 24, 16, 0, 0, 134, 2},
    {51, "NYT300", "E7", 0, 0, 7, 4, 0, 0, 159, 3},
    {52, "NYT1600", "E8", 0, 0, 24, 16, 0, 0, 160, 2},
    {53, "NYT1800", "E9", 6, 2, 8, 8, 8, 3, 161, 3},
    {54, "XKP1000", "EA", 6, 2, 32, 16, 8, 1, 162, 2},
    {55, "NYT1200", "EB", 0, 0, 24, 16, 0, 0, 163, 3},
    {56, "RMV6680", "D5", 0, 0, 24, 16, 0, 0, 135, 2},
    {57, "RMV6900", "D6", 0, 0, 36, 24, 0, 0, 136, 2},
    {61, "NYT1100", "EC", 0, 0, 23, 16, 0, 0, 164, 2},
    {62, "KTZ110", "0", 0, 0, 12, 8, 0, 0, 180, 2},
    {63, "NYT310", "0", 0, 0, 5, 4, 0, 0, 165, 3},
    {64, "NYT1610", "EE", 0, 0, 24, 16, 0, 0, 166, 2},
    {66, "NYT1110", "D0", 0, 0, 16, 16, 0, 0, 167, 2},
    {67, "NYT1120", "D1", 0, 0, 24, 12, 0, 0, 168, 2},
    {68, "TPL2040", "0", 0, 0, 15, 28, 0, 0, 78, 1},
    {69, "NYT1130", "D2", 0, 0, 24, 16, 0, 0, 169, 2},
    {72, "NYT1601", "D3", 0, 0, 24, 16, 0, 0, 137, 2},
    {73, "NYT1603", "D4", 0, 0, 24, 16, 0, 0, 138, 2},
    {74, "NYT1133", "D5", 0, 0, 24, 16, 0, 0, 139, 2},
    {75, "NYT1613", "D6", 0, 0, 24, 16, 0, 0, 124, 2},
    {76, "NYT1630", "D7", 0, 0, 24, 16, 0, 0, 75, 2},
    {77, "KTZ300", "0", 0, 0, 15, 10, 0, 0, 74, 3},
    {78, "NYT1620", "D8", 0, 0, 36, 24, 0, 0, 72, 2},
    {79, "NYT1132", "D9", 0, 0, 23, 16, 0, 0, 73, 2},
    {80, "NYT1700", "DA", 0, 0, 28, 20, 0, 0, 71, 2},
    {82, "KTZ310", "0", 0, 0, 15, 10, 0, 0, 70, 3},
    {84, "KTZ210", "0", 0, 0, 16, 16, 0, 0, 69, 2},
    {85, "BVF100", "D7", 0, 0, 5, 4, 0, 0, 68, 3},
    {86, "BVF200", "D6", 0, 0, 5, 4, 0, 0, 67, 3},
    {87, "KTZ211", "0", 0, 0, 16, 16, 0, 0, 66, 2},
    {100, "WUX100", "0", 0, 0, 20, 0, 0, 0, 140, 1},
    {101, "WUX150", "0", 0, 0, 0, 24, 0, 0, 141, 1},
    {102, "WUX170", "0", 0, 0, 0, 16, 0, 0, 142, 1},
    {103, "WQ120", "0", 12, 0, 0, 0, 13, 3, 143, 1},
    {104, "WQ100", "0", 6, 0, 0, 0, 8, 3, 144, 1},
    {105, "WQ150", "0", 0, 8, 0, 0, 0, 0, 147, 1},
    {106, "WQ160", "0", 0, 8, 0, 0, 0, 0, 148, 1},
    {107, "WQ130", "0", 8, 0, 0, 0, 0, 0, 149, 1},
    {108, "WUX160", "0", 0, 0, 0, 20, 0, 0, 170, 1},
    {109, "WQ110", "0", 8, 0, 0, 0, 8, 3, 171, 1},
    {110, "WQ155", "0", 0, 8, 0, 0, 0, 0, 172, 1},
    {111, "WQ165", "0", 0, 8, 0, 0, 0, 0, 173, 1},
    {112, "WQ170", "0", 4, 4, 0, 0, 4, 2, 174, 1},
    {113, "WQ167", "0", 0, 8, 0, 0, 0, 0, 175, 1},
    {114, "WQ200", "0", 6, 0, 0, 0, 8, 4, 176, 1},
    {115, "WQ210", "0", 8, 0, 0, 0, 8, 4, 177, 1},
}};

// The same text names the fallback row and is returned by unrecognisedModelName, so the name
// comparison in unrecognised() matches it.
constexpr char kUnrecognisedName[] = "不识别";

}  // namespace

QString unrecognisedModelName() { return QString::fromUtf8(kUnrecognisedName); }

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const ModelTableRow> modelTable() { return kModelTable; }

ModelTableRow findModelRow(uint8_t typeByte) {
  // Linear search over the 61 rows. Each type byte appears in exactly one row, so the first match
  // is the only one.
  for (const ModelTableRow& row : kModelTable)
    if (row.typeByte == typeByte) return row;
  // Every count in this row is 0, so applying it leaves every max index at -1 and ioButtonLayout
  // lists no buttons.
  return {0, kUnrecognisedName, "0", 0, 0, 0, 0, 0, 0, 0, 0};
}

ModelConfiguration deviceConfiguration(const QString& modelName, int ai, int aq, int di, int dq, int extraAiStart,
                                        int extraAiCount, int modelId, int serialPorts, const QString& macByteText,
                                        const QString& pdTag) {
  // Clamping happens before the panel check, so an oversized DI counts as 48. For example, DI 48
  // with DQ 20 sums to 68, which is over 65, so DQ drops to 0.
  ai = std::clamp(ai, 0, 16);
  aq = std::clamp(aq, 0, 8);
  di = std::clamp(di, 0, 48);
  dq = std::clamp(dq, 0, 48);
  // The test panel has 65 I/O buttons; a model that would need more loses
  // its outputs rather than overflowing the panel.
  if (di + dq > kIoButtonCount) dq = 0;

  ModelConfiguration c;
  // A count of n becomes max index n-1, so a count of 0 stores -1, meaning that kind of channel is
  // absent.
  c.aiMaxIndex = static_cast<int16_t>(ai - 1);
  c.aqMaxIndex = static_cast<int16_t>(aq - 1);
  c.diMaxIndex = static_cast<int16_t>(di - 1);
  c.dqMaxIndex = static_cast<int16_t>(dq - 1);

  // Some analog-input models share a type byte and differ only in their PD tag.
  const QString tagHead = pdTag.left(5);
  // This runs after clamping and ignores the row's AI count. A tag starting "WQ122" gives
  // aiMaxIndex 11 even when the row had 6 channels.
  if (tagHead == QLatin1String("WQ121") || tagHead == QLatin1String("WQ122") || tagHead == QLatin1String("WQ123"))
    c.aiMaxIndex = 11;
  if (tagHead == QLatin1String("WQ131") || tagHead == QLatin1String("WQ132")) c.aiMaxIndex = 7;

  // The extra AI range, the model id and the port count pass through without clamping.
  c.extraAiStart = static_cast<int16_t>(extraAiStart);
  c.extraAiCount = static_cast<int16_t>(extraAiCount);
  c.modelId = static_cast<int16_t>(modelId);
  c.serialPortCount = static_cast<int16_t>(serialPorts);
  c.modelName = modelName;
  c.macByteText = macByteText;
  return c;
}

void storeDeviceConfiguration(const ModelConfiguration& c, DeviceRecord& s) {
  s.AiMaxIndex = c.aiMaxIndex;
  s.AqMaxIndex = c.aqMaxIndex;
  s.DiMaxIndex = c.diMaxIndex;
  s.DqMaxIndex = c.dqMaxIndex;
  s.ExtraAiStart = c.extraAiStart;
  s.ExtraAiCount = c.extraAiCount;
  s.ModelId = c.modelId;
  s.ModelName = c.modelName;
  s.ModelMacByteText = c.macByteText;
  // A recognised model leaves DeviceTypeCode unchanged; only the unrecognised one overwrites it.
  if (c.unrecognised()) s.SysInfo.DeviceTypeCode = 0;
  // The port count is written for every model, so the unrecognised row sets it to 0.
  s.SysInfo.SerialPortCount = c.serialPortCount;
}

std::vector<IoButton> ioButtonLayout(uint8_t typeByte, int diMaxIndex, int dqMaxIndex) {
  std::vector<IoButton> out;
  // Output n always takes button n, so an output's button index equals its channel index.
  auto output = [&](int n, const char* prefix, int number) {
    out.push_back({n, QLatin1String(prefix) + QString::number(number), true});
  };
  // Input i sits behind the last output button.
  auto input = [&](int i, const char* prefix, int number) {
    // For example, with dqMaxIndex 15, input 0 lands on button 16 and input 7 on button 23.
    out.push_back({dqMaxIndex + 1 + i, QLatin1String(prefix) + QString::number(number), false});
  };

  // A max index of -1 skips that whole group, including the fixed leading ranges below.
  const bool outputs = dqMaxIndex >= 0;
  const bool inputs = diMaxIndex >= 0;
  switch (typeByte) {
    case 43:
    // For type 43 with 16 DQ and 24 DI: Q0..Q11 go on buttons 0..11, HQ0..HQ3 on 12..15, I0..I15
    // on 16..31 and HI0..HI7 on 32..39.
    case 50:  // outputs Q0..Q11 then HQ, inputs I0..I15 then HI
      if (outputs) {
        for (int n = 0; n <= 11; ++n) output(n, "Q", n);
        for (int n = 12; n <= dqMaxIndex; ++n) output(n, "HQ", n - 12);
      }
      if (inputs) {
        for (int i = 0; i <= 15; ++i) input(i, "I", i);
        for (int i = 16; i <= diMaxIndex; ++i) input(i, "HI", i - 16);
      }
      break;
    case 64:
    case 69:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:  // input 15 is not wired out
      if (outputs)
        for (int n = 0; n <= dqMaxIndex; ++n) output(n, "Q", n);
      if (inputs) {
        // Skipping input 15 leaves button dqMaxIndex+16 unlisted, so it stays hidden. Inputs 16
        // and up keep their own numbers in their captions.
        for (int i = 0; i <= 14; ++i) input(i, "I", i);
        for (int i = 16; i <= diMaxIndex; ++i) input(i, "I", i);
      }
      break;
    case 47:
      if (outputs) {
        for (int n = 0; n <= 7; ++n) output(n, "Q", n);
        for (int n = 8; n <= dqMaxIndex; ++n) output(n, "HQ", n - 8);
      }
      if (inputs) {
        for (int i = 0; i <= 7; ++i) input(i, "I", i);
        for (int i = 8; i <= diMaxIndex; ++i) input(i, "HI", i - 8);
      }
      break;
    // For type 78 with DQ 24 and DI 36: I0..I30 go on buttons 24..54, button 55 stays hidden, and
    // HI0..HI3 go on 56..59.
    case 78:  // input 31 is not wired out
      if (outputs)
        for (int n = 0; n <= dqMaxIndex; ++n) output(n, "Q", n);
      if (inputs) {
        for (int i = 0; i <= 30; ++i) input(i, "I", i);
        for (int i = 32; i <= diMaxIndex; ++i) input(i, "HI", i - 32);
      }
      break;
    // For type 68 with DQ 28 and DI 15: Q0..Q11 go on buttons 0..11, buttons 12..15 stay hidden,
    // and LD0..LD11 go on 16..27.
    case 68:  // outputs 12..15 unused, then the LED outputs; special inputs
      if (outputs) {
        for (int n = 0; n <= 11; ++n) output(n, "Q", n);
        for (int n = 16; n <= dqMaxIndex; ++n) output(n, "LD", n - 16);
      }
      // Continuing the type 68 example: I0..I11 go on buttons 28..39, CP12 on 40, PU13 on 41, and
      // the last input, NE14, on 42.
      if (inputs) {
        for (int i = 0; i <= 11; ++i) input(i, "I", i);
        input(12, "CP", 12);
        input(13, "PU", 13);
        input(diMaxIndex, "NE", diMaxIndex);
      }
      break;
    default:
      if (outputs)
        for (int n = 0; n <= dqMaxIndex; ++n) output(n, "Q", n);
      if (inputs)
        for (int i = 0; i <= diMaxIndex; ++i) input(i, "I", i);
      break;
  }
  // A family's fixed bounds can exceed counts that did not come from the
  // table; never name a button the panel does not have.
  std::erase_if(out, [](const IoButton& b) { return b.index < 0 || b.index >= kIoButtonCount; });
  // erase_if keeps the order of the buttons that remain, so outputs still come before inputs.
  return out;
}

}  // namespace qlnf

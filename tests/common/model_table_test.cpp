// The device-model table: from the device-type byte (and the PD tag) to the
// device configuration.
#include <gtest/gtest.h>

#include <QStringList>
#include <set>

#include "common/device_state.h"
#include "common/model_table.h"

namespace qlnf {
namespace {

// Lists the indices 0 to 15 the device counts as its channels, ascending and comma-separated, or
// an empty string when there are none. For WBN8000 the range 0..5 and the one-channel second range
// at 8 give "0,1,2,3,4,5,8".
QString channelSet(const DeviceState& device) {
  QStringList in;
  for (int i = 0; i < 16; ++i)
    if (device.inChannelSet(i)) in << QString::number(i);
  return in.join(QLatin1Char(','));
}

// The configuration a device should hold once stored. mac is the text of the MAC byte, typeAfter
// is the type code left in SysInfo, and channels takes channelSet's form.
struct Expect {
  const char* name;
  int ai, aq, di, dq, extraStart, extraCount, modelId, ports;
  const char* mac;
  int typeAfter;
  const char* channels;
};

// EXPECT_EQ goes on after a mismatch, so one case reports every field that differs.
void check(const DeviceState& device, const Expect& e) {
  EXPECT_EQ(device.ModelName, QString::fromUtf8(e.name));
  EXPECT_EQ(device.AiMaxIndex, e.ai);
  EXPECT_EQ(device.AqMaxIndex, e.aq);
  EXPECT_EQ(device.DiMaxIndex, e.di);
  EXPECT_EQ(device.DqMaxIndex, e.dq);
  EXPECT_EQ(device.ExtraAiStart, e.extraStart);
  EXPECT_EQ(device.ExtraAiCount, e.extraCount);
  EXPECT_EQ(device.ModelId, e.modelId);
  EXPECT_EQ(device.SysInfo.SerialPortCount, e.ports);
  EXPECT_EQ(device.ModelMacByteText, QString::fromLatin1(e.mac));
  EXPECT_EQ(device.SysInfo.DeviceTypeCode, e.typeAfter);
  EXPECT_EQ(channelSet(device), QString::fromLatin1(e.channels));
}

// Each case follows a device's path: its type byte picks a row, the row and the PD tag make a
// configuration, and storing it fills the device. Bytes with no row (0, 65, 88, 255) give the
// unrecognised row, with every maximum at -1. "WQ122-0815" raises the AI maximum to 11 and
// "WQ131A" to 7, while lower case "wq122-0815" and the shorter "WQ12" keep 5.
TEST(ModelTable, TypeByteAndPdTagGiveTheDeviceConfiguration) {
  struct Case {
    int typeByte;
    const char* pdTag;
    Expect expect;
  };
  const Case cases[] = {
      {23, "", {"WBN8000", 5, 1, 7, 8, 8, 1, 105, 2, "E3", 23, "0,1,2,3,4,5,8"}},
      {0, "", {"不识别", -1, -1, -1, -1, 0, 0, 0, 0, "0", 0, ""}},
      {65, "", {"不识别", -1, -1, -1, -1, 0, 0, 0, 0, "0", 0, ""}},
      {88, "", {"不识别", -1, -1, -1, -1, 0, 0, 0, 0, "0", 0, ""}},
      {255, "", {"不识别", -1, -1, -1, -1, 0, 0, 0, 0, "0", 0, ""}},
      // A gap: channels 0..11 and the second range 13..15, channel 12 outside.
      {103, "", {"WQ120", 11, -1, -1, -1, 13, 3, 143, 1, "0", 103, "0,1,2,3,4,5,6,7,8,9,10,11,13,14,15"}},
      // The PD tag of a 12-channel variant; the second range stays.
      {104, "WQ122-0815", {"WQ100", 11, -1, -1, -1, 8, 3, 144, 1, "0", 104, "0,1,2,3,4,5,6,7,8,9,10,11"}},
      {104, "WQ131A", {"WQ100", 7, -1, -1, -1, 8, 3, 144, 1, "0", 104, "0,1,2,3,4,5,6,7,8,9,10"}},
      {104, "wq122-0815", {"WQ100", 5, -1, -1, -1, 8, 3, 144, 1, "0", 104, "0,1,2,3,4,5,8,9,10"}},
      {104, "WQ12", {"WQ100", 5, -1, -1, -1, 8, 3, 144, 1, "0", 104, "0,1,2,3,4,5,8,9,10"}},
      // The rule holds for the unrecognised row too.
      {0, "WQ123", {"不识别", 11, -1, -1, -1, 0, 0, 0, 0, "0", 0, "0,1,2,3,4,5,6,7,8,9,10,11"}},
      // An extra range of length 0 adds nothing.
      {40, "", {"HOL3A10", -1, -1, 39, -1, 8, 0, 151, 2, "F0", 40, ""}},
      {41, "", {"NYT1A00", -1, -1, 23, 19, 8, 0, 152, 2, "E0", 41, ""}},
      {112, "", {"WQ170", 3, 3, -1, -1, 4, 2, 174, 1, "0", 112, "0,1,2,3,4,5"}},
      {49, "", {"KTZ200", -1, -1, 15, 11, 0, 0, 146, 3, "0", 49, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.typeByte << " PD tag " << c.pdTag);
    DeviceState device;
    device.SysInfo.DeviceTypeCode = static_cast<uint8_t>(c.typeByte);
    const ModelTableRow row = findModelRow(device.SysInfo.DeviceTypeCode);
    storeDeviceConfiguration(deviceConfiguration(QString::fromUtf8(row.name), row.ai, row.aq, row.di, row.dq,
                                                 row.extraAiStart, row.extraAiCount, row.modelId, row.serialPorts,
                                                 QString::fromLatin1(row.macByte), QString::fromLatin1(c.pdTag)),
                             device);
    check(device, c.expect);
  }
}

// Counts become maximum indices (count minus one), clamped to 16 AI, 8 AQ and 48 each of DI and
// DQ; negative counts become -1. DI 40 and DQ 30 make 70, over 65, so DQ becomes -1 while DI keeps
// 39. DI 33 and DQ 32 make exactly 65, so both stay.
TEST(ModelTable, CountsAreClampedAndTheOutputsGiveWayToTheInputs) {
  struct Case {
    int ai, aq, di, dq;
    int aiMax, aqMax, diMax, dqMax;
  };
  const Case cases[] = {
      {0, 0, 40, 30, -1, -1, 39, -1},   // 70 I/O: no outputs
      {0, 0, 33, 32, -1, -1, 32, 31},   // exactly the 65 buttons
      {20, 9, 50, -3, 15, 7, 47, -1},
      {-1, -5, 48, 17, -1, -1, 47, 16},
      {16, 8, 0, 48, 15, 7, -1, 47},
  };
  for (const Case& c : cases) {
    const ModelConfiguration d = deviceConfiguration(QStringLiteral("X"), c.ai, c.aq, c.di, c.dq, 0, 0, 1, 1,
                                                      QStringLiteral("0"), QString());
    EXPECT_EQ(d.aiMaxIndex, c.aiMax);
    EXPECT_EQ(d.aqMaxIndex, c.aqMax);
    EXPECT_EQ(d.diMaxIndex, c.diMax);
    EXPECT_EQ(d.dqMaxIndex, c.dqMax);
  }
}

TEST(ModelTable, RowsStayWithinTheWindowsControls) {
  std::set<int> bytes;
  for (const ModelTableRow& r : modelTable()) {
    SCOPED_TRACE(r.name);
    // insert reports false for a byte already seen, so each type byte belongs to one row only; 0
    // is left to the unrecognised row.
    EXPECT_TRUE(bytes.insert(r.typeByte).second);
    EXPECT_NE(r.typeByte, 0);
    EXPECT_TRUE(r.ai >= 0 && r.ai <= 16 && r.aq >= 0 && r.aq <= 8);
    EXPECT_TRUE(r.di >= 0 && r.di <= 48 && r.dq >= 0 && r.dq <= 48);
    EXPECT_LE(r.di + r.dq, kIoButtonCount);
    EXPECT_LE(r.extraAiStart + r.extraAiCount, 16);
    EXPECT_TRUE(r.serialPorts >= 1 && r.serialPorts <= 3);
    EXPECT_TRUE(r.modelId >= 10 && r.modelId <= 999);  // two or three digits lead the serial number
    // Every button the family layout names exists.
    for (const IoButton& b : ioButtonLayout(r.typeByte, r.di - 1, r.dq - 1)) {
      EXPECT_GE(b.index, 0);
      EXPECT_LT(b.index, kIoButtonCount);
    }
  }
  // With every insert succeeding, 61 distinct bytes means exactly 61 rows.
  EXPECT_EQ(bytes.size(), 61u);
}

}  // namespace
}  // namespace qlnf

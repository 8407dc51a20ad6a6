#include <gtest/gtest.h>

#include "common/device_record.h"
#include "common/device_state.h"

using namespace qlnf;

TEST(DeviceConfiguration, ChannelSetIsTheMainRangeAndTheExtraRange) {
  struct Case {
    int aiMax, extraStart, extraCount;
    const char* members;  // one character per channel -1..16: '1' in the set
  };
  const Case cases[] = {
      {-1, 0, 0, "000000000000000000"},
      {5, 8, 3, "011111100111000000"},
      {11, 13, 3, "011111111111101110"},
      {15, 0, 0, "011111111111111110"},
      {3, 0, 0, "011110000000000000"},
  };
  for (const Case& c : cases) {
    DeviceConfiguration config;
    config.AiMaxIndex = static_cast<int16_t>(c.aiMax);
    config.ExtraAiStart = static_cast<int16_t>(c.extraStart);
    config.ExtraAiCount = static_cast<int16_t>(c.extraCount);
    for (int i = -1; i <= 16; ++i) {
      SCOPED_TRACE(testing::Message() << "AiMax " << c.aiMax << " channel " << i);
      EXPECT_EQ(config.inChannelSet(i), c.members[i + 1] == '1');
    }
  }
}

// A change of device takes every value of the state as the program held it
// before any device, the model applied with its layout and serial ports
// among them, and keeps the operator's modes (a zero/full calibration in
// progress ends), the model code chosen and the restore selection.
TEST(DeviceState, ForgettingTheDeviceKeepsOnlyTheOperatorsChoices) {
  DeviceState fresh;
  fresh.VoltageZero.fill(0);
  fresh.RunStopSent = -1;

  DeviceState d;
  // The model applied, its layout and serial ports: the device's.
  d.AiMaxIndex = 7;
  d.AqMaxIndex = 7;
  d.DqMaxIndex = 22;
  d.ModelName = QStringLiteral("HOL5AAQ");
  d.SysInfo.SerialPortCount = 3;
  // The operator's.
  d.MeasurementKind = 2;
  d.SelfCalMode = 1;
  d.ZfMode = 1;  // a zero calibration in progress, at channel 3
  d.ZfChannel = 3;
  d.ModelCode = 0x1234;
  d.RestoreGroupMask = 0x05;
  // The device's, one field of each area.
  d.SysInfo.SensorTypes[6] = 13;
  d.SysInfo.AqCalibration[5] = 77;
  d.SysInfo.DeviceTypeCode = 0x20;
  d.SysInfo.BootVersionText = QStringLiteral("1.10");
  d.IoProtection = 1;
  d.RunStopSent = 1;
  d.SuppressAqDqChange = -1;
  d.AqZeroFullWritePending = -1;
  d.PdTagBlock = QByteArray(82, 'A');
  d.IdentityWriteBlock = QByteArray(82, 'B');
  d.InternalCalibrationAwaitsModel = true;
  d.VoltageZero[3] = 5;
  d.Temperatures[0] = 250;
  d.DoStates[8] = 1;
  d.NetDoWriteStates[9] = 1;
  d.LampStates[2] = 1;
  d.AqDqStates[4] = 1;
  d.AqTypes[3] = 2;
  d.AqSetPoints[1] = 12.5;
  d.Zigbee.ZigbeeChainAddress = 9;

  forgetDeviceValues(d, fresh);

  EXPECT_EQ(d.MeasurementKind, 2);
  EXPECT_EQ(d.SelfCalMode, 1);
  EXPECT_EQ(d.ZfMode, 0);  // the calibration ends with its device
  EXPECT_EQ(d.ZfChannel, 0);
  EXPECT_EQ(d.ModelCode, 0x1234);
  EXPECT_EQ(d.RestoreGroupMask, 0x05);

  // Everything else is the fresh state's.
  EXPECT_EQ(static_cast<const DeviceConfiguration&>(d), static_cast<const DeviceConfiguration&>(fresh));
  EXPECT_EQ(d.SysInfo.SerialPortCount, fresh.SysInfo.SerialPortCount);
  EXPECT_EQ(d.SysInfo.SensorTypes, fresh.SysInfo.SensorTypes);
  EXPECT_EQ(d.SysInfo.AqCalibration, fresh.SysInfo.AqCalibration);
  EXPECT_EQ(d.SysInfo.DeviceTypeCode, 0);
  EXPECT_TRUE(d.SysInfo.BootVersionText.isEmpty());
  EXPECT_EQ(d.IoProtection, 0);
  EXPECT_EQ(d.RunStopSent, -1);
  EXPECT_EQ(d.SuppressAqDqChange, 0);  // flags of a write to the device before
  EXPECT_EQ(d.AqZeroFullWritePending, 0);
  EXPECT_TRUE(d.PdTagBlock.isEmpty());
  EXPECT_TRUE(d.IdentityWriteBlock.isEmpty());
  EXPECT_FALSE(d.InternalCalibrationAwaitsModel);  // a read the pick of the device before waits for
  EXPECT_EQ(d.VoltageZero, fresh.VoltageZero);
  EXPECT_EQ(d.Temperatures, fresh.Temperatures);
  EXPECT_EQ(d.DoStates, fresh.DoStates);
  EXPECT_EQ(d.NetDoWriteStates, fresh.NetDoWriteStates);
  EXPECT_EQ(d.LampStates, fresh.LampStates);
  EXPECT_EQ(d.AqDqStates, fresh.AqDqStates);
  EXPECT_EQ(d.AqTypes, fresh.AqTypes);
  EXPECT_EQ(d.AqSetPoints, fresh.AqSetPoints);
  EXPECT_EQ(d.Zigbee.ZigbeeChainAddress, 0);
}

#pragma once
// The device's areas one by one, each a reference into the one device state
// the composition root owns. Code that reads or fills some of them takes
// this instead of the whole state and includes only the areas' headers it
// uses, so that a change to one area does not rebuild every user of another.
namespace qlnf {

struct AiTables;
struct AqTables;
struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceState;
struct DeviceSystemInfo;
struct IoTables;
struct OperatorModes;
struct ZigbeeParameters;

struct DeviceAreas {
  explicit DeviceAreas(DeviceState& device);

  DeviceConfiguration& deviceConfig;
  DeviceSystemInfo& deviceInfo;
  DeviceRecord& deviceRecord;
  OperatorModes& operatorModes;
  AiTables& aiTables;
  IoTables& ioTables;
  AqTables& aqTables;
  ZigbeeParameters& zigbeeParameters;
};

}  // namespace qlnf

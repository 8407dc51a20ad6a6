#pragma once
// The states the program keeps for as long as it runs, fresh for each test.
// They are held apart so that a test includes the header of a state only
// where it reads or sets its fields: the device's areas are the program's
// most edited headers, and every test that pulled them in rebuilt with them.
#include <memory>

namespace qlnf {
struct AiTables;
struct AqStationState;
struct AqTables;
struct DeviceAreas;
struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceState;
struct DeviceSystemInfo;
struct IoTables;
struct OperatorModes;
struct ProductionState;
struct ZigbeeParameters;
}  // namespace qlnf

namespace qlnf::test {

class ProgramStates {
 public:
  ProgramStates();
  ~ProgramStates();
  ProgramStates(const ProgramStates&) = delete;
  ProgramStates& operator=(const ProgramStates&) = delete;

 private:
  std::unique_ptr<DeviceState> device_;
  std::unique_ptr<ProductionState> production_;
  std::unique_ptr<AqStationState> aqStation_;
  // How the device splits into its areas is the device state's own business.
  std::unique_ptr<DeviceAreas> areas_;

 public:
  DeviceState& device;
  ProductionState& production;
  AqStationState& aqStation;

  // The device's areas one by one, as the rows and panels take them: a test
  // that sets or checks fields of one area includes only that area's header.
  DeviceConfiguration& deviceConfig;
  DeviceSystemInfo& deviceInfo;
  DeviceRecord& deviceRecord;
  OperatorModes& operatorModes;
  AiTables& aiTables;
  IoTables& ioTables;
  AqTables& aqTables;
  ZigbeeParameters& zigbeeParameters;
};

}  // namespace qlnf::test

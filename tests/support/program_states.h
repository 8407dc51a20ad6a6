#pragma once
// The states the program keeps for as long as it runs, fresh for each test.
#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "common/production_state.h"

namespace qlnf::test {

class ProgramStates {
 public:
  ProgramStates() = default;
  ProgramStates(const ProgramStates&) = delete;
  ProgramStates& operator=(const ProgramStates&) = delete;

  DeviceState device;
  ProductionState production;
  AqStationState aqStation;
};

}  // namespace qlnf::test

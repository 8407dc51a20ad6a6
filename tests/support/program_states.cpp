// The program's states are made here, the one place that needs them whole.
#include "support/program_states.h"

#include "common/aq_station_state.h"
#include "common/device_areas.h"
#include "common/device_state.h"
#include "common/production_state.h"

namespace qlnf::test {

// The members are set in the order they are declared: `areas_` is built from `*device_` and each
// reference binds to a state the pointers own, so those pointers must be declared earlier.
ProgramStates::ProgramStates()
    : device_(std::make_unique<DeviceState>()),
      production_(std::make_unique<ProductionState>()),
      aqStation_(std::make_unique<AqStationState>()),
      areas_(std::make_unique<DeviceAreas>(*device_)),
      device(*device_),
      production(*production_),
      aqStation(*aqStation_),
      deviceConfig(areas_->deviceConfig),
      deviceInfo(areas_->deviceInfo),
      deviceRecord(areas_->deviceRecord),
      operatorModes(areas_->operatorModes),
      aiTables(areas_->aiTables),
      ioTables(areas_->ioTables),
      aqTables(areas_->aqTables),
      zigbeeParameters(areas_->zigbeeParameters) {}

// Defaulted here, where the states' complete types are seen, so the unique pointers can delete
// them.
ProgramStates::~ProgramStates() = default;

}  // namespace qlnf::test

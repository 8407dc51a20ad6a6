// The program's states are made here, the one place that needs them whole.
#include "support/program_states.h"

#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "common/production_state.h"

namespace qlnf::test {

ProgramStates::ProgramStates()
    : device_(std::make_unique<DeviceState>()),
      production_(std::make_unique<ProductionState>()),
      aqStation_(std::make_unique<AqStationState>()),
      device(*device_),
      production(*production_),
      aqStation(*aqStation_),
      deviceConfig(*device_),
      deviceInfo(device_->SysInfo),
      deviceRecord(*device_),
      operatorModes(*device_),
      aiTables(*device_),
      ioTables(*device_),
      aqTables(*device_),
      zigbeeParameters(device_->Zigbee) {}

ProgramStates::~ProgramStates() = default;

}  // namespace qlnf::test

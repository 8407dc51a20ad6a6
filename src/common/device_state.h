#pragma once
// The device being worked with, all areas together: its record (system
// information, configuration, identity and run control), its channel and
// I/O tables, the operator's modes that belong to it and the ZigBee
// parameters. The program keeps one while it runs; the window, the link's
// rows, the panels, the pages and the station work on it whole, and a
// decoder or builder is handed the areas it reads or fills.
#include "common/ai_tables.h"
#include "common/aq_tables.h"
#include "common/device_record.h"
#include "common/io_tables.h"
#include "common/operator_modes.h"
#include "common/zigbee_parameters.h"

namespace qlnf {

struct DeviceState : DeviceRecord, OperatorModes, AiTables, IoTables, AqTables {
  ZigbeeParameters Zigbee;
};

}  // namespace qlnf

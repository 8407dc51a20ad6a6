#pragma once
// The device being worked with, all areas together: its record (system
// information, configuration, identity and run control), its channel and
// I/O tables, the operator's modes that belong to it and the ZigBee
// parameters. The main window and the link hold it whole; a decoder or
// builder takes only the area it reads or fills, and includes only that
// area's header.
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

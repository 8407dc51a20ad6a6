#pragma once
// The device being worked with, all areas together: its record (system
// information, configuration, identity and run control), its channel and
// I/O tables, the operator's modes that belong to it and the ZigBee
// parameters. The program keeps one while it runs; the window, the link's
// rows, the panels, the pages and the station work on it whole, and a
// decoder or builder is handed the areas it reads or fills. Each area, and
// the whole, compares field by field.
#include "common/ai_tables.h"
#include "common/aq_tables.h"
#include "common/device_record.h"
#include "common/io_tables.h"
#include "common/operator_modes.h"
#include "common/zigbee_parameters.h"

namespace qlnf {

struct DeviceState : DeviceRecord, OperatorModes, AiTables, IoTables, AqTables {
  ZigbeeParameters Zigbee;

  bool operator==(const DeviceState&) const = default;
};

// A change of device: `d` takes every value of `fresh` (the state as the
// program held it before any device was connected) except what is not the
// device's: the operator's modes, but for a zero/full calibration in
// progress, which ends; the model code the operator's model choice sets;
// and the restore selection. Everything else is the device's and is
// forgotten: the configuration of the model applied with it (the new
// device's own system information applies its model), and any field added
// to an area later.
void forgetDeviceValues(DeviceState& d, const DeviceState& fresh);

}  // namespace qlnf

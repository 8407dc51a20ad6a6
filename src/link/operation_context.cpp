/*
 * Each accessor hands back the object that device() returns, either bound as one of its parts
 * (configuration, record, modes, tables) or as its SysInfo or Zigbee member. So a row that writes
 * through any view fills the one state the context's implementation keeps.
 */
#include "link/operation_context.h"

#include "common/device_state.h"

namespace qlnf {

// Const and non-const pairs use the matching device() overload, so a const context only ever gives
// read-only views.
DeviceConfiguration& OperationContext::deviceConfig() { return device(); }
const DeviceConfiguration& OperationContext::deviceConfig() const { return device(); }
// SysInfo and Zigbee are reached as members, unlike the other views, which are the whole state
// taken as one part.
DeviceSystemInfo& OperationContext::deviceInfo() { return device().SysInfo; }
const DeviceSystemInfo& OperationContext::deviceInfo() const { return device().SysInfo; }
DeviceRecord& OperationContext::deviceRecord() { return device(); }
const DeviceRecord& OperationContext::deviceRecord() const { return device(); }
OperatorModes& OperationContext::operatorModes() { return device(); }
const OperatorModes& OperationContext::operatorModes() const { return device(); }
AiTables& OperationContext::aiTables() { return device(); }
const AiTables& OperationContext::aiTables() const { return device(); }
IoTables& OperationContext::ioTables() { return device(); }
const IoTables& OperationContext::ioTables() const { return device(); }
AqTables& OperationContext::aqTables() { return device(); }
const AqTables& OperationContext::aqTables() const { return device(); }
ZigbeeParameters& OperationContext::zigbeeParameters() { return device().Zigbee; }
const ZigbeeParameters& OperationContext::zigbeeParameters() const { return device().Zigbee; }

}  // namespace qlnf

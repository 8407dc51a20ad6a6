#pragma once
// Gives every field of the device's state a value of its own, none of them
// what a program holds before any device has answered, for a test of a
// change of device: a field the change should forget but keeps, or should
// keep but forgets, then shows as a difference. The areas are taken apart
// by structured bindings, so a field added to one of them fails to compile
// here until it is given its value too; the record's own fields, which sit
// beside its base's, are counted by size instead.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "common/device_state.h"

namespace qlnf::test {

namespace every_field {

template <class T, size_t N>
void fill(std::array<T, N>& values, int first) {
  for (size_t i = 0; i < N; ++i) values[i] = static_cast<T>(first + static_cast<int>(i));
}

inline void fill(DeviceConfiguration& c) {
  auto& [ai, aq, di, dq, extraStart, extraCount, modelId, name, macByte] = c;
  ai = 8;
  aq = 7;
  di = 2;
  dq = 1;
  extraStart = 9;
  extraCount = 3;
  modelId = 154;
  name = QStringLiteral("HOL5AAQ");
  macByte = QStringLiteral("e1");
}

inline void fill(DeviceSystemInfo& s) {
  auto& [serial, ip, module, hardware, sensors, ports, adFilter, debounce, paramWord, cold, scanControl,
         scanInterval, type, aqCalibration, firmware, versionByte, production, masterSlave, enable, udp, cpu,
         port1Errors, port1Interval, port1Wait, packets, run, boot, main, serialPorts, zeroFullReference] = s;
  serial = 7345;
  fill(ip, 10);
  module = 17;
  hardware = 18;
  fill(sensors, 3);
  fill(ports, 0x0245);
  adFilter = 0x13;
  debounce = 35;
  paramWord = 0x5A5A;
  cold = 0x44;
  scanControl = 1;
  scanInterval = 275;
  type = 38;
  fill(aqCalibration, -29);
  firmware = 0x2607;
  versionByte = 0x21;
  production = {2027, 8, 9, 10, 11, 12};
  masterSlave = {1, 1, 1};
  fill(enable, 1);
  udp = 5007;
  cpu = 7;
  port1Errors = 9;
  port1Interval = 170;
  port1Wait = 1700;
  fill(packets, 17);
  run = 1;
  boot = QStringLiteral("3.07");
  main = QStringLiteral("2607");
  serialPorts = 3;
  zeroFullReference = 539;
}

inline void fill(OperatorModes& m) {
  auto& [measurement, zfMode, zfChannel, selfCal] = m;
  measurement = 2;
  zfMode = 1;
  zfChannel = 5;
  selfCal = 1;
}

inline void fill(AiTables& t) {
  auto& [zero, full, voltageZero, voltageFull, currentZero, currentFull, adCodes, temperatures, voltages] = t;
  fill(zero, 1700);
  fill(full, 61700);
  fill(voltageZero, 170);
  fill(voltageFull, 9170);
  fill(currentZero, 4170);
  fill(currentFull, 19170);
  fill(adCodes, 32000);
  fill(temperatures, 217);
  fill(voltages, 3);
}

inline void fill(IoTables& t) {
  auto& [di, dq, netDo, doStates, lamps, aqValues] = t;
  fill(di, 1);
  fill(dq, 1);
  fill(netDo, 1);
  fill(doStates, 1);
  fill(lamps, 1);
  fill(aqValues, 1700);
}

inline void fill(AqTables& t) {
  auto& [setPoints, types, dqStates] = t;
  fill(setPoints, 3);
  fill(types, 1);
  fill(dqStates, 1);
}

inline void fill(ZigbeeParameters& z) {
  auto& [logic, netType, number, channels, mac, panId, enable, chain, readInterval, writeInterval, maxWait,
         selfCheck] = z;
  logic = 2;
  netType = 5;
  number = 4711;
  channels = 0x7800;
  fill(mac, 0x21);
  fill(panId, 0x31);
  enable = 1;
  chain = 9;
  readInterval = 170;
  writeInterval = 180;
  maxWait = 1900;
  selfCheck = 60;
}

// The record's fields beside its configuration and system information.
static_assert(sizeof(DeviceRecord) == 320, "a field was added to DeviceRecord: give it a value below");

inline void fillRecord(DeviceRecord& r) {
  r.IoProtection = 1;
  r.RestoreGroupMask = 0x15;
  r.ModelCode = 0x0B02;
  r.RunStopSent = 1;
  r.AqZeroFullWritePending = -1;
  r.SuppressAqDqChange = -1;
  r.PdTagToPayload = -1;
  r.PdTagBlock = QByteArray(82, 'p');
  r.IdentityWriteBlock = QByteArray(82, 'w');
  r.InternalCalibrationAwaitsModel = true;
}

}  // namespace every_field

static_assert(sizeof(DeviceState) == 1360, "a field or an area was added to DeviceState: give it a value here");

inline void giveEveryFieldAValue(DeviceState& d) {
  every_field::fill(static_cast<DeviceConfiguration&>(d));
  every_field::fill(d.SysInfo);
  every_field::fillRecord(d);
  every_field::fill(static_cast<OperatorModes&>(d));
  every_field::fill(static_cast<AiTables&>(d));
  every_field::fill(static_cast<IoTables&>(d));
  every_field::fill(static_cast<AqTables&>(d));
  every_field::fill(d.Zigbee);
}

}  // namespace qlnf::test

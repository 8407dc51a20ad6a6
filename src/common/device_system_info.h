#pragma once
// The device's system information: what the system-information reads fill
// and the parameter writes send.
#include <QString>
#include <array>
#include <cstdint>

namespace qlnf {

struct DeviceSystemInfo {
  int32_t SerialNumber = 0;
  std::array<uint8_t, 4> IpAddress{};        // a.b.c.d, a first
  uint8_t ModuleAddress = 0;
  uint8_t HardwareAddress = 0;
  std::array<uint8_t, 16> SensorTypes{};     // sensor-list position per AI channel
  std::array<uint16_t, 3> PortConfig{};      // serial-port word of ports 1..3
  uint8_t AdFilterRate = 0;                  // high nibble != 0: filter on; low nibble: rate code
  uint16_t DiDebounce = 0;                   // tenths, little-endian on the wire
  uint16_t ParamWord = 0;                    // network record's word where serial carries IO protection
  uint8_t ColdJunction = 0;                  // compensation on when both bits 0x44 are set
  uint16_t ScanControl = 0;
  uint16_t ScanInterval = 0;
  uint8_t DeviceTypeCode = 0;                // key of the device-model table
  std::array<int16_t, 16> AqCalibration{};
  uint16_t FirmwareVersion = 0;              // low byte first on the wire
  uint8_t VersionByte = 0;
  struct Time {
    uint16_t Year = 0;
    uint8_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    bool operator==(const Time&) const = default;
  } ProductionTime;
  std::array<uint8_t, 3> MasterSlave{};      // 1 master, 0 slave, ports 1..3
  std::array<uint8_t, 16> ChannelEnable{};   // 1 enabled
  uint16_t UdpPort = 0;
  uint16_t CpuType = 0;
  uint8_t Port1ErrorCount = 0;
  uint16_t Port1Interval = 0;
  uint16_t Port1WaitTime = 0;
  std::array<uint8_t, 3> PacketInterval{};
  uint8_t RunFlag = 0;
  QString BootVersionText;
  QString MainVersionText;
  int16_t SerialPortCount = 0;               // written only when a device model is applied
  int32_t AiZeroFullReference = 0;

  bool operator==(const DeviceSystemInfo&) const = default;
};

}  // namespace qlnf

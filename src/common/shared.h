#pragma once
// The program's shared state: the records and tables that the device link,
// the main window, the request builders and decoders, the parameter files
// and the auxiliary windows all read and write. There is exactly one
// instance, `shared`; everything runs on the user-interface thread.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace qlnf {

// Device system information (the record the system-information reads fill
// and the parameter writes send).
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
};

constexpr int kCommandStackSlots = 10001;    // slots 0..10000; slot 0 is the cyclic poll

struct Shared {
  // ---- device link: frame being sent / reply just received
  QByteArray FrameBuffer;
  int16_t FrameLength = 0;
  int16_t ReplyLength = 0;
  // CRC work record shared by the sender, the receiver and the AQ station.
  int16_t CrcLength = 0;
  uint32_t CrcValue = 0;

  // ---- command stack and sequencer
  std::array<int16_t, kCommandStackSlots> CommandStack{};
  int16_t CommandStackTop = 0;
  int16_t TimeoutMode = 0;                   // 1 while a firmware-upgrade step is pending
  int16_t PollInterval = 300;                // ms

  // ---- network I/O state
  QByteArray NetReceiveBuffer;
  QByteArray NetWritePayload;
  int32_t RequestService = 0;
  int32_t RequestItem = 0;
  int32_t RequestIndex = 0;                  // also the sub-parameter of some serial requests
  int32_t ReadSequenceNumber = 0;
  int32_t WriteSequenceNumber = 0;

  // ---- counters shown in the window
  int32_t SerialReplyCounter = 0;
  int32_t NetReplyCounter = 0;
  int32_t TimeoutCounter = 0;

  uint8_t MeasurementKind = 0;               // 0 temperatures, 1 A/D codes, 2 voltages
  uint16_t ModelCode = 0;                    // sent by serial command 100
  int16_t ComPortIndex = 0;                  // chosen serial port, port number = index + 1

  // ---- operator panels' state that the main window's keys and start-up touch
  uint8_t ZfMode = 0;                        // zero/full calibration mode: 0 off, 1 zero, 2 full
  int16_t AqZeroFullWritePending = 0;        // 0 or -1

  // ---- device configuration (set whenever a device model is applied)
  int16_t AiMaxIndex = -1;
  int16_t AqMaxIndex = -1;
  int16_t DiMaxIndex = -1;
  int16_t DqMaxIndex = -1;
  int16_t ExtraAiStart = 0;
  int16_t ExtraAiCount = 0;
  int16_t ModelId = 0;
  QString ModelName;
  QString ModelMacByteText;

  DeviceSystemInfo SysInfo;
  int16_t IoProtection = 0;                  // 0 or 1
  uint8_t RestoreGroupMask = 0;              // parameter groups of a restore of selected parameters

  // ---- channel tables (AI channel i at index i)
  std::array<int32_t, 16> ZeroPoints{}, FullPoints{};
  std::array<int32_t, 16> VoltageZero{}, VoltageFull{}, CurrentZero{}, CurrentFull{};
  std::array<int32_t, 16> AdCodes{};
  std::array<int16_t, 16> Temperatures{};
  std::array<float, 16> Voltages{};
  // ---- I/O tables
  std::array<uint8_t, 48> DiStates{}, DqStates{}, NetDoWriteStates{};
  std::array<uint8_t, 65> DoStates{};
  std::array<uint8_t, 49> LampStates{};
  std::array<int16_t, 16> AqValues{};        // thousandths of mA or V

  // ---- parameter files, production run and firmware upgrade
  QString OrderText;
  QString FinalTuningText;
  QString StaffNumber, DepartmentNumber, BinFileName, OrderBinVersion, OrderBootVersion, DeviceNumber;
  QString UploadParameterText;
  int16_t UpgradeState = 0;                  // 0 idle/manual, 1, 2, 3, 4, 5, 255 failed
  int16_t ImageBlockCount = 0;
  int16_t ImageBlockIndex = 0;
  QByteArray ImageBlocks;                    // whole 512-byte blocks, last padded with 0xFF
  int16_t SuppressAqDqChange = 0;

  // ---- AQ calibration station (the parts the main window touches)
  int16_t AqStationOpen = 0;
  int16_t SerialMode = -1;                   // -1 serial, 0 network
  QString CurrentMeterIp, VoltageMeterIp;
  int16_t ExtraReadCount = 0;
};

// The one instance. Tests reset it with `shared = Shared{}`.
inline Shared shared;

// True when AI channel i takes part in channel loops: i not above AiMaxIndex,
// or inside the extra AI range.
bool inChannelSet(int i);

}  // namespace qlnf

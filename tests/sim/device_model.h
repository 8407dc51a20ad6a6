#pragma once
// What the simulated device answers: its system information, clock and
// identity, the parameter blocks it keeps, the firmware image it receives,
// and a registry of per-code behaviour that tests and later work extend.
//
// Default answers: the system-information record (code 1, network 10003/1);
// a write whose block the device keeps (readCodeForWrite, readForNetWrite)
// is stored and returned by the next read of that block; any other write is
// answered with its own payload when the reply is as long as the request,
// else with zeros; a read returns zero or plausible data of its reply length.
// Over the network every read answers with the data of its serial twin in
// the network layout, and the writes of outputs, run state, sensor types,
// alarm limits and weekday change what the reads return.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "sim/device_model_aq.h"
#include "sim/sim_frame.h"

namespace qlnf::sim {

struct ProductionTime {
  uint16_t year = 2024;
  uint8_t month = 5, day = 20, hour = 10, minute = 30, second = 0;
};

// Fields of the system-information record, by their place in the record.
struct SystemInfo {
  int32_t serialNumber = 1234;                          // p0
  std::array<uint8_t, 4> ip{127, 0, 0, 2};              // p4, a first; the served address once UDP runs
  uint8_t moduleAddress = 1;                            // p8
  std::array<uint8_t, 16> sensorTypes{};                // network p9..15, p37, p67..69
  std::array<uint16_t, 3> portConfig{0x0103, 0x0103, 0x0103};  // p16, p18, serial p67: 9600 8N1, ModbusRTU
  uint8_t adFilterRate = 0x04;                          // p20
  uint16_t diDebounce = 10;                             // p21
  int16_t ioProtection = 0;                             // p23 (network: parameter word)
  uint8_t coldJunction = 0x44;                          // p25
  uint16_t scanControl = 0;                             // p26
  uint16_t scanInterval = 100;                          // p28
  uint8_t deviceType = 0x20;                            // p30
  std::array<int16_t, 8> aqCalibration{};               // network p31, p33, p70..
  uint16_t firmwareVersion = 0x1234;                    // p35, low byte first
  uint8_t versionByte = 0x21;                           // serial p38
  ProductionTime production;                            // p43..49
  std::array<uint8_t, 3> masterSlave{1, 0, 0};          // p50, p51, serial p69
  uint16_t channelEnable = 0xFFFF;                      // bits: p52 channels 0..7, p82 channels 8..15
  uint16_t udpPort = 0;                                 // p53; 0 = the simulator's own port
  uint16_t cpuType = 1;                                 // p55
  std::array<uint8_t, 3> portErrorCount{};              // p57; port 2 serial p85 / network p87; port 3 serial p70
  std::array<uint16_t, 3> portInterval{100, 100, 100};  // p58; port 2 p86 / p88; port 3 p71
  std::array<uint16_t, 3> portWaitTime{1000, 1000, 1000};  // p60; port 2 p88 / p90; port 3 p73
  std::array<uint8_t, 3> packetInterval{10, 10, 10};    // p62, p63; port 3 serial p75
  uint8_t noUserProgram = 0;                            // p64, 1 = no user program
  uint8_t bootVersion = 0x1A;                           // p65, major.minor nibbles
  uint8_t runFlag = 1;                                  // p66
  uint16_t flashStatus = 0;                             // serial p90, network p100
};

// The channel data the start-up reads fetch, in the units the device sends.
struct ChannelData {
  std::array<int32_t, 16> zeroPoints{};      // A/D codes at zero (code 2)
  std::array<int32_t, 16> fullPoints{};      // A/D codes at full scale (code 3)
  std::array<int16_t, 16> engineering{};     // engineering calibration (code 18, after the sensor types)
  std::array<int16_t, 16> internal{};        // internal calibration (code 62)
  std::array<int16_t, 16> temperatures{};    // tenths of a degree (code 9)
  std::array<int16_t, 16> alarmHigh{}, alarmLow{};  // alarm limits (code 50)
  uint16_t alarmBits = 0;                    // channels in alarm
  std::array<uint8_t, 8> aqTypes{};          // 0 voltage, 1 current, 2 switching (code 39)
  std::array<int16_t, 16> aqValues{};        // thousandths of V or mA (code 13)
  // AQ zero and full-scale points in thousandths (code 35): 0..10 V, 4..20 mA.
  std::array<int16_t, 8> aqVoltageZero{}, aqVoltageFull{}, aqCurrentZero{}, aqCurrentFull{};
  uint8_t aqDqBits = 0;                      // AQ channels used as switching outputs, bit i on (code 42)
  uint64_t diBits = 0, dqBits = 0;           // inputs and outputs (code 13)
  uint8_t hardwareAddress = 1;               // code 13 p60
  uint8_t battery = 36;                      // tenths of a volt, code 13 p61
  uint8_t profibus = 0;                      // code 79, written by 80
  uint8_t ramResult = 0;                     // extended-RAM test, bit i: area i failed (code 40)
  uint8_t sdResult = 0;                      // SD-card test (code 99)
  std::array<uint8_t, 18> lamps{};           // lamp board (code 23, written by 24)
  // Mixed-type zero/full record (codes 89 and 90): voltage and current kinds.
  std::array<int32_t, 16> voltageZero{}, voltageFull{}, currentZero{}, currentFull{};
  int32_t zeroFullReference = 0;
  ChannelData();
};

struct DeviceClock {
  uint16_t year = 2024;
  uint8_t month = 5, day = 20, hour = 10, minute = 30, second = 0;
  uint8_t weekday = 1;  // 1 = Monday
};

// What the device has received of a firmware upgrade.
struct UpgradeProgress {
  int starts = 0;            // start requests (code 45 / write 10003/0)
  int announcedBlocks = -1;  // block count of the size request, -1 before one
  int blocksReceived = 0;    // block requests since the last start
  QByteArray image;          // their 512-byte blocks in the order received
};

class DeviceModel {
 public:
  SystemInfo sysInfo;
  // Serial ports the device has: a parameter write stores port 3's fields
  // only on a device with three.
  int serialPorts = 2;
  ChannelData channels;
  DeviceClock clock;
  DeviceModel();
  QByteArray deviceId = QByteArray(17, '0') + "193202405201234";  // 32 bytes, filled with "0" on the left
  QByteArray pdTag = "QLNF-SIM";                                  // filled with blanks to 32 bytes
  // Bytes 64..81 of the network identity block: what the device keeps there
  // besides the device ID and PD tag, read and written with them.
  QByteArray identityTail = QByteArray(18, '\0');
  std::array<uint8_t, 6> mac{0x00, 0xF7, 0x12, 0x34, 0x56, 0x78};
  std::array<uint8_t, 8> gateway{127, 0, 0, 1, 255, 0, 0, 0};  // gateway a.b.c.d, then the subnet mask
  UpgradeProgress upgrade;
  // Mode byte of every AQ zero/full request received, either transport.
  std::vector<int> aqZeroFullModes;
  // The test and maintenance requests received over the serial line, in
  // order: lamp-board switches (code 44), self-calibration modes (11), IO
  // protection words (60, also kept for the system information) and stops
  // with the program cleared (43).
  struct TestRequests {
    std::vector<int> lampBoard, selfCalibration, ioProtection;
    int programClears = 0;
  } testRequests;

  // The slave table: one 12-byte record per row (row, 1, 0, 0, address,
  // format, type, scan period, scan function, 0); a device of the types 48,
  // 49, 62 and 84 has two rows and answers no read of another.
  std::array<QByteArray, 16> slaveRecords;
  // The ZigBee parameter block (34 bytes), one for both transports, and the
  // result byte the link test answers with.
  QByteArray zigbeeBlock;
  uint8_t zigbeeTestResult = 0;

  // What the AQ channels really put out (device_model_aq.h).
  AqFixture aqFixture;

  // ---- per-code behaviour; a handler replaces the default answer.
  // Serial: returns the reply payload (framed with the request's code), or
  // nullopt to stay silent.
  using SerialHandler = std::function<std::optional<QByteArray>(DeviceModel&, const QByteArray& payload)>;
  void setSerialHandler(int code, SerialHandler handler) { serialHandlers_[code] = std::move(handler); }
  void clearSerialHandler(int code) { serialHandlers_.erase(code); }
  bool hasSerialHandler(int code) const { return serialHandlers_.count(code) > 0; }

  // Network: keyed by kind (kReadKind / kWriteKind), service and key (the
  // item; for service 107 reads the index, see netReadKey).
  struct NetAnswer {
    uint8_t status = kSuccess;  // bits 7..6 of byte 0
    QByteArray data;            // read data from byte 12
  };
  using NetHandler = std::function<std::optional<NetAnswer>(DeviceModel&, const NetRequest&)>;
  void setNetHandler(uint8_t kind, uint16_t service, uint16_t key, NetHandler handler) {
    netHandlers_[{kind, service, key}] = std::move(handler);
  }

  // ---- the device's answers
  std::optional<QByteArray> serialReplyPayload(int code, const QByteArray& payload);
  std::optional<NetAnswer> netAnswer(const NetRequest& request);

  // ---- records
  QByteArray serialSystemInfoRecord() const;  // 104 bytes, the payload of the code 1 reply
  QByteArray netSystemInfoRecord() const;     // 102 bytes, the data of the 10003/1 read reply
  QByteArray identityBlock() const;           // 64 bytes: device ID, PD tag
  QByteArray announcement(const std::array<uint8_t, 4>& ip, uint16_t port) const;  // 91 bytes

  // A device of the model with `modelId` (the type code that leads its serial
  // number) and `serialPortCount` ports: the device ID is the serial number
  // built from the model id, the production date and the series, as the
  // device was labelled in production; the PD tag names the model.
  void identifyAs(int modelId, int serialPortCount, const QByteArray& pdTagText);

  // The system-parameter write (code 4, 60-byte record): the device takes
  // what it stores, so that the next system-information read returns it.
  void takeSystemParameters(const QByteArray& record);
  // The serial writes of outputs, lamps, run flag, clock, identity, MAC,
  // gateway and Profibus change the device, so that the reads (the I/O
  // state for the outputs, the system information for the run flag) return
  // them. False for another code.
  bool takeSerialWrite(int code, const QByteArray& payload);

  // The AI writes of points and calibration (codes 6, 7, 17, 61, 90): the
  // device takes the values in the layout of the read that returns them (2,
  // 3, 18, 62, 89); true when `code` is one of them. Sensor types (5) and
  // alarm limits (51) are kept the same way by serialReplyPayload.
  bool takeAiWrite(int code, const QByteArray& payload);
  // The test and maintenance requests (codes 11, 43, 44, 60): noted in
  // testRequests; true when `code` is one of them.
  bool takeTestRequest(int code, const QByteArray& payload);
  QByteArray mixedZeroFullRecord() const;  // 260 bytes, the payload of the code 89 reply

  // A firmware block the device answers with a failure status is one it did
  // not take.
  void refuseLastBlock();

  // Parameter blocks kept from writes, by the read that returns them.
  std::map<int, QByteArray> serialStore;
  std::map<std::pair<uint16_t, uint16_t>, QByteArray> netStore;

  // Blocks (0-based, counted since the last start) whose acknowledgement the
  // device does not send, though it keeps the block; the same block sent
  // right after is taken as that block again, and acknowledged.
  std::set<int> silentBlockAcks;

 private:
  QByteArray defaultSerialRead(int code, int length) const;
  QByteArray defaultNetRead(uint16_t service, uint16_t key) const;
  bool takeNetWrite(uint16_t service, uint16_t item, const QByteArray& payload);
  // The slave table and the ZigBee radio (device_model_pages.cpp): true when
  // the request is theirs, with the reply (nullopt: silent) in `reply`.
  bool pageSerialReply(int code, const QByteArray& payload, std::optional<QByteArray>& reply);
  bool pageNetAnswer(const NetRequest& request, std::optional<NetAnswer>& answer);
  // AQ writes, either transport: the device keeps what it is told.
  void takeAqZeroFull(const QByteArray& block);  // modes 2, 3 store by type; 0, 1 set the outputs
  void takeAqValues(const QByteArray& slots);
  void takeAqTypes(const QByteArray& types);
  void takeAqCalibration(const QByteArray& values);
  QByteArray aqZeroFullTable() const;            // 131 bytes, the four tables
  QByteArray aqTypeRecord() const;               // 48 bytes: types, calibration at 16 + 2i
  void startUpgrade();                      // a start request: a new image begins
  bool takeBlock(const QByteArray& block);  // false: stay silent

  bool unacknowledgedBlock = false;  // the last block was kept but not acknowledged
  std::map<int, SerialHandler> serialHandlers_;
  std::map<std::tuple<uint8_t, uint16_t, uint16_t>, NetHandler> netHandlers_;
};

}  // namespace qlnf::sim

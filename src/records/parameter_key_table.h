#pragma once
// The keys of the parameter texts, one row per key and both ways: a row
// reads its key's value into a ParameterSnapshot (checking it), and writes
// that value back out for the mirror file. What a read value does on the
// window is the window's business; a read names the fields it filled, in
// order, so the window puts exactly those on its controls.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/vberror.h"
#include "records/parameter_snapshot.h"

namespace qlnf {

// What a read filled. Fields that several keys fill (the AI zero and full
// tables) are one field; each verification point is its own.
enum class KeyField : uint8_t {
  SerialNumber, HardwareNumber, Series, Version, ModuleAddress, HardAddress, InnerVersion, DeviceId, PdTag,
  Ip, Mac,
  PortParity, PortDataBits, PortStopBits, PortBaudRate, PortProtocol, PortMasterSlave,
  PortErrorCount, PortCommInterval, PortWaitTime, PortPacketInterval,
  BatteryVoltage, StbWidth, ColdJunction, AdFilter, ConversionRate, DiDebounce, IoProtection,
  ProductionDate, ProductionTime, UdpPort, ScanControl, ScanInterval,
  AiEngineering, AiInternal, AiLive, AiZero, AiFull,
  AiZeroBothKinds,  // voltageZero and currentZero at once
  AiFullBothKinds,  // voltageFull and currentFull at once
  VoltageZero, VoltageFull, CurrentZero, CurrentFull, AiZeroFullReference,
  Sensor, AiEnabled, AiUpperAlarm, AiLowerAlarm,
  AqType, AqCurrent, AqVoltage, AqEngineering,
  AqVerify0mA, AqVerify10mA, AqVerify20mA, AqVerify0V, AqVerify10V, AqVerify20V, AqVerifyDqLow, AqVerifyDqHigh,
  StaffNumber, DepartmentNumber, BinFileName, BinVersion, BootVersion,
};

// The order's keys: they steer the production run and the upload gate, so
// only the operator's command line gives them. No file carries them.
struct OrderKeys {
  QString staffNumber, departmentNumber, binFileName, binVersion, bootVersion;
};

// One field filled, at `index` of its array (0 for a single value; the
// channel for a verification point).
struct KeySlot {
  KeyField field;
  int index = 0;
};

// What reading one record gave: the values, which of them it filled in
// order, and the refusal that stopped it. A refused record keeps the
// fields filled before the refusal: the window still shows them.
struct ParameterRead {
  ParameterSnapshot values;
  OrderKeys order;
  std::vector<KeySlot> filled;
  std::optional<TrappedError> refusal;

  void fill(KeyField field, int index = 0) { filled.push_back({field, index}); }
};

// What a key needs of the device before it is taken.
enum class KeyNeeds { Nothing, PortN, AiChannels, AqChannelN };

struct KeyRow {
  QString key;             // a fixed key, or a numbered key's tail after the number
  bool numbered = false;
  int first = 0, last = 0;  // the numbers a numbered key takes
  KeyNeeds needs = KeyNeeds::Nothing;
  bool commandLineOnly = false;
  // Throws TrappedError for a value that cannot be taken.
  std::function<void(ParameterRead&, int n, const QString& value)> read;
  // The value a line of this key carries; empty for a key the mirror file
  // does not write under this name.
  std::function<QString(const ParameterSnapshot&, int n)> write;
};

// What a key names: its row and number; no row for a key of no row.
struct KeyMatch {
  const KeyRow* row = nullptr;
  int n = 0;
};

// "12路AI实时值": a number (no sign, no leading zero, two digits at most),
// then a row's tail. Fixed keys are looked up first.
KeyMatch matchParameterKey(const QString& key);

// The row of a fixed key or of a numbered key's tail; the writers use it.
const KeyRow& parameterKeyRow(const QString& keyOrTail);

// What the device shows of itself that decides whether a key is taken.
struct KeyDevice {
  int serialPortCount = 0;
  int aiMaxIndex = -1;
  int aqMaxIndex = -1;
};

// Whether `match` sets anything on this device (the source aside).
bool keyTaken(const KeyMatch& match, const KeyDevice& device);

// Reads one record's value through its row; a refusal is kept in `read`.
ParameterRead readParameterKey(const KeyMatch& match, const QString& value);

}  // namespace qlnf

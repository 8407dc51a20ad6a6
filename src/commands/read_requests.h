#pragma once
// Serial requests of the plain reads and the device tests, as values: the
// function code (most without payload) and the reply length it expects.
// The alternating measurement poll, the I/O read that turns the poll slot
// into it, the slave-row walk and the lamp-board check read link state.
#include <cstdint>
#include <optional>

#include "link/device_operation.h"

namespace qlnf {

struct DeviceConfiguration;

// Number the sequencer runs for the serial measurement poll.
constexpr int16_t kMeasurementPoll = 8;
// The digital-output write, 14 in both command sets.
constexpr int16_t kDigitalOutputWrite = 14;

inline SerialRequest GetSysInfo() { return serialRead(1, 111); }
inline SerialRequest GetZero() { return serialRead(2, 71); }
inline SerialRequest GetFull() { return serialRead(3, 71); }
inline SerialRequest GetPrjval() { return serialRead(18, 55); }
inline SerialRequest GetPdtag() { return serialRead(21, 71); }
inline SerialRequest ReadClock_S() { return serialRead(19, 15); }
inline SerialRequest ReadLightState() { return serialRead(23, 25); }
inline SerialRequest ReadMAC() { return serialRead(37, 13); }
inline SerialRequest ReadAQType() { return serialRead(39, 55); }
inline SerialRequest ReadAQZeroFull() { return serialRead(35, 134); }
inline SerialRequest ReadAQDQState() { return serialRead(42, 9); }
inline SerialRequest ReadFreshAI() { return serialRead(50, 73); }
inline SerialRequest StartRamTest() { return serialRead(40, 8); }
inline SerialRequest GetSD() { return serialRead(99, 8); }
// Stop the device's program and clear it.
inline SerialRequest WriteClearCode() { return serialRead(43, 7); }

// The measurement poll alternates between the measurement the display shows
// (MeasurementKind: temperatures, A/D codes or voltages) and the I/O state;
// `link.readDataToggle()` says which is next. An unknown kind sends nothing.
std::optional<SerialRequest> ReadData(OperationContext& link, uint8_t measurementKind);

// The I/O-state read. On a device with AI channels it turns the slot it runs
// from into the measurement poll, so the cyclic poll in slot 0 becomes the
// alternating measurement / I/O read. Logs "ReadDIDO(Form1)" and sends
// nothing when the top is outside the stack.
std::optional<SerialRequest> ReadDIDO(OperationContext& link, const DeviceConfiguration& config);

// One slave row per request: p0 the row (RequestIndex, raised by one), p1 1;
// consecutive reads walk the rows.
SerialRequest ReadSlaveInfo(OperationContext& link);

// Lamp-board self check on (RequestIndex 1) or off (0).
SerialRequest WriteCheckLight(const OperationContext& link);

}  // namespace qlnf

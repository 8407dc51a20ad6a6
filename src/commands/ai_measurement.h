#pragma once
// Live values of the AI channels and the I/O state that the cyclic poll
// fetches: the replies decoded into the measurement and I/O tables and into
// what the window shows, and the network poll's choice of read.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>


namespace qlnf {

struct AiTables;
struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceSystemInfo;
struct IoTables;

// What the live boxes ChnlDis(0..15) and the temperature summary show; an
// empty entry is left as it is.
struct AiLiveValues {
  std::array<std::optional<QString>, 16> ChnlDis{};
  std::optional<QString> Text_Average;
};

// Serial replies (frame in): code 8 A/D codes and code 12 voltages fill
// their table for all 16 channels; code 9 temperatures too, with the
// summary: "Error" when a channel of the set lies outside 2000..4000, else
// the mean of 3000 - T over the set, rounded half to even. The live boxes
// show the channels of the set. A frame too short raises before anything
// is taken.
AiLiveValues takeSerialAdCodes(const QByteArray& frame, AiTables& tables, const DeviceConfiguration& config);
AiLiveValues takeSerialTemperatures(const QByteArray& frame, AiTables& tables, const DeviceConfiguration& config);
AiLiveValues takeSerialVoltages(const QByteArray& frame, AiTables& tables, const DeviceConfiguration& config);

// Network read replies of items 8, 9 and 12 (datagram in): only the channels
// of the set are taken and shown; the summary is left alone.
AiLiveValues takeNetAdCodes(const QByteArray& datagram, AiTables& tables, const DeviceConfiguration& config);
AiLiveValues takeNetTemperatures(const QByteArray& datagram, AiTables& tables, const DeviceConfiguration& config);
AiLiveValues takeNetVoltages(const QByteArray& datagram, AiTables& tables, const DeviceConfiguration& config);

// The I/O buttons ComdIO, the AQ boxes txtAQ, the hardware address and the
// battery voltage as an I/O-state reply leaves them.
struct IoButtonShown {
  int index = 0;        // ComdIO(index)
  bool on = false;      // green, else grey
  bool enable = false;  // the button is enabled as well
  bool operator==(const IoButtonShown&) const = default;
};
struct IoStateDisplay {
  std::vector<IoButtonShown> ComdIO;  // in the order they are painted
  std::vector<QString> txtAQ;         // channels 0, 1, ...
  bool enableSetAO = false;
  std::optional<QString> txt_HardAddr;
  std::optional<QString> txtCellPressure;
};

// The serial reply of code 13. Fills `shown` as it goes: an index beyond a
// table or the buttons raises, and what was stored and gathered before
// stays, so the caller can still show it. While an output write waits on
// the stack (`outputWriteQueued`) the output table keeps what the operator
// set in it: a read that was already on its way must not undo a click
// before the write sends it. The button colours follow the device either way.
// The hardware address goes into the record's SysInfo.
void takeSerialIoState(const QByteArray& frame, IoTables& tables, DeviceRecord& record, IoStateDisplay& shown,
                       bool outputWriteQueued = false);
// The network read reply of item 13: DI bits of inputs 0..7 at p0, DQ bits
// of outputs 0..7 at p1 (inputs and outputs from 8 on keep their state), AQ
// values of channels 0..AqMaxIndex from p2, hardware address p18, battery
// p19 on the devices that report it (else the box is emptied). A datagram
// too short raises before anything is taken.
IoStateDisplay takeNetIoState(const QByteArray& datagram, IoTables& tables, DeviceRecord& record,
                              bool outputWriteQueued = false);

// Texts of the I/O record: an AQ value in thousandths (-1500 -> "-1.5") and
// the battery in tenths of a volt (36 -> "3.6").
QString aqValueText(int16_t thousandths);
QString batteryText(uint8_t tenths);

// The network cyclic poll: on alternate calls the read of the chosen
// measurement (item 9 temperatures, 8 A/D codes, 12 voltages) and of the
// I/O state (item 13), each of service 10003 with index 0. `toggle` (0 or 1)
// lives as long as the window. Without AI channels the I/O state on every
// call, the toggle left alone.
std::optional<int32_t> CircularRead(int16_t& toggle, const DeviceConfiguration& config, uint8_t measurementKind);

}  // namespace qlnf

#pragma once
// The I/O tests and the device maintenance as values: DO outputs and the
// lamp board, the extended-RAM test, run control, stop and clear, the
// restore of selected parameter groups, the SD-card test and the network
// user block. Builders take the tables and window values and return the
// bytes they send; decoders take the reply (a serial frame, payload from
// byte 3, or a network datagram, data from byte 12) and return what the
// window shows. A record too short for what a decoder reads changes nothing.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qlnf {

struct DeviceRecord;
struct IoTables;
struct SerialRequest;

// ---------------------------------------------------------------- DO outputs
// All 48 outputs, whatever the model has: byte k carries outputs 8k..8k+7,
// bit j = DoStates(8k + j) (any non-zero entry counts as on).
QByteArray DigitalOutputBits(const IoTables& device);
// Serial command 14 (function code 14, reply 13 bytes).
SerialRequest WriteDo(const IoTables& device);
// Network block of the DO write (10003/14): the same six bytes.
inline QByteArray StoreDOstate(const IoTables& device) { return DigitalOutputBits(device); }

// The DO buttons ComdIO(0..dqMaxIndex) after a DO write reply, from the
// table (the reply's own bytes are not read): on (green) or off (grey).
struct DoButtonsShown {
  std::vector<bool> on;
};
DoButtonsShown DoButtonsFromStates(const IoTables& device, int16_t dqMaxIndex);

// ---------------------------------------------------------------- lamp board
// LampStates(0..17), one lamp per byte: the 16 slave lamps, RUN, SPD.
QByteArray LampStateBlock(const IoTables& device);
// Serial command 24 (function code 24, reply 25 bytes).
SerialRequest WriteLightState(const IoTables& device);
// Network block of the lamp write (10003/12).
inline QByteArray StoreLightState(const IoTables& device) { return LampStateBlock(device); }
// Network block of the lamp-board check (10003/23): the low byte of
// RequestIndex, 1 start or 0 stop, which also stands in the request's index.
QByteArray WriteCheckLightBlock(int32_t requestIndex);

// LightState(k) green when its state is 1, grey for any other value.
struct LampsShown {
  std::array<uint8_t, 18> states{};
};
// Serial reply 23: LampStates(0..17) := p0..p17. A frame without all 18
// bytes raises subscript before anything is stored.
LampsShown ReadLightStateReply(const QByteArray& frame, IoTables& device);
// Network read reply of 10003/10: the first 18 data bytes (later ones are
// not used). A datagram without them is logged as
// DistributeLightState(Form1) and changes nothing.
std::optional<LampsShown> DistributeLightState(const QByteArray& datagram, IoTables& device);

// ---------------------------------------------------------------- extended RAM
// ram_sap(i) red when area i failed (bit i of the result), green otherwise.
struct RamTestShown {
  std::array<bool, 8> failed{};
};
// The result byte at `at` of `bytes`: the payload of serial reply 40 (at 0)
// or the datagram of the network read 10003/18 (at kNetworkDataAt). A reply
// without it is logged as DistributeRamTest(Form1) and changes nothing.
std::optional<RamTestShown> DistributeRamTest(const QByteArray& bytes, qsizetype at);

// ---------------------------------------------------------------- run control
// bt_RunStop as the window holds it: grey, exactly RGB(192, 192, 192), while
// the device is stopped.
struct RunButtonState {
  bool grey = false;
};
// The run byte (1 run when the button is grey, else 0 stop), remembered in
// RunStopSent until its reply. Serial command 49 sends it as p0 (reply 8
// bytes), the network write 10003/25 as its one-byte block.
uint8_t WriteRunStop(const RunButtonState& button, DeviceRecord& device);
// bt_RunStop after a run/stop reply: green when the device was asked to run.
struct RunButtonShown {
  bool running = false;
};
// The reply shows the byte that was sent; a reply with no run request
// outstanding shows nothing.
std::optional<RunButtonShown> RunStopReply(DeviceRecord& device);

// ---------------------------------------------------------------- stop and clear
// Network block of the stop-and-clear write (10003/22): a block of its own,
// empty like the serial request's payload, never the previous write's.
inline QByteArray WriteClearCodeBlock() { return {}; }

// ---------------------------------------------------------------- restore selected
// 0x55, 0xAA and the group mask: serial p0..p2 of code 56, network block of
// 10003/28 (ResumeParam_E).
QByteArray RestoreSelection(uint8_t groupMask);
QByteArray ResumeParam_E(const DeviceRecord& device);

// ---------------------------------------------------------------- SD card
// txtSDtest: the result byte as unsigned decimal text.
struct SdTestShown {
  QString text;
};
// Serial reply 99; raises subscript when p0 is missing.
SdTestShown GetSDReply(const QByteArray& frame);

// ---------------------------------------------------------------- user block
// The file a network user-block read appends to: the DeviceID with every
// character but ASCII letters, digits, "-", "_" and "." made "_", a name
// the system keeps for a device (CON, NUL, COM1...) prefixed with "_", then
// ".DAT". It has no directory part, so it always lies in the working
// directory.
QString UserBlockFileName(const QString& devId);
// Appends datagram bytes 14 to the end to that file (created when missing).
// A datagram shorter than 14 bytes, or a file that cannot be written, is
// logged naming `procedure`; false then.
bool AppendUserBlock(const QByteArray& datagram, const QString& devId,
                     const QString& procedure = QStringLiteral("wsckR_W_DataArrival(Form1)"));

}  // namespace qlnf

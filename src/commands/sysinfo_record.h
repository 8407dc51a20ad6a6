#pragma once
// The system-information record of the device (reply to the serial function
// code 1 and the network read of service 10003 item 1) decoded into SysInfo
// and into the few window fields the record carries besides it.
//
// Both decoders read every field through the bounds-checked readers, in the
// order the window shows them; a reply too short for a field
// ends the decode there: the fields before keep their new values, the
// extras say `complete == false`, one error-log line names the procedure,
// and the caller must not run the system-information display.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qlnf {

struct DeviceConfiguration;
struct DeviceRecord;
struct DeviceSystemInfo;

inline QString noUserProgramText() { return QStringLiteral("无用户程序，请升级用户程序"); }
inline QString parameterErrorText() { return QStringLiteral("设备参数错误，请恢复默认参数"); }

// What a decode shows outside SysInfo; an absent field was not reached.
struct SysInfoExtras {
  std::optional<QString> bootCaption;          // caption of lb_BookNo
  bool noUserProgram = false;                  // message box noUserProgramText(), OK, application title
  std::optional<int16_t> ioProtection;         // serial only: IoProtection
  // Port counters as the texts to show; index 1 = port 2, index 2 = port 3
  // (index 0 is never set: port 1's counters live in SysInfo).
  std::array<std::optional<QString>, 3> txtSubErr, txtSubcommIntv, txtSubWaitTime;
  bool enableRamTest = false;                  // serial only: bt_CheckRAM enabled
  std::optional<std::array<bool, 8>> flashRed; // shpFlash(i): red when set, green when clear
  bool parameterError = false;                 // message box parameterErrorText() after the lamps
  bool queueMixedZeroFullRead = false;         // serial only: push command 89 (mixed zero/full read)
  bool versionRead = false;                    // serial only: SysInfo.VersionByte came with the record
  bool aqCalibrationRead = false;              // network only: SysInfo.AqCalibration came with the record
  bool complete = false;                       // decoded to the end: run ShowSysInfo
};

// Serial reply of function code 1 (the whole frame, payload from byte 3).
// Errors are logged as comm1_OnComm(Form1), as the serial receiver's.
// `serialChosen`: optComm(0) is selected (the mixed zero/full read is queued
// only then).
SysInfoExtras SysInfoReplyCore(const QByteArray& frame, bool serialChosen, DeviceSystemInfo& info);

// Network read reply of service 10003 item 1 (the whole datagram, data from
// byte 12): the decoder of the network system-parameter row, whose window
// shows the result. Errors are logged as DistributeSysParam(Form1).
SysInfoExtras DistributeSysParamCore(const QByteArray& datagram, DeviceSystemInfo& info);

// The DI debounce as the window shows it: the stored 16-bit count of tenths
// divided by ten (25 gives 2.5, 300 gives 30, 3000 gives 300).
QString DiDebounceText(uint16_t tenths);

// The boot-loader byte: high nibble major, low nibble minor, in decimal
// ("1.10" for 0x1A).
QString BootVersionText(uint8_t bootByte);

}  // namespace qlnf

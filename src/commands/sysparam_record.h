#pragma once
// The system-parameter writes: the 60-byte serial record of function code 4,
// the short network block (84 bytes) and the long record (213 bytes, in a
// 232-byte network block or as a serial payload). Each builder takes
// SysInfo, the device configuration and IoProtection, the port boxes and
// the long record's fields from SysParamWindow, and returns the bytes that
// go on the line as they are; they are sent only when the build is complete.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "commands/sysparam_window.h"

namespace qlnf {

struct RecordBuild {
  // Serial builders: the payload of function code 4 (the record alone;
  // the link adds code, CRC and the frame around it). Network builders: the
  // write block. When the build stops, the bytes are filled up to the
  // failing field.
  QByteArray bytes;
  bool complete = false;
  // A refusal the operator sees (else the failure went to the error log
  // only, naming the builder).
  std::optional<OperatorMessage> message;
  int focusMacBox = -1;                 // txt_MAC(k) takes the focus with its text selected
  std::optional<QString> newDevIdText;  // the serial long form rewrites txtDevID
};

constexpr uint8_t kSysParamWriteCode = 4;
constexpr int16_t kSerialRecordSize = 60;
constexpr int16_t kSerialLongRecordSize = 213;
// The device answers command 4 with a frame as long as the request's.
constexpr int16_t kSysParamReplyLength = kSerialRecordSize + 7;

// Serial command 4: the 60-byte SerialSystemParameterRecord.
RecordBuild SetSysInfoCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                           const DeviceConfiguration& config, int16_t ioProtection);
// Network command 4, short form: 84-byte block.
RecordBuild StoreSysInfoCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                             const DeviceConfiguration& config);
// Network command 4, long form: 232-byte block with the SystemParameterRecord.
RecordBuild StoreSysInfoFixCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                                const DeviceConfiguration& config);
// The long record as a serial payload (no command sends it).
RecordBuild SetSysInfoFixCore(const SysParamWindow& window, const DeviceSystemInfo& info,
                              const DeviceConfiguration& config);

// True when the long network record sends the alarm limits of AI channel
// `channel`: a channel of the set (extra-range channels included) up to 12.
// It writes those of channels 0..7 and refuses the others as it does them;
// the whole-download check asks the same of each channel.
bool longRecordSendsAlarmLimits(const DeviceConfiguration& config, int channel);

// True when the device takes the long network record: device type 0x1D or
// 0x21, or firmware above 0x2553, or from 0x1107 to 0x1FFF.
bool UsesLongSystemParameterRecord(const DeviceSystemInfo& info);

}  // namespace qlnf

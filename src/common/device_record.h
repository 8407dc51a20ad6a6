#pragma once
// The device's own record: its system information, the configuration of the
// model applied to the window, and the identity and run-control fields the
// requests and replies carry. Decoders of the system information and the
// identity block fill it; the channel guards read its configuration.
#include <QByteArray>
#include <cstdint>

#include "common/device_configuration.h"
#include "common/device_system_info.h"

namespace qlnf {

struct DeviceRecord : DeviceConfiguration {
  DeviceSystemInfo SysInfo;
  int16_t IoProtection = 0;                  // 0 or 1
  uint8_t RestoreGroupMask = 0;              // parameter groups of a restore of selected parameters
  uint16_t ModelCode = 0;                    // sent by serial command 100

  // ---- run control and identity
  int16_t RunStopSent = -1;                  // run byte of the run/stop request awaiting its reply; -1 none
  // Flags of a parameter write on its way to this device (0 or -1): while
  // set, the AQ zero/full write sends the write's values, and the first AQ
  // type reply clears its flag instead of refreshing the AQ panel. They go
  // with the device: a change of device drops the writes they wait for.
  int16_t AqZeroFullWritePending = 0;
  int16_t SuppressAqDqChange = 0;
  // 0 or -1: while set, the next network identity read keeps its block for
  // the identity write that follows instead of showing it.
  int16_t PdTagToPayload = 0;
  QByteArray PdTagBlock;                     // identity block (82 bytes) of the last network read shown
  QByteArray IdentityWriteBlock;             // fresh block of a flagged read; the next identity write takes it
  // Set by a network pick: the internal AI calibration is read once the
  // picked device's own system information has applied its model (a model
  // with AI channels). The pick's start-up asks for it before any model is
  // known, so its channel guard skips it there.
  bool InternalCalibrationAwaitsModel = false;

  bool operator==(const DeviceRecord&) const = default;
};

}  // namespace qlnf

#pragma once
// The AQ calibration station's state that the main window and the device
// link touch: whether the station owns the device, the transport it works
// over and the two measuring instruments, and the verification results
// that the mirror file and the upload text carry.
#include <QString>
#include <array>
#include <cstdint>

namespace qlnf {

// One result text per AQ channel; empty means no result.
using AqVerifyTexts = std::array<QString, 8>;

struct AqStationState {
  int16_t AqStationOpen = 0;
  int16_t SerialMode = -1;                   // -1 serial, 0 network
  QString CurrentMeterIp, VoltageMeterIp;
  int16_t ExtraReadCount = 0;
  AqVerifyTexts AqVerify0mA, AqVerify10mA, AqVerify20mA;
  AqVerifyTexts AqVerify0V, AqVerify10V, AqVerify20V;
  AqVerifyTexts AqVerifyDqLow, AqVerifyDqHigh;
  int16_t MirrorLoaded = 0;                  // -1 after a mirror import, until the station shows it
};

}  // namespace qlnf

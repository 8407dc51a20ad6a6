#pragma once
// The AQ calibration station's state that the main window and the device
// link touch: whether the station owns the device, the transport it works
// over and the two measuring instruments.
#include <QString>
#include <cstdint>

namespace qlnf {

struct AqStationState {
  int16_t AqStationOpen = 0;
  int16_t SerialMode = -1;                   // -1 serial, 0 network
  QString CurrentMeterIp, VoltageMeterIp;
  int16_t ExtraReadCount = 0;
};

}  // namespace qlnf

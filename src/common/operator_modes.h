#pragma once
// The modes the operator sets for the device being worked with: what the
// poll measures and the calibration modes. They stay across a change of
// device.
#include <cstdint>

namespace qlnf {

struct OperatorModes {
  uint8_t MeasurementKind = 0;               // what the poll reads: 0 temperatures, 1 A/D codes, 2 voltages
  uint8_t ZfMode = 0;                        // zero/full calibration mode: 0 off, 1 zero, 2 full
  uint8_t ZfChannel = 0;                     // cursor of that mode: the channel being calibrated
  uint8_t SelfCalMode = 0;                   // self calibration: 0 gain, 1 offset

  bool operator==(const OperatorModes&) const = default;
};

}  // namespace qlnf

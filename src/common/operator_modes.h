#pragma once
// The modes the operator sets for the device being worked with: what the
// poll measures, the calibration modes and the AQ write flags.
#include <cstdint>

namespace qlnf {

struct OperatorModes {
  uint8_t MeasurementKind = 0;               // what the poll reads: 0 temperatures, 1 A/D codes, 2 voltages
  uint8_t ZfMode = 0;                        // zero/full calibration mode: 0 off, 1 zero, 2 full
  uint8_t ZfChannel = 0;                     // cursor of that mode: the channel being calibrated
  int16_t AqZeroFullWritePending = 0;        // 0 or -1
  int16_t SuppressAqDqChange = 0;
  uint8_t SelfCalMode = 0;                   // self calibration: 0 gain, 1 offset
};

}  // namespace qlnf

#pragma once
// The AQ calibration station's state that the main window and the device
// link touch: whether the station owns the device, the transport it works
// over and the two measuring instruments, and the verification results
// that the mirror file and the upload text carry.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "common/aq_verify_texts.h"

namespace qlnf {

struct AqStationState {
  int16_t AqStationOpen = 0;
  int16_t SerialMode = -1;                   // -1 serial, 0 network
  QString CurrentMeterIp, VoltageMeterIp;
  int16_t ExtraReadCount = 0;
  AqVerifyTexts AqVerify0mA, AqVerify10mA, AqVerify20mA;
  AqVerifyTexts AqVerify0V, AqVerify10V, AqVerify20V;
  AqVerifyTexts AqVerifyDqLow, AqVerifyDqHigh;
  int16_t MirrorLoaded = 0;                  // -1 after a mirror import, until the station shows it

  // ---- the station's own work, kept while the program runs (only
  // AqStationOpen and AqDedicatedDq are reset when its window closes).
  int16_t AqAutoOption = 0, AqManualOption = 0;
  int16_t AqType = 0;                        // 1 current, 2 voltage, 3 DQ; 0 before a set-up
  int16_t AqVerifyKind = 0, AqVerifyStep = 0, AqReadsLeft = 0, AqManualPoint = 0;
  int16_t AqStop = 0;
  int16_t AqAutoCalibrating = 0, AqCalibratedKind = 0, AqCalibrationState = 0;
  int16_t AqManualAdjusting = 0, AqAdjustPoint = 0;
  int16_t AqDedicatedDq = 0;
  AqVerifyTexts AqZeroMeasured, AqFullMeasured;
  uint8_t DqByte = 0;
  std::vector<uint8_t> AqTypes;
  // The mode word of the zero/full block (8: zero values, then full ones).
  int32_t AqModeWord = 0;
  // The task stack: slots 1 to 10000, slot 0 never written; never emptied
  // as a whole. A set-up's own DQ task carries the fixture byte to the
  // voltage meter: it is marked in its slot, so no other task changes
  // destination. The same tag tells the tasks of a calibration or a
  // verification run from others.
  static constexpr int kAqTaskSlots = 10001;
  int16_t AqTaskStackTop = 0;
  std::array<int16_t, kAqTaskSlots> AqTaskStack{};
  std::array<uint8_t, kAqTaskSlots> AqTaskTag{};   // 0, or what the task belongs to (station tags)
};

}  // namespace qlnf

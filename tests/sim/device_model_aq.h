#pragma once
// What the simulated device's AQ channels really put out, for the meters:
// each channel has a response that a test sets (its output at the raw zero
// and at the raw full point, e.g. 5.1 and 15.3 mA), linear between them. The
// zero/full outputs (modes 0 and 1) drive the raw points; an output value
// goes through the stored zero/full table of the channel's type, so it is
// right only once a calibration stored what the raw points put out.
// Switching channels put out the DQ levels by their AQ-as-DQ bit.
#include <array>

namespace qlnf::sim {

class DeviceModel;

struct AqResponse {
  double atZero = 0;  // mA or V at the raw zero point
  double atFull = 0;  // at the raw full point
  // The most the channel can put out, whatever it is told (a channel with
  // too little gain to reach its range); 0: no limit.
  double ceiling = 0;
};

struct AqFixture {
  enum class Drive { Value, Zero, Full };
  std::array<AqResponse, 8> response{};
  std::array<Drive, 8> drive{};
  double dqHigh = 21.0, dqLow = -2.0;  // V
  // False: the device acknowledges the zero and full values it is sent
  // (modes 2 and 3) and keeps none of them.
  bool keepsZeroFull = true;
  // Every channel driven to a raw point, or back to its output value.
  void driveAll(Drive d) { drive.fill(d); }
};

// What channel `channel` puts out now: mA for a current channel, V for a
// voltage or switching one.
double aqOutput(const DeviceModel& model, int channel);

}  // namespace qlnf::sim

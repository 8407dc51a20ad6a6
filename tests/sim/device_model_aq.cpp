/*
 * Works out the level an AQ channel puts out, from the model's stored channel values and the
 * test's AQ fixture. A switching channel (type 2) gives the fixture's DQ high or low level by its
 * bit. Any other channel gives its raw zero or raw full response when the fixture drives it there.
 * Otherwise its value is mapped linearly between those responses, and a positive ceiling caps the
 * result.
 */
#include "sim/device_model_aq.h"

#include "sim/device_model.h"

namespace qlnf::sim {

namespace {

double unlimitedOutput(const DeviceModel& m, size_t j) {
  const uint8_t type = m.channels.aqTypes[j];
  const AqResponse& r = m.aqFixture.response[j];
  switch (m.aqFixture.drive[j]) {
    case AqFixture::Drive::Zero: return r.atZero;
    case AqFixture::Drive::Full: return r.atFull;
    case AqFixture::Drive::Value: break;
  }
  // Type 0 reads the voltage table and every other type the current table; the stored points are
  // in thousandths.
  const double zero = (type == 0 ? m.channels.aqVoltageZero : m.channels.aqCurrentZero)[j] / 1000.0;
  const double full = (type == 0 ? m.channels.aqVoltageFull : m.channels.aqCurrentFull)[j] / 1000.0;
  // Equal points would divide by zero, so the channel answers its zero response.
  if (full == zero) return r.atZero;
  // Not clamped: zero 4000, full 20000 and value 12000 give 0.5, so with responses 5.1 and 15.3
  // the output is 10.2; values outside the points extrapolate.
  const double position = (m.channels.aqValues[j] / 1000.0 - zero) / (full - zero);
  return r.atZero + position * (r.atFull - r.atZero);
}

}  // namespace

double aqOutput(const DeviceModel& m, int channel) {
  const auto j = static_cast<size_t>(channel);
  if (m.channels.aqTypes[j] == 2) return (m.channels.aqDqBits >> channel) & 1 ? m.aqFixture.dqHigh : m.aqFixture.dqLow;
  const double out = unlimitedOutput(m, j);
  const double ceiling = m.aqFixture.response[j].ceiling;
  // A ceiling of 0 or below leaves the output as it is.
  return ceiling > 0 && out > ceiling ? ceiling : out;
}

}  // namespace qlnf::sim

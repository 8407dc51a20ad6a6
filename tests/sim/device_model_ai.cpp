// The simulated device's side of the AI writes: each changes the channel
// data that its read-back returns, so a write followed by its read shows
// what the device now holds.
#include "common/bytes.h"
#include "sim/device_model.h"

namespace qlnf::sim {

bool DeviceModel::takeAiWrite(int code, const QByteArray& p) {
  ChannelData& c = channels;
  switch (code) {
    case 6:
    case 7:
      for (int i = 0; i < 16; ++i) (code == 6 ? c.zeroPoints : c.fullPoints)[i] = i32(p, 4 * i);
      return true;
    case 17:  // engineering values; the sensor types stay
      for (int i = 0; i < 16; ++i) c.engineering[i] = i16(p, 2 * i);
      return true;
    case 61:
      for (int i = 0; i < 16; ++i) c.internal[i] = i16(p, 2 * i);
      return true;
    case 90:
      for (int i = 0; i < 16; ++i) {
        c.voltageZero[i] = i32(p, 4 * i);
        c.voltageFull[i] = i32(p, 64 + 4 * i);
        c.currentZero[i] = i32(p, 128 + 4 * i);
        c.currentFull[i] = i32(p, 192 + 4 * i);
      }
      c.zeroFullReference = i32(p, 256);
      return true;
    default:
      return false;
  }
}

QByteArray DeviceModel::mixedZeroFullRecord() const {
  QByteArray r(260, '\0');
  for (int i = 0; i < 16; ++i) {
    put32(r, 4 * i, static_cast<uint32_t>(channels.voltageZero[i]));
    put32(r, 64 + 4 * i, static_cast<uint32_t>(channels.voltageFull[i]));
    put32(r, 128 + 4 * i, static_cast<uint32_t>(channels.currentZero[i]));
    put32(r, 192 + 4 * i, static_cast<uint32_t>(channels.currentFull[i]));
  }
  put32(r, 256, static_cast<uint32_t>(channels.zeroFullReference));
  return r;
}

}  // namespace qlnf::sim

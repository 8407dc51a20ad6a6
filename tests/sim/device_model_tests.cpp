// The simulated device's side of the test and maintenance buttons.
#include "common/bytes.h"
#include "sim/device_model.h"

namespace qlnf::sim {

bool DeviceModel::takeTestRequest(int code, const QByteArray& payload) {
  switch (code) {
    case 11:
      testRequests.selfCalibration.push_back(payload.isEmpty() ? -1 : u8(payload, 0));
      return true;
    case 43:
      ++testRequests.programClears;
      return true;
    case 44:
      testRequests.lampBoard.push_back(payload.isEmpty() ? -1 : u8(payload, 0));
      return true;
    case 60:
      // The protection word, then two zero bytes; the next system
      // information shows it.
      if (payload.size() >= 2) sysInfo.ioProtection = i16(payload, 0);
      testRequests.ioProtection.push_back(payload.size() >= 2 ? i16(payload, 0) : -1);
      return true;
    default:
      return false;
  }
}

}  // namespace qlnf::sim

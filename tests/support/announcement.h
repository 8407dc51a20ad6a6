#pragma once
// A device's 91-byte announcement as it arrives on the discovery socket:
// kind 4, the device ID and PD tag, the device's address and its port.
#include <QByteArray>
#include <array>
#include <cstdint>

#include "common/bytes.h"

namespace qlnf::test {

inline QByteArray announcementDatagram(const std::array<uint8_t, 4>& ip, uint16_t port,
                                       const QByteArray& deviceId = {}, const QByteArray& pdTag = {}) {
  QByteArray a(91, '\0');
  put8(a, 0, 4);
  putBytes(a, 8, deviceId.left(32));
  putBytes(a, 40, pdTag.left(32));
  for (int k = 0; k < 4; ++k) put8(a, 72 + k, ip[k]);
  put16(a, 87, port);
  return a;
}

}  // namespace qlnf::test

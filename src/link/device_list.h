#pragma once
// One device heard on the network: the fields of its first announcement and
// when it was last heard. An entry whose address is 0.0.0.0 is the empty
// entry that the list holds after a reset.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

namespace qlnf {

// The UDP port the devices send their announcements to; the program listens
// there, and no device serves its read/write service on it.
constexpr quint16 kDiscoveryPort = 12000;

struct DeviceListEntry {
  std::array<uint8_t, 4> Ip{};   // a.b.c.d, a first
  QByteArray HardwareNumber;     // 32 bytes as announced
  QByteArray PdTag;              // 32 bytes as announced
  uint16_t Port = 0;             // the device's read/write service port
  QDateTime LastHeard;
};

// "a.b.c.d", as the device list shows an address.
QString deviceAddressText(const std::array<uint8_t, 4>& ip);

}  // namespace qlnf

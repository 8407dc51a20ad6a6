/*
 * Creates the fake ports, sockets and timers that code under test asks for and hands ownership to
 * the caller. It keeps a raw pointer to each one and its place in a single creation count shared
 * by all kinds. linkPartsAfter uses those places to pick out one link's parts: the first serial
 * port made since a mark, then the sockets and timers made after that port.
 */
#include "support/fake_platform.h"

#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_parts.h"

namespace qlnf::test {

FakePlatform::FakePlatform() : dialogs_(std::make_unique<FakeDialogs>()) {}

FakePlatform::~FakePlatform() = default;

Dialogs& FakePlatform::dialogs() { return *dialogs_; }

std::unique_ptr<SerialPort> FakePlatform::createSerialPort() {
  auto p = std::make_unique<FakeSerialPort>();
  // The probe list is copied when the port is made, so a later change to existingPorts reaches
  // only the ports made after it.
  p->existingPorts = existingPorts;
  serialPorts.push_back(p.get());
  // made_ counts across all kinds, so places in the three lists can be compared with each other.
  serialMadeAt_.push_back(made_++);
  return p;
}

std::unique_ptr<UdpSocket> FakePlatform::createUdpSocket() {
  auto s = std::make_unique<FakeUdpSocket>();
  udpSockets.push_back(s.get());
  udpMadeAt_.push_back(made_++);
  return s;
}

std::unique_ptr<Timer> FakePlatform::createTimer() {
  auto t = std::make_unique<FakeTimer>();
  timers.push_back(t.get());
  timerMadeAt_.push_back(made_++);
  return t;
}

FakePlatform::LinkParts FakePlatform::linkPartsAfter(const Mark& before) const {
  // If no serial port was made since the mark, every part stays null.
  if (before.serialPorts >= serialPorts.size()) return {};
  const size_t port = serialMadeAt_[before.serialPorts];
  auto after = [port](const auto& made, const std::vector<size_t>& madeAt, size_t from, size_t k) {
    while (from < madeAt.size() && madeAt[from] < port) ++from;
    // A part asked for beyond those made is null.
    return from + k < made.size() ? made[from + k] : nullptr;
  };
  return {serialPorts[before.serialPorts],
          after(udpSockets, udpMadeAt_, before.udpSockets, 0),
          after(udpSockets, udpMadeAt_, before.udpSockets, 1),
          after(timers, timerMadeAt_, before.timers, 0),
          after(timers, timerMadeAt_, before.timers, 1),
          after(timers, timerMadeAt_, before.timers, 2),
          after(timers, timerMadeAt_, before.timers, 3)};
}

}  // namespace qlnf::test

#pragma once
// Any platform that keeps a plain pointer to each part it hands out, in
// order: on the real adapters a test finds a link's parts here as it does on
// the fake platform. The link is the only part of the program that asks for a
// serial port; its sockets (requests, announcements) and timers (sequencer,
// reply time-out, receive watchdog, pause) are the ones made right after it.
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/serial_port.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf::test {

template <class Base>
class KeepingPlatform : public Base {
 public:
  std::unique_ptr<SerialPort> createSerialPort() override { return keep(Base::createSerialPort(), serialPortsMade); }
  std::unique_ptr<UdpSocket> createUdpSocket() override { return keep(Base::createUdpSocket(), udpSocketsMade); }
  std::unique_ptr<Timer> createTimer() override { return keep(Base::createTimer(), timersMade); }

  std::vector<SerialPort*> serialPortsMade;
  std::vector<UdpSocket*> udpSocketsMade;
  std::vector<Timer*> timersMade;

  // The first link's parts.
  SerialPort& linkPort() const { return *serialPortsMade.at(0); }
  UdpSocket& linkSocket(size_t k) const { return *udpSocketsMade.at(firstAfterLinkPort(udpMadeAt_) + k); }
  Timer& linkTimer(size_t k) const { return *timersMade.at(firstAfterLinkPort(timerMadeAt_) + k); }

 private:
  template <class Part>
  std::unique_ptr<Part> keep(std::unique_ptr<Part> part, std::vector<Part*>& made) {
    made.push_back(part.get());
    if constexpr (std::is_same_v<Part, SerialPort>) serialMadeAt_.push_back(made_);
    if constexpr (std::is_same_v<Part, UdpSocket>) udpMadeAt_.push_back(made_);
    if constexpr (std::is_same_v<Part, Timer>) timerMadeAt_.push_back(made_);
    ++made_;
    return part;
  }
  size_t firstAfterLinkPort(const std::vector<size_t>& madeAt) const {
    const size_t port = serialMadeAt_.at(0);
    size_t k = 0;
    while (k < madeAt.size() && madeAt[k] < port) ++k;
    return k;
  }
  size_t made_ = 0;
  std::vector<size_t> serialMadeAt_, udpMadeAt_, timerMadeAt_;
};

}  // namespace qlnf::test

#pragma once
// The platform of the unit tests: nothing runs by itself; a test delivers
// bytes and datagrams, fires timers and scripts the answers of message boxes
// and file dialogs, then inspects what happened. Each fake has a header of
// its own (fake_serial_port.h, fake_udp_socket.h, fake_timer.h,
// fake_dialogs.h): a test includes the ones whose parts it drives, and a
// file that only hands the platform on includes none of them.
#include <QList>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace qlnf::test {

class FakeDialogs;
class FakeSerialPort;
class FakeTimer;
class FakeUdpSocket;
struct LinkParts;

class FakePlatform : public Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  std::unique_ptr<SerialPort> createSerialPort() override;
  std::unique_ptr<UdpSocket> createUdpSocket() override;
  std::unique_ptr<Timer> createTimer() override;
  Dialogs& dialogs() override;
  FakeDialogs& fakeDialogs() { return *dialogs_; }
  // Every object created, in creation order (owned by whoever asked for it).
  std::vector<FakeSerialPort*> serialPorts;
  std::vector<FakeUdpSocket*> udpSockets;
  std::vector<FakeTimer*> timers;
  // Applied to every serial port created from now on (port probe tests).
  QList<int> existingPorts;

  // What one device link made for itself. A link asks its platform first
  // for its serial port, then its request and discovery sockets, then its
  // sequencer, reply time-out, receive watchdog and pause timers: the first
  // serial port made after mark(), and the sockets and timers made after it
  // (the window makes its own timers before its link). A part a subclass
  // made with a real adapter stays null.
  struct Mark {
    size_t serialPorts = 0, udpSockets = 0, timers = 0;
  };
  Mark mark() const { return {serialPorts.size(), udpSockets.size(), timers.size()}; }
  using LinkParts = test::LinkParts;
  LinkParts linkPartsAfter(const Mark& before) const;

 protected:
  // A subclass that makes a real serial port notes it here, so the parts
  // made after it are still found (its Comm1 stays null).
  void noteRealSerialPort() {
    serialPorts.push_back(nullptr);
    serialMadeAt_.push_back(made_++);
  }

 private:
  std::unique_ptr<FakeDialogs> dialogs_;
  // When each part was made, counted over all kinds.
  size_t made_ = 0;
  std::vector<size_t> serialMadeAt_, udpMadeAt_, timerMadeAt_;
};

}  // namespace qlnf::test

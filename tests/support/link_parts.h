#pragma once
// What one device link made for itself on the fake platform: the fakes it
// was handed, in the roles the link gives them.

namespace qlnf::test {

class FakeSerialPort;
class FakeTimer;
class FakeUdpSocket;

struct LinkParts {
  FakeSerialPort* Comm1 = nullptr;
  FakeUdpSocket* wsckR_W = nullptr;
  FakeUdpSocket* wsckDeviceQuery = nullptr;
  FakeTimer* Timer1 = nullptr;
  FakeTimer* Timer2 = nullptr;
  FakeTimer* timMscon = nullptr;
  FakeTimer* Sleep_Timer = nullptr;
};

}  // namespace qlnf::test

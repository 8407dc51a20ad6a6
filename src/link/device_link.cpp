#include "link/device_link.h"

namespace qlnf {

DeviceLink::DeviceLink(Platform& platform, LinkHost& host, DeviceState& device, ProductionState& production,
                       AqStationState& aqStation)
    : platform_(platform), host_(host), device_(device), production_(production), aqStation_(aqStation) {
  Comm1 = platform_.createSerialPort();
  wsckR_W = platform_.createUdpSocket();
  for (auto* t : {&Timer1, &Timer2, &timMscon, &Sleep_Timer}) *t = platform_.createTimer();
  Timer1->onTick = [this] { Timer1_Timer(); };
  Timer2->onTick = [this] { Timer2_Timer(); };
  timMscon->onTick = [this] { timMscon_Timer(); };
  Sleep_Timer->onTick = [this] { Sleep_Timer_Timer(); };
  Comm1->onReceive = [this] { Comm1_OnComm(); };
  // Every timer starts stopped; the window gives them their designed
  // intervals.
}

DeviceLink::~DeviceLink() {
  Comm1->onReceive = nullptr;
  for (auto* t : {&Timer1, &Timer2, &timMscon, &Sleep_Timer}) (*t)->onTick = nullptr;
}

}  // namespace qlnf

#include "link/device_link.h"

#include "common/errorlog.h"
#include "link/link_helpers.h"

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
  Comm1->onLost = [this] { Comm1_OnLost(); };
  wsckR_W->onDatagram = [this](const QByteArray& datagram, const QString& fromHost, quint16 fromPort) {
    wsckR_W_DataArrival(datagram, fromHost, fromPort);
  };
  // Every timer starts stopped; the window gives them their designed
  // intervals.
}

DeviceLink::~DeviceLink() {
  Comm1->onReceive = nullptr;
  Comm1->onLost = nullptr;
  wsckR_W->onDatagram = nullptr;
  for (auto* t : {&Timer1, &Timer2, &timMscon, &Sleep_Timer}) (*t)->onTick = nullptr;
}

void DeviceLink::Comm1_OnLost() {
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  timMscon->setEnabled(false);
  state_.PendingReplyCode = -1;
  const QString reason = GetCommErrorText(static_cast<int16_t>(Comm1->errorNumber()), Comm1->errorText());
  appendErrorLog(QStringLiteral("串口连接中断：") + reason, QStringLiteral("comm1_OnComm(Form1)"));
  setStatus(QStringLiteral("串口连接已断开，请检查设备连接后点击“停止通信”，再重新开始通信"));
}

// Nothing asks these of the link yet: the main window's start, stop and
// pause handlers work its port, sockets and timers directly.
void DeviceLink::startSerial(std::span<const int16_t>, const QString&) {}
void DeviceLink::startNetwork() {}
void DeviceLink::stop() {}
void DeviceLink::hold() {}
void DeviceLink::resume() {}
void DeviceLink::setPollInterval(int) {}

}  // namespace qlnf

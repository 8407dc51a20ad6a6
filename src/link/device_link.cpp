/*
 * Creates the link's serial port, two UDP sockets and four timers through the Platform, wires each
 * one's events to the link's handlers and unwires them all on destruction. A datagram passes an
 * accept filter as it arrives before it reaches its handler: the sender for the request socket,
 * the content and sender for the announcement socket. Discarded held datagrams are logged by
 * count. The remaining methods forward to LinkState, the host's status and progress faces or the
 * attached upgrade taker, apart from the handler for a serial port that vanished.
 */
#include "link/device_link.h"

#include <chrono>

#include "common/errorlog.h"
#include "common/log_throttle.h"
#include "link/device_list.h"
#include "link/link_helpers.h"
#include "link/link_progress.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "link/net_request_words.h"
#include "link/task_stack.h"
#include "link/upgrade_step.h"
#include "link/window_port.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf {

// The refusal throttles call clockMs through this, so a clock set later by setClockMs reaches them
// too.
DeviceLink::DeviceLink(Platform& platform, LinkHost host, const TransportChoice& transport, DeviceState& device,
                       ProductionState& production, AqStationState& aqStation)
    : platform_(platform),
      host_(host),
      transport_(transport),
      device_(device),
      production_(production),
      aqStation_(aqStation),
      datagramRefusals_(QStringLiteral("wsckR_W_DataArrival(Form1)"), [this] { return clockMs(); }),
      announcementRefusals_(QStringLiteral("wsckdevicequery_DataArrival(Form1)"), [this] { return clockMs(); }) {
  // Defaults: UTC wall-clock time for hearing and aging devices, and a steady millisecond clock
  // for request ages, which never steps back; tests replace both.
  clockNow = [] { return QDateTime::currentDateTimeUtc(); };
  clockMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  Comm1 = platform_.createSerialPort();
  wsckR_W = platform_.createUdpSocket();
  wsckDeviceQuery = platform_.createUdpSocket();
  // All four timers come from the Platform, and each tick is forwarded to the handler of the same
  // name.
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
  wsckDeviceQuery->onDatagram = [this](const QByteArray& datagram, const QString& fromHost, quint16) {
    wsckDeviceQuery_DataArrival(datagram, fromHost);
  };
  // The request socket judges only the sender's host and port; the discovery socket judges the
  // announcement itself and its host.
  wsckR_W->acceptDatagram = [this](const QByteArray&, const QString& fromHost, quint16 fromPort) {
    return acceptDeviceDatagram(fromHost, fromPort);
  };
  wsckDeviceQuery->acceptDatagram = [this](const QByteArray& datagram, const QString& fromHost, quint16) {
    return acceptAnnouncement(datagram, fromHost);
  };
  // Only the number of the oldest held datagrams that were discarded reaches the log, under the
  // receiver's procedure name.
  wsckR_W->onHeldDropped = [](int dropped) {
    appendErrorLog(QStringLiteral("等待期间设备的数据报过多，已丢弃最早的 %1 个").arg(dropped),
                   QStringLiteral("wsckR_W_DataArrival(Form1)"));
  };
  wsckDeviceQuery->onHeldDropped = [](int dropped) {
    appendErrorLog(QStringLiteral("等待期间设备公告过多，已丢弃最早的 %1 个").arg(dropped),
                   QStringLiteral("wsckdevicequery_DataArrival(Form1)"));
  };
  // Every timer starts stopped, with the interval it is designed with.
  Timer1->setInterval(300);
  // Reply time-out 20 s, receive watchdog 5 s, pause tick 1 s.
  Timer2->setInterval(20000);
  timMscon->setInterval(5000);
  Sleep_Timer->setInterval(1000);
}

// Every callback is cleared before the members holding the port, sockets and timers are destroyed,
// so none of them can call into a link that is being torn down.
DeviceLink::~DeviceLink() {
  Comm1->onReceive = nullptr;
  Comm1->onLost = nullptr;
  wsckR_W->onDatagram = nullptr;
  wsckDeviceQuery->onDatagram = nullptr;
  wsckR_W->acceptDatagram = nullptr;
  wsckDeviceQuery->acceptDatagram = nullptr;
  wsckR_W->onHeldDropped = nullptr;
  wsckDeviceQuery->onHeldDropped = nullptr;
  for (auto* t : {&Timer1, &Timer2, &timMscon, &Sleep_Timer}) (*t)->onTick = nullptr;
}

void DeviceLink::resetSerialReplyCount() { state_.SerialReplyCounter = 0; }
void DeviceLink::resetNetReplyCount() { state_.NetReplyCounter = 0; }
void DeviceLink::resetTimeoutCount() { state_.TimeoutCounter = 0; }
void DeviceLink::setPollPace(int16_t milliseconds) { state_.PollInterval = milliseconds; }
void DeviceLink::setComPortIndex(int16_t index) { state_.ComPortIndex = index; }
Dialogs& DeviceLink::dialogs() { return platform_.dialogs(); }
void DeviceLink::setRequestIndex(int32_t index) { state_.RequestIndex = index; }
bool DeviceLink::commandStackFull() const { return commandStack().full(); }
bool DeviceLink::netReplyExpected() const { return state().NetReplyExpected; }
bool DeviceLink::replyExpected() const { return state().ReplyExpected; }
// With ReplyExpected cleared, replyExpected() no longer reports the reply in hand as the awaited
// one.
void DeviceLink::keepWaiting() { state_.ReplyExpected = false; }
void DeviceLink::setStatus(const QString& text) { host_.status.setStatus(text); }

void DeviceLink::startProgress(int16_t maximum, int16_t timed) { host_.progress.startProgress(maximum, timed); }
void DeviceLink::stepProgress(int16_t step) { host_.progress.stepProgress(step); }
// Without an attached taker the step is dropped and nothing follows.
void DeviceLink::continueUpgrade(UpgradeStep next) {
  if (upgradeSteps_) upgradeSteps_->continueUpgrade(next);
}
int32_t DeviceLink::requestIndex() const { return state().RequestIndex; }
void DeviceLink::setOperationName(const QString& name) { state_.OperationName = name; }
int16_t& DeviceLink::readDataToggle() { return state_.ReadDataToggle; }
int16_t& DeviceLink::circularReadToggle() { return state_.CircularReadToggle; }
// A reference into the state, so the rows fix and take the full-scale step in place;
// dropQueuedPairs resets it.
AqFullScalePass& DeviceLink::aqFullScalePass() { return state_.AqFullScale; }
uint16_t DeviceLink::tickFirmwareVersion() const { return state().TickFirmwareVersion; }
int16_t DeviceLink::commandStackTop() const { return commandStack().top(); }
void DeviceLink::setCommandStackTop(int16_t top) { commandStack().setTop(top); }
int16_t DeviceLink::pollInterval() const { return state().PollInterval; }
int DeviceLink::pendingReplyCode() const { return state().PendingReplyCode; }
NetRequestWords DeviceLink::lastReadWords() const { return state().LastReadWords; }
int16_t DeviceLink::awaitedReplyLength() const { return state().ReplyLength; }
void DeviceLink::clearTimeoutMode() { state_.TimeoutMode = 0; }
void DeviceLink::resetUpgradeStepTimeouts() { state_.UpgradeStepTimeouts = 0; }

// Stops the sequencer, the reply time-out and the watchdog but leaves the command stack as it is.
// The logged reason comes from the port's error number and text through GetCommErrorText.
void DeviceLink::Comm1_OnLost() {
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  timMscon->setEnabled(false);
  state_.PendingReplyCode = -1;
  const QString reason = GetCommErrorText(static_cast<int16_t>(Comm1->errorNumber()), Comm1->errorText());
  appendErrorLog(QStringLiteral("串口连接中断：") + reason, QStringLiteral("comm1_OnComm(Form1)"));
  setStatus(QStringLiteral("串口连接已断开，请检查设备连接后点击“停止通信”，再重新开始通信"));
}

}  // namespace qlnf

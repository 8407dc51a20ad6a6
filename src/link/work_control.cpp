// Starting, stopping, holding and pacing the link's work, and the few
// changes the operations make to its timers and port. Whoever asks comes
// through these methods; the port, the sockets and the timers stay the
// link's own.
#include "common/log_throttle.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_list.h"
#include "link/link_state.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf {

namespace {
constexpr int kWatchdogMs = 5000;
const QString kStartSettings = QStringLiteral("9600,N,8,1");
}  // namespace

void DeviceLink::startSerial(std::span<const int16_t> startStack, const QString& procedure) {
  timMscon->setInterval(kWatchdogMs);
  Timer1->setInterval(state_.PollInterval);
  // The port of the list's entry "COMn" (the port probe lists no other
  // texts), or the one used last when the list has no selection.
  OpenComPort(kStartSettings);
  replaceCommandStack(startStack, procedure);
  pagesDeviceChanged();
  Timer1->setEnabled(true);
}

void DeviceLink::startNetwork() {
  timMscon->setInterval(kWatchdogMs);
  Timer1->setInterval(state_.PollInterval);
  Timer1->setEnabled(false);
  // Only the devices' announcements arrive here; nothing is sent on it.
  if (!wsckDeviceQuery->bind(kDiscoveryPort))
    throw TrappedError(wsckDeviceQuery->errorNumber(), wsckDeviceQuery->errorText());
  DeviceList = {DeviceListEntry{}};
  pagesDeviceChanged();
}

bool DeviceLink::communicating() const {
  if (transport_.serial) return Comm1->isOpen();
  return transport_.network && wsckR_W->isBound() && !state_.DeviceDropped;
}

void DeviceLink::stop() {
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  timMscon->setEnabled(false);
  emptyCommandStack();
  // Nothing sent before the stop answers anything after it.
  state_.UnansweredCodes.reset();
  state_.SupersededCodes.fill(Supersession::None);
  datagramRefusals_.flushAll();
  announcementRefusals_.flushAll();
  if (transport_.serial) {
    Comm1->close();
  } else {
    wsckDeviceQuery->close();
    wsckR_W->close();
    DeviceList = {DeviceListEntry{}};
  }
  pagesDeviceChanged();
}

void DeviceLink::hold() { Timer1->setEnabled(false); }

void DeviceLink::resume() {
  // A serial port that went away stays closed until the operator stops and
  // starts again; running the sequencer on it would only log a closed port
  // on every tick.
  if (transport_.serial && !Comm1->isOpen()) {
    setStatus(QStringLiteral("串口连接已断开，请检查设备连接后点击“停止通信”，再重新开始通信"));
    return;
  }
  // Over the network the sequencer has nobody to talk to until a device
  // is picked; the pick starts it.
  if (!transport_.network || wsckR_W->isBound()) Timer1->setEnabled(true);
}

void DeviceLink::setPollInterval(int milliseconds) { Timer1->setInterval(milliseconds); }

void DeviceLink::armWatchdog(int milliseconds) {
  timMscon->setEnabled(false);
  timMscon->setInterval(milliseconds);
  timMscon->setEnabled(true);
}

void DeviceLink::setWatchdogInterval(int milliseconds) { timMscon->setInterval(milliseconds); }

void DeviceLink::stopSequencer() {
  Timer2->setEnabled(false);
  Timer1->setEnabled(false);
}

void DeviceLink::reopenPortAt(const QString& settings) {
  if (!Comm1->isOpen() || Comm1->settings() != settings) OpenComPort(settings);
}

bool DeviceLink::probePort(int16_t number) {
  // A port that does not exist or that another program holds fails to open;
  // that is the answer, not an error worth a message or a log line.
  Comm1->setPortNumber(number);
  if (!Comm1->setSettings(kStartSettings)) return false;
  if (!Comm1->isOpen() && !Comm1->open()) return false;
  if (Comm1->isOpen()) Comm1->close();
  return true;
}

void DeviceLink::stopPolling() {
  Timer1->setEnabled(false);
  timMscon->setEnabled(false);
}

void DeviceLink::dropDevice() {
  // A reply still on its way from it must not overwrite what the window
  // says of the loss.
  state_.DeviceDropped = true;
  state_.DroppedReplyLogged = false;
  Timer1->setEnabled(false);
  timMscon->setEnabled(false);
  Timer2->setEnabled(false);
  emptyCommandStack();
  pagesDeviceChanged();
}

}  // namespace qlnf

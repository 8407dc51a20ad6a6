// Reply time-out (Timer2), receive watchdog (timMscon) and the pause
// (Sleeping / Sleep_Timer).
#include "common/errorlog.h"
#include "common/operator_message.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "link/device_link.h"
#include "link/device_list_display.h"
#include "link/device_operation.h"
#include "link/link_progress.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "link/task_stack.h"
#include "platform/dialogs.h"
#include "platform/serial_port.h"
#include "platform/timer.h"

namespace qlnf {

namespace {
constexpr int kUpgradeStepTries = 3;
}

void DeviceLink::Timer2_Timer() {
  // A reply that comes after this no longer ends any wait.
  if (state_.PendingReplyCode >= 0 && state_.PendingReplyCode < static_cast<int>(state_.SerialRequests.size()))
    state_.SerialRequests[static_cast<size_t>(state_.PendingReplyCode)].timedOutAtMs = clockMs();
  state_.PendingReplyCode = -1;
  state_.AwaitedNetKind = 0;
  state_.AwaitedNetSequence = -1;
  if (state_.TimeoutMode == 0) {
    setStatus(QStringLiteral("通讯超时"));
  } else {
    setStatus(QStringLiteral("系统升级超时"));
    retryUpgradeStep();
  }
  completeStep();
}

void DeviceLink::retryUpgradeStep() {
  if (++state_.UpgradeStepTimeouts >= kUpgradeStepTries) {
    failUpgrade();
  } else {
    // The step's slot still holds its number: raising the top runs the
    // same step again on the next tick.
    commandStack().raiseTop();
  }
}

void DeviceLink::failUpgrade() {
  state_.UpgradeStepTimeouts = 0;
  production_.UpgradeState = 255;
  emptyCommandStack();  // the rest of the download is dropped; the poll goes on
  leavePlainPoll();
  Timer1->setInterval(state_.PollInterval);
  if (transport_.serial) Comm1->setSettings(QStringLiteral("9600,N,8,1"));
  host_.progress.endProgress();
  setStatus(QStringLiteral("系统升级失败"));
  appendErrorLog(QStringLiteral("系统升级失败：设备连续三次没有确认"), QStringLiteral("Timer2_Timer(Form1)"),
                 LogFile::System);
  dialogs().messageOk(applicationTitle(),
                      QStringLiteral("系统升级失败：设备连续三次没有确认，升级已中止。请检查连接后重新升级。"),
                      MsgIcon::Critical);
}

void DeviceLink::timMscon_Timer() {
  trapErrors(QStringLiteral("timMscon_Timer(Form1)"), [&] {
    timMscon->setEnabled(false);
    ++state_.TimeoutCounter;
    host_.status.showTimeoutCount(state_.TimeoutCounter);
    if (transport_.serial) Comm1->clearInput();
  });
}

bool DeviceLink::Sleeping(int32_t time_long) {
  host_.devices.stopDeviceCheck();
  Timer1->setEnabled(false);
  Sleep_Timer->setInterval(time_long);
  Sleep_Timer->setEnabled(true);
  return true;
}

void DeviceLink::Sleep_Timer_Timer() {
  host_.devices.stopDeviceCheck();
  completeStep();
  Sleep_Timer->setEnabled(false);
  host_.devices.restartDeviceCheck(5000);
}

}  // namespace qlnf

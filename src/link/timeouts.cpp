// Reply time-out (Timer2), receive watchdog (timMscon) and the pause
// (Sleeping / Sleep_Timer).
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "common/errorlog.h"
#include "common/shared.h"
#include "common/trap.h"
#include "connection/form1.h"
#include "link/command_stack.h"

namespace qlnf {

namespace {
constexpr int kUpgradeStepTries = 3;
}

void Form1::Timer2_Timer() {
  // A reply that comes after this no longer ends any wait.
  PendingReplyCode = -1;
  if (shared.TimeoutMode == 0) {
    Text2->setText(QStringLiteral("通讯超时"));
  } else {
    Text2->setText(QStringLiteral("系统升级超时"));
    if (++UpgradeStepTimeouts >= kUpgradeStepTries) {
      failUpgrade();
    } else if (shared.CommandStackTop < kCommandStackSlots - 1) {
      // The step's slot still holds its number: raising the top runs the
      // same step again on the next tick.
      ++shared.CommandStackTop;
    }
  }
  completeStep();
}

void Form1::failUpgrade() {
  UpgradeStepTimeouts = 0;
  shared.UpgradeState = 255;
  emptyCommandStack();  // the rest of the download is dropped; the poll goes on
  Timer1->setInterval(shared.PollInterval);
  if (serialChosen()) Comm1->setSettings(QStringLiteral("9600,N,8,1"));
  ProgressBar->setValue(0);
  ProgressBar->hide();
  lb_ProgProc->hide();
  Text2->setText(QStringLiteral("系统升级失败"));
  appendErrorLog(QStringLiteral("系统升级失败：设备连续三次没有应答"), QStringLiteral("Timer2_Timer(Form1)"),
                 LogFile::System);
  dialogs().messageOk(applicationTitle(),
                      QStringLiteral("系统升级失败：设备连续三次没有应答，升级已中止。请检查连接后重新升级。"),
                      MsgIcon::Critical);
}

void Form1::timMscon_Timer() {
  trapErrors(QStringLiteral("timMscon_Timer(Form1)"), [&] {
    timMscon->setEnabled(false);
    ++shared.TimeoutCounter;
    Text3->setText(QStringLiteral(" %1").arg(shared.TimeoutCounter));
    if (serialChosen()) Comm1->clearInput();
  });
}

bool Form1::Sleeping(int32_t time_long) {
  timCheckDevice->setEnabled(false);
  Timer1->setEnabled(false);
  Sleep_Timer->setInterval(time_long);
  Sleep_Timer->setEnabled(true);
  return true;
}

void Form1::Sleep_Timer_Timer() {
  timCheckDevice->setEnabled(false);
  completeStep();
  Sleep_Timer->setEnabled(false);
  timCheckDevice->setInterval(5000);
  timCheckDevice->setEnabled(true);
}

}  // namespace qlnf

// The sequencer: on each tick of Timer1 the command in the top slot of the
// command stack runs once. A command that waits for its reply stops Timer1
// and arms the reply time-out; the receiver or the time-out restarts it.
#include <QLineEdit>
#include <QPushButton>

#include "common/errorlog.h"
#include "common/shared.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "connection/form1.h"

namespace qlnf {

namespace {

void reportTickError(Form1& f, int16_t number, const QString& description) {
  appendErrorLog(description, QStringLiteral("Timer1_Timer(Form1)"));
  // The command stays on top and is tried again next tick; say why the
  // queue does not move.
  f.Text2->setText(QStringLiteral("命令%1执行出错：%2").arg(number).arg(description));
}

}  // namespace

void Form1::Timer1_Timer() {
  int16_t number = 0;
  runTrapped([&] {
    const uint16_t firmwareVersion = shared.SysInfo.FirmwareVersion;
    Text2->clear();
    shared.TimeoutMode = 0;
    const int16_t top = shared.CommandStackTop;
    if (top < 0 || top >= kCommandStackSlots) throw TrappedError::subscript();
    number = shared.CommandStack[top];
    bool lowerTop = true;
    if (serialChosen()) {
      if (!runSerialCommand(number)) Text2->setText(QStringLiteral("无此功能号"));
    } else if (networkChosen()) {
      lowerTop = runNetworkCommand(number, firmwareVersion);
    }
    if (lowerTop && shared.CommandStackTop != 0) --shared.CommandStackTop;
  }, [&](int, const QString& description) { reportTickError(*this, number, description); });
}

bool Form1::sequencerHeld() const {
  return shared.AqStationOpen != 0 || (cmdPause && cmdPause->text() == QStringLiteral("继续"));
}

void Form1::completeStep() {
  Timer2->setEnabled(false);
  if (!sequencerHeld()) Timer1->setEnabled(true);
}

}  // namespace qlnf

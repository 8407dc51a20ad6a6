// Manual mode: the adjustment and check toggles and the mode switch.
#include "aqstation/station.h"

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "link/station_port.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace qlnf::aq {

using namespace parts;

// A manual button whose caption shows "停止" stops its work and brings the
// outputs back to zero instead of starting again.
bool Station::startManual(Button b, int kind) {
  if (s_.AqType != kind) {
    platform_.dialogs().messageOk(applicationTitle(), typeMessage(kind));
    return false;
  }
  const bool running = display.captions[at(b)] != idleCaption(b);
  StopReadAI();
  if (running) {
    CheckMVDQ();
    WriteZero();
    return false;
  }
  display.captions[at(b)] = QStringLiteral("停止");
  s_.AqStop = 0;
  return true;
}

void Station::manualAdjust(Button b, int kind, int point) {
  const QString procedure = QStringLiteral("ShowSysInfo(Form_AQ::%1_Click)").arg(QLatin1String(buttonName(b)));
  trapErrors(procedure, [&] {
    if (!startManual(b, kind)) return;
    push(kTaskReadMeter, kTagNone, procedure);
    push(serialMode() ? kTaskZeroFullSerial : kTaskZeroFullNet, kTagNone, procedure);
    s_.AqAdjustPoint = static_cast<int16_t>(point);
    s_.AqCalibratedKind = static_cast<int16_t>(kind);
    s_.AqManualAdjusting = -1;
  });
}

void Station::manualCheck(Button b, int kind, int point) {
  const QString procedure = QStringLiteral("ShowSysInfo(Form_AQ::%1_Click)").arg(QLatin1String(buttonName(b)));
  trapErrors(procedure, [&] {
    if (!startManual(b, kind)) return;
    push(kTaskReadMeter, kTagNone, procedure);
    if (kind == 3) {
      push(kTaskAqToDq, kTagNone, procedure);
      push(kTaskDq, kTagNone, procedure);
    } else {
      push(kTaskOutputs, kTagNone, procedure);
    }
    s_.AqManualPoint = static_cast<int16_t>(point);
    s_.AqVerifyKind = static_cast<int16_t>(kind);
    if (Timer1 && !Timer2->isEnabled()) Timer1->setEnabled(true);
  });
}

void Station::AutoManual_Click(int index) {
  // Only a change of mode acts: the option already selected reports its
  // click too.
  if (index == (display.automatic ? 0 : 1)) return;
  trapErrors(QStringLiteral("ShowSysInfo(Form_AQ::AutoManual_Click)"), [&] {
    // Switching the mode cuts a running run short: it fails like a close.
    QString failed;
    if (runActive()) {
      abandonRun(QStringLiteral("切换了手动/自动"), QStringLiteral("ShowSysInfo(Form_AQ::AutoManual_Click)"));
      failed = display.Text1;
    }
    display.automatic = index == 0;
    s_.AqAutoOption = display.automatic ? -1 : 0;
    s_.AqManualOption = display.automatic ? 0 : -1;
    StopReadAI();
    if (!failed.isEmpty()) setText(failed);
    if (display.automatic) {
      s_.AqManualAdjusting = 0;
      setButtons(false);
    } else {
      s_.AqAutoCalibrating = 0;
      setButtons(true);
    }
  });
  notify();
}

}  // namespace qlnf::aq

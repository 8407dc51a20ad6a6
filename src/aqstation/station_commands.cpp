// The operator's commands: set-up, calibration, "写零满" and verification.
#include "aqstation/station.h"

#include <algorithm>
#include <vector>

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/operator_message.h"
#include "common/trap.h"
#include "link/station_port.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace qlnf::aq {

using namespace parts;

// ------------------------------------------------------------------ the operator's commands

void Station::setButtons(bool manual) {
  for (Button b : kManualGroup) display.enabled[at(b)] = manual;
  for (Button b : kAutoGroup) display.enabled[at(b)] = !manual;
  // A pair of "写零满" still running keeps its buttons off.
  if (zeroFullPairRunning()) {
    display.enabled[at(Button::WriteTFM)] = false;
    display.enabled[at(Button::WriteTFV)] = false;
  }
}

void Station::StopReadAI() {
  s_.AqStop = -1;
  for (Button b : kManualGroup) display.captions[at(b)] = idleCaption(b);
  setText(QStringLiteral("已停止"));
  s_.AqAutoCalibrating = 0;
  s_.AqManualAdjusting = 0;
  calibration_.active = false;
  verification_.active = false;
}

void Station::WriteZero() {
  trapErrors(QStringLiteral("WriteZero(Form_AQ)"), [&] {
    push(kTaskOutputs, kTagNone, QStringLiteral("WriteZero(Form_AQ)"));
    if (s_.AqManualPoint == 1 && s_.AqType == 3) {
      push(kTaskAqToDq, kTagNone, QStringLiteral("WriteZero(Form_AQ)"));
      push(kTaskDq, kTagNone, QStringLiteral("WriteZero(Form_AQ)"));
    }
    s_.AqVerifyStep = 0;
    s_.AqManualPoint = 0;
  }, LogFile::System);
}

void Station::click(Button b) {
  // A run's kind, type and step stay its own until it ends: the set-ups and
  // the automatic buttons are off while a run goes on, the manual ones in
  // automatic mode anyway, and a press that still comes is refused in words.
  static constexpr Button kRunChanging[] = {Button::SetMA,       Button::SetVStyle,   Button::SetDQStyle,
                                            Button::AutoAdjustM, Button::AutoAdjustV, Button::AutoCheck,
                                            Button::SetVAutoCheck, Button::DQAutoCheck};
  const bool manual = std::find(std::begin(kManualGroup), std::end(kManualGroup), b) != std::end(kManualGroup);
  if (runActive() &&
      (manual || std::find(std::begin(kRunChanging), std::end(kRunChanging), b) != std::end(kRunChanging))) {
    setText(QStringLiteral("自动校准或验证进行中，请稍候"));
    notify();
    return;
  }
  // A pair of "写零满" runs to its end before another starts (its buttons
  // are off meanwhile).
  if ((b == Button::WriteTFM || b == Button::WriteTFV) && zeroFullPairRunning()) return;
  switch (b) {
    case Button::SetMA: setUp(1); break;
    case Button::SetVStyle: setUp(2); break;
    case Button::SetDQStyle: setUp(3); break;
    case Button::AutoAdjustM: autoAdjust(1); break;
    case Button::AutoAdjustV: autoAdjust(2); break;
    case Button::WriteTFM: writeZeroFull(1); break;
    case Button::WriteTFV: writeZeroFull(2); break;
    case Button::AutoCheck: autoVerify(1); break;
    case Button::SetVAutoCheck: autoVerify(2); break;
    case Button::DQAutoCheck: autoVerify(3); break;
    case Button::ManualAdjustM: manualAdjust(b, 1, 1); break;
    case Button::ManualAdjustMF: manualAdjust(b, 1, 2); break;
    case Button::ManualAdjustV: manualAdjust(b, 2, 1); break;
    case Button::ManualAdjustVF: manualAdjust(b, 2, 2); break;
    case Button::ManualCheckM: manualCheck(b, 1, 0); break;
    case Button::ManualCheck10mA: manualCheck(b, 1, 1); break;
    case Button::ManualCheck20mA: manualCheck(b, 1, 2); break;
    case Button::ManualCheckV: manualCheck(b, 2, 0); break;
    case Button::ManualCheck10V: manualCheck(b, 2, 1); break;
    case Button::ManualCheck20V: manualCheck(b, 2, 2); break;
    case Button::ManualCheckDQ: manualCheck(b, 3, 0); break;
    case Button::ManualCheckDQF: manualCheck(b, 3, 1); break;
  }
  notify();
}

void Station::setUp(int kind) {
  static const char16_t* questions[3] = {u"确定跳线帽已换为电流型？", u"确定跳线帽已换为电压型？",
                                         u"确定跳线帽已换为DQ型？"};
  static const QString procedures[3] = {QStringLiteral("ShowSysInfo(Form_AQ::SetMA_Click)"),
                                        QStringLiteral("SetVStyle_Click(Form_AQ)"),
                                        QStringLiteral("ShowSysInfo(Form_AQ::SetDQStyle_Click)")};
  const QString& procedure = procedures[kind - 1];
  trapErrors(procedure, [&] {
    s_.AqTypes.assign(8, 0);
    if (platform_.dialogs().messageYesNo(applicationTitle(), QString::fromUtf16(questions[kind - 1])) != MsgAnswer::Yes)
      return;
    // A manual operation still reading would file its next reading under
    // the new kind: it stops first, as another toggle stops it.
    if (manualRunning()) StopReadAI();
    const int last = kind == 2 ? maxIndex() : 7;
    const uint8_t type = kind == 1 ? 1 : kind == 2 ? 0 : 2;
    for (int i = 0; i <= last; ++i) {
      display.typeEnabled[static_cast<size_t>(i)] = true;
      s_.AqTypes[static_cast<size_t>(i)] = type;
    }
    push(kTaskReadTypes, kTagNone, procedure);
    push(kTaskWriteTypes, kTagNone, procedure);
    s_.DqByte = kind == 1 ? 1 : 0;
    push(kTaskDq, kTagFixture, procedure);
    s_.AqVerifyStep = 0;
    s_.AqManualPoint = 0;
    s_.AqType = static_cast<int16_t>(kind);
    s_.AqVerifyKind = static_cast<int16_t>(kind);
    if (kind != 3) s_.AqCalibratedKind = static_cast<int16_t>(kind);
  });
}

void Station::SpecalDQ_Click(bool checked) {
  s_.AqDedicatedDq = checked ? -1 : 0;
  display.dedicatedDq = checked;
  notify();
}

void Station::autoAdjust(int kind) {
  trapErrors(kind == 1 ? QStringLiteral("ShowSysInfo(Form_AQ::AutoAdjustM_Click)")
                       : QStringLiteral("ShowSysInfo(Form_AQ::AutoAdjustV_Click)"),
             [&] {
               if (s_.AqType != kind) {
                 platform_.dialogs().messageOk(applicationTitle(), typeMessage(kind));
                 return;
               }
               s_.AqStop = 0;
               const int16_t w = serialMode() ? kTaskZeroFullSerial : kTaskZeroFullNet;
               const QString procedure = kind == 1 ? QStringLiteral("ShowSysInfo(Form_AQ::AutoAdjustM_Click)")
                                                   : QStringLiteral("ShowSysInfo(Form_AQ::AutoAdjustV_Click)");
               // Pushed last first: they run W, R, R, R, W, R, R, R, W, W, T.
               // A run that does not fit whole is not started.
               for (int16_t task : {int16_t(kTaskReadZeroFull), w, w, int16_t(kTaskReadMeter), int16_t(kTaskReadMeter),
                                    int16_t(kTaskReadMeter), w, int16_t(kTaskReadMeter), int16_t(kTaskReadMeter),
                                    int16_t(kTaskReadMeter), w}) {
                 if (!push(task, kTagCalibration, procedure)) {
                   tasks().dropTagged(kTagCalibration);
                   return;
                 }
               }
               s_.AqZeroMeasured = {};
               s_.AqFullMeasured = {};
               s_.AqCalibratedKind = static_cast<int16_t>(kind);
               s_.AqCalibrationState = 1;
               s_.AqAutoCalibrating = -1;
               calibration_ = {};
               calibration_.active = true;
               holdRunButtons(true);
             });
}

void Station::writeZeroFull(int kind) {
  const QString procedure = writeZeroFullProcedure(kind);
  trapErrors(procedure, [&] {
    if (s_.AqType != kind) {
      platform_.dialogs().messageOk(applicationTitle(), typeMessage(kind));
      return;
    }
    // A manual operation still running stops first, as its own button stops
    // it: its readings would go on replacing the boxes being written, and an
    // adjustment would turn both writes into outputs of its point.
    if (manualRunning()) {
      StopReadAI();
      CheckMVDQ();
      WriteZero();
    }
    const Row zeroRow = kind == 1 ? Row::AQZ_M : Row::AQZ_V;
    const Row fullRow = kind == 1 ? Row::AQF_M : Row::AQF_V;
    // Only values that fit and lie in their range are written: a box the
    // range check shows red is not a calibration value.
    for (Row row : {zeroRow, fullRow}) {
      for (int k = 0; k <= maxIndex(); ++k) {
        const QString& text = display.row(row, k);
        QString fault = zeroFullTextFault(text);
        if (fault.isEmpty() && !inRange(row, text, false).value_or(false)) fault = QStringLiteral("超出范围");
        if (fault.isEmpty()) continue;
        platform_.dialogs().messageOk(applicationTitle(), QStringLiteral("第%1通道的%2值%3，未写入！")
                                                              .arg(k)
                                                              .arg(row == zeroRow ? QStringLiteral("零点")
                                                                                  : QStringLiteral("满度"))
                                                              .arg(fault));
        return;
      }
    }
    pair_ = {};
    pair_.kind = kind;
    pair_.zero = display.rows[static_cast<size_t>(zeroRow)];
    pair_.full = display.rows[static_cast<size_t>(fullRow)];
    const int16_t w = serialMode() ? kTaskZeroFullSerial : kTaskZeroFullNet;
    // Current: W, W, then the table read back. A pair that does not fit
    // whole is not started.
    const bool pushed = (kind != 1 || push(kTaskReadZeroFull, kTagZeroFull, procedure)) &&
                        push(w, kTagZeroFull, procedure) && push(w, kTagZeroFull, procedure);
    if (!pushed) {
      tasks().dropTagged(kTagZeroFull);
      return;
    }
    s_.AqCalibratedKind = static_cast<int16_t>(kind);
    s_.AqModeWord = 8;
    display.enabled[at(Button::WriteTFM)] = false;
    display.enabled[at(Button::WriteTFV)] = false;
  });
}

bool Station::zeroFullPairRunning() const {
  return pending_.tag == kTagZeroFull ||
         TaskStackView(s_.AqTaskStack, s_.AqTaskStackTop, s_.AqTaskTag).tagQueued(kTagZeroFull);
}

void Station::endZeroFullPair(const QString& procedure) {
  const ZeroFullPair pair = pair_;
  pair_ = {};
  tasks().dropTagged(kTagZeroFull);
  if (pending_.tag == kTagZeroFull) orphanPending();
  display.enabled[at(Button::WriteTFM)] = !display.automatic;
  display.enabled[at(Button::WriteTFV)] = !display.automatic;
  // The voltage kind has no read-back: its acknowledgements are the verdict.
  if (pair.zeroAcked && pair.fullAcked && (pair.kind != 1 || pair.readBackMatched)) {
    setText(QStringLiteral("写AQ零点满度成功"));
    return;
  }
  const QString failure = QStringLiteral("写AQ零点满度失败");
  setText(failure);
  // A read-back that differs logged the channel already; any other end (a
  // write or the read-back lost or refused) logs here.
  if (pair.readBackFault.isEmpty()) appendErrorLog(failure, procedure);
  // Zero values that left the port may be in the device without their
  // full values.
  if (pair.zeroSent && !pair.fullAcked) warnHalfWritten(procedure);
}

void Station::autoVerify(int kind) {
  static const QString procedures[3] = {QStringLiteral("ShowSysInfo(Form_AQ::AutoCheck_Click)"),
                                        QStringLiteral("SetVAutoCheck_Click(Form_AQ)"),
                                        QStringLiteral("ShowSysInfo(Form_AQ::DQAutoCheck_Click)")};
  trapErrors(procedures[kind - 1], [&] {
    if (s_.AqType != kind) {
      platform_.dialogs().messageOk(applicationTitle(), typeMessage(kind));
      return;
    }
    s_.AqStop = 0;
    s_.AqReadsLeft = s_.ExtraReadCount;
    const int blocks = kind == 3 ? 2 : 3;
    std::vector<int16_t> run;
    for (int b = 0; b < blocks; ++b) {
      for (int r = 0; r <= s_.ExtraReadCount; ++r) run.push_back(kTaskReadMeter);
      if (kind == 3) {
        run.push_back(kTaskAqToDq);
        run.push_back(kTaskDq);
      } else {
        run.push_back(kTaskOutputs);
      }
    }
    // A run that does not fit whole is not started.
    for (int16_t task : run) {
      if (!push(task, kTagVerification, procedures[kind - 1])) {
        tasks().dropTagged(kTagVerification);
        return;
      }
    }
    s_.AqVerifyKind = static_cast<int16_t>(kind);
    s_.AqVerifyStep = kind == 3 ? 2 : 3;
    holdRunButtons(true);
    verification_ = {};
    verification_.active = true;
    verification_.kind = kind;
    // While a reply is awaited the sequencer goes on by that reply or its
    // time-out; the new tasks wait their turn.
    if (Timer1 && !Timer2->isEnabled()) Timer1->setEnabled(true);
  });
}

}  // namespace qlnf::aq

/*
 * Binds a Form1's boxes and lists to a WindowPort. Four providers read box texts into the command
 * types' inputs, and seven displays write decoded results back into the form. Every lambda
 * captures the form by reference, so the form must outlive the port's use of them. Reads go
 * through boxTexts, which tolerates missing boxes. The alarm and I/O displays also tell the form
 * that limits or output states were reported, and a calibration refusal moves focus to the refused
 * box.
 */
#include "mainwindow/ai_display.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_measurement.h"
#include "commands/ai_operations.h"
#include "commands/ai_points.h"
#include "common/backcolor.h"
#include "common/control_array.h"
#include "common/vberror.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"

namespace qlnf {

namespace {

// Used by showAlarm: red marks a channel in alarm, white one out of it.
const QColor kAlarm(255, 0, 0);
const QColor kNoAlarm(255, 255, 255);

// The texts of boxes first..first + N - 1 of a control array; a box the
// window does not have reads as empty.
template <size_t N>
std::array<QString, N> boxTexts(const QList<QLineEdit*>& boxes, int first = 0) {
  // QList::value returns null past the end, so a missing box leaves its text empty instead of
  // failing.
  std::array<QString, N> texts;
  for (size_t i = 0; i < N; ++i)
    if (QLineEdit* box = boxes.value(first + static_cast<qsizetype>(i))) texts[i] = box->text();
  return texts;
}

// Selects entry `index` of a list as the operator would, so that its
// selection handler runs; an entry the list does not have is refused.
void selectEntry(QComboBox* list, int index) {
  // The check comes first, so a refused index leaves the list's selection unchanged.
  if (index < 0 || index >= list->count()) throw TrappedError::invalidPropertyValue();
  list->setCurrentIndex(index);
}

void showPoints(Form1& f, const AiPointValues& points) {
  // Zero points go to ChnlDis 16..31 and the other kind to 32..47, the ranges the AiPointBoxes
  // provider reads. Example: zero point of channel 3 lands in box 19. A value of none leaves its
  // box as it was.
  const int first = points.kind == PointKind::Zero ? 16 : 32;
  for (int i = 0; i < 16; ++i)
    if (const auto& v = points.values[static_cast<size_t>(i)]) controlAt(f.ChnlDis, first + i)->setText(QString::number(*v));
}

// The poll repeats these every tick: what did not change is left alone.
void showLiveValues(Form1& f, const AiLiveValues& live) {
  for (int i = 0; i < 16; ++i)
    if (const auto& text = live.ChnlDis[static_cast<size_t>(i)]) setTextIfChanged(controlAt(f.ChnlDis, i), *text);
  if (live.Text_Average) setTextIfChanged(f.Text_Average, *live.Text_Average);
}

void showEngineering(Form1& f, const EngineeringValues& values) {
  for (int i = 0; i < 16; ++i) {
    const auto k = static_cast<size_t>(i);
    // A sensor type outside a channel's list throws here, which stops the loop: earlier channels
    // are already updated and later ones are not.
    if (values.sensorType[k]) selectEntry(controlAt(f.ChnlSensor, i), *values.sensorType[k]);
    if (values.prjTxt[k]) controlAt(f.prjTxt, i)->setText(QString::number(*values.prjTxt[k]));
  }
}

void showInternal(Form1& f, const InternalValues& values) {
  for (int i = 0; i < 13; ++i)
    if (const auto& v = values.txt_LeiCkeck[static_cast<size_t>(i)]) controlAt(f.txt_LeiCkeck, i)->setText(QString::number(*v));
}

void showAlarm(Form1& f, const AlarmDisplay& alarm) {
  for (const AlarmRowShown& row : alarm.rows) {
    // With no alarm state the colour stays as it was; the limits are always written.
    if (row.alarm) setBackColor(controlAt(f.sapAI, row.channel), *row.alarm ? kAlarm : kNoAlarm);
    controlAt(f.txt_AIUp, row.channel)->setText(QString::number(row.upper));
    controlAt(f.txt_AIDown, row.channel)->setText(QString::number(row.lower));
  }
  // The reply carried the limits the alarm write sends back.
  if (!alarm.rows.empty()) f.alarmLimitsReported();
}

void showIoState(Form1& f, const IoStateDisplay& io) {
  // Buttons are only ever enabled here, never disabled, and outputStatesReported runs even when no
  // buttons came back.
  for (const IoButtonShown& b : io.ComdIO) {
    QPushButton* button = controlAt(f.ComdIO, b.index);
    setBackColor(button, b.on ? kStateOn : kStateOff);
    if (b.enable) button->setEnabled(true);
  }
  for (size_t i = 0; i < io.txtAQ.size(); ++i)
    setTextIfChanged(controlAt(f.txtAQ, static_cast<qsizetype>(i)), io.txtAQ[i]);
  if (io.enableSetAO) f.cmdSetAO->setEnabled(true);
  if (io.txt_HardAddr) setTextIfChanged(f.txt_HardAddr, *io.txt_HardAddr);
  if (io.txtCellPressure) setTextIfChanged(f.txtCellPressure, *io.txtCellPressure);
  // The reply carried the outputs' states: the DO write now sends this
  // device's outputs.
  f.outputStatesReported();
}

void focusRefusedBox(Form1& f, const CalibrationRefusal& r) {
  // An engineering refusal focuses prjTxt, any other one txt_LeiCkeck. A channel past the array
  // gives null, and nothing is focused.
  const auto& boxes = r.box == CalibrationBox::Engineering ? f.prjTxt : f.txt_LeiCkeck;
  if (QLineEdit* box = boxes.value(r.channel)) box->setFocus();
}

}  // namespace

void connectAiDisplays(Form1& f, WindowPort& port) {
  port.provide<AiPointBoxes>([&f] { return AiPointBoxes{boxTexts<16>(f.ChnlDis, 16), boxTexts<16>(f.ChnlDis, 32)}; });
  port.provide<EngineeringBoxes>([&f] { return EngineeringBoxes{boxTexts<16>(f.prjTxt)}; });
  port.provide<InternalCalibrationBoxes>([&f] { return InternalCalibrationBoxes{boxTexts<13>(f.txt_LeiCkeck)}; });
  // Thirteen upper and thirteen lower limit boxes, read in the same channel order showAlarm writes
  // them.
  port.provide<AlarmLimitBoxes>(
      [&f] { return AlarmLimitBoxes{boxTexts<13>(f.txt_AIUp), boxTexts<13>(f.txt_AIDown)}; });

  port.display<AiPointValues>([&f](const AiPointValues& v) { showPoints(f, v); });
  port.display<AiLiveValues>([&f](const AiLiveValues& v) { showLiveValues(f, v); });
  port.display<EngineeringValues>([&f](const EngineeringValues& v) { showEngineering(f, v); });
  port.display<InternalValues>([&f](const InternalValues& v) { showInternal(f, v); });
  port.display<AlarmDisplay>([&f](const AlarmDisplay& v) { showAlarm(f, v); });
  port.display<IoStateDisplay>([&f](const IoStateDisplay& v) { showIoState(f, v); });
  port.display<CalibrationRefusal>([&f](const CalibrationRefusal& r) { focusRefusedBox(f, r); });
}

}  // namespace qlnf

// The buttons whose writes send the window's copy of the device's values
// back whole, held disabled until the device now connected has reported
// those values: the DO outputs, the AQ channels used as switching outputs,
// the clock's "设置" and the alarm limits' "写入".
#include <QPushButton>

#include "common/device_state.h"
#include "mainwindow/form1.h"

namespace qlnf {

void Form1::forgetDeviceReports() {
  reported_ = {};
  // The input buttons are never usable, so every I/O button goes off.
  for (QPushButton* io : ComdIO) io->setEnabled(false);
  for (QPushButton* dq : cmdDQ3) dq->setEnabled(false);
  cmdWrclock->setEnabled(false);
  cmd_WriteAIWarning->setEnabled(false);
}

void Form1::outputStatesReported() {
  if (reported_.outputs) return;
  reported_.outputs = true;
  // The outputs come first among the I/O buttons.
  for (int k = 0; k <= device_.DqMaxIndex && k < ComdIO.size(); ++k) ComdIO[k]->setEnabled(true);
}

void Form1::aqDqStatesReported() {
  if (reported_.aqDqStates) return;
  reported_.aqDqStates = true;
  for (int i = 0; i < cmdDQ3.size() && i < static_cast<int>(aqDqLaidOut_.size()); ++i)
    cmdDQ3[i]->setEnabled(aqDqLaidOut_[static_cast<size_t>(i)]);
}

void Form1::clockReported() {
  reported_.clock = true;
  cmdWrclock->setEnabled(true);
}

void Form1::alarmLimitsReported() {
  reported_.alarmLimits = true;
  cmd_WriteAIWarning->setEnabled(device_.AiMaxIndex >= 0);
}

void Form1::layOutAqDqButton(int channel, bool switching) {
  if (channel < 0 || channel >= static_cast<int>(aqDqLaidOut_.size()) || channel >= cmdDQ3.size()) return;
  aqDqLaidOut_[static_cast<size_t>(channel)] = switching;
  cmdDQ3[channel]->setEnabled(switching && reported_.aqDqStates);
}

bool Form1::aqDqButtonLaidOut(int channel) const {
  return channel >= 0 && channel < static_cast<int>(aqDqLaidOut_.size()) && aqDqLaidOut_[static_cast<size_t>(channel)];
}

}  // namespace qlnf

// Stopping, pausing and quitting. The stopped state is where start-up ends,
// where every "停止通信" leads and where a start begins; nothing here sends
// anything to the device.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/window_registry.h"
#include "link/device_link.h"
#include "mainwindow/form1.h"
#include "mainwindow/window_reset.h"
#include "platform/timer.h"

namespace qlnf {

void Form1::cmdStop_Click() {
  forgetDevice();
  txtDeviceType->setEnabled(true);
  txtDeviceType->setCurrentIndex(-1);
  txtDeviceType->setEditText(QString());
  // The PD tag of the last device must not shape the stopped window: the
  // PD-tag rule of the model table would otherwise keep 12 or 8 AI channels.
  txtPD_Tag->clear();
  layOutWithoutModel();

  for (QFrame* lamp : shpFlash) setBackColor(lamp, Qt::white);
  disableDeviceCommands();
  for (int k = 0; k < 3; ++k) clearTexts({txtSubErr[k], txtSubcommIntv[k], txtSubWaitTime[k]});
  link_->resetSerialReplyCount();
  link_->resetNetReplyCount();
  StartRun->setEnabled(true);
  cmdStop->setEnabled(false);

  timCheckDevice->setEnabled(false);
  link_->stop();

  optComm[0]->setEnabled(true);
  optComm[1]->setEnabled(true);

  if (serialChosen()) {
    ComPort->setEnabled(true);
  } else {
    for (int i = cmbDevice->count() - 1; i >= 0; --i) cmbDevice->removeItem(i);
    cmbDevice->setVisible(false);
  }

  clearTexts({lblNUM, txthardwarenum, txtSeries});
  lblVersion->clear();
  clearTexts({txtInnerVersion, txtModuleAddr, txtDevID, txtPD_Tag, txtPallTime, txt_HardAddr, txtCellPressure});

  clearChoice(ComboCold);

  production_.FinalTuningText.clear();
  production_.OrderText.clear();

  for (QComboBox* list : {ComboADFilter, ComboADRate1, ComboADRate}) clearChoice(list);
  datePicker->setDate(QDate(1976, 4, 5));
  timePicker->setTime(QTime(0, 0, 0));

  // The stopped window has no sensor option chosen; the group is exclusive,
  // which would otherwise keep the option on.
  if (opSingle->isChecked()) {
    QButtonGroup* sensorOptions = opSingle->group();
    if (sensorOptions) sensorOptions->setExclusive(false);
    opSingle->setChecked(false);
    if (sensorOptions) sensorOptions->setExclusive(true);
  }

  Text4->setText(QStringLiteral("0"));
  Text3->setText(QStringLiteral("0"));
  link_->resetTimeoutCount();

  cmdPause->setText(QStringLiteral("暂停"));
  transport_.paused = false;
  cmdSave->setVisible(true);
  cmdRead->setVisible(true);

  Option1_Click();

  clearTexts(txtIp);
  clearTexts(txt_MAC);
  clearTexts(txtGate);
  clearTexts(txtSubNet);
  clearTexts({Text2, uPortTxt, cpuTxt, txt_RSDataTime[0], txt_RSDataTime[1], ScanCtrl, ScanInterval, txtDIPrevent});

  ProgressBar->setMaximum(1);
  ProgressBar->setValue(0);
  ProgressBar->setVisible(false);

  for (QFrame* area : ram_sap) setBackColor(area, Qt::white);

  for (QComboBox* sensor : ChnlSensor) clearChoice(sensor);
  clearTexts(txt_LeiCkeck);
  clearTexts(prjTxt);
  clearTexts(ChnlDis);

  setBackColor(Cmd_Wtite_Temprature, buttonFaceColor());
  setBold(Cmd_Wtite_Temprature, false);
  for (QPushButton* enable : cmdChnlEnable) {
    setBackColor(enable, buttonFaceColor());
    setBold(enable, false);
    enable->setText(QString());
  }

  clearTexts(txt_AIUp);
  clearTexts(txt_AIDown);
  for (QComboBox* type : ComboType2) clearChoice(type);
  clearTexts(txt_AQV);
  clearTexts(txtAQ);
  clearTexts(txtAQ_Set);
  clearTexts(txt_AQjust);
}

void Form1::disableDeviceCommands() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           clkDate, clkTime, cmdWrclock, cmdReclock, cmdNowclock, OpAqSingle, OpAqUnion, bt_AQAdjust, Option1,
           Option2, Option3, ComboCold, ComboADFilter, ComboADRate1, ComboADRate, datePicker, timePicker, opSingle,
           opUnion, ophandornot[0], ophandornot[1], cmdGetSys, cmdSetPara, cmdClearCode, cmdCheckLight, cmdStopCheck,
           cmdFreshAI, cmd_ReadAIWarning, cmd_WriteAIWarning, Command3, cmdSetZero, cmdSetFull, btSlaveShow,
           btReadProfibus, cmdSave, bt_FindUpdataFile, cmdPause, cmdRead, ReadTxtAndDown, bt_Updata, bt_RunStop,
           cmdSetAO, cmdZFSave, cmdZFCancel, cmdRight, cmdLeft, cmdEnter})
    w->setEnabled(false);
}

void Form1::cmdPause_Click() {
  if (cmdPause->text() == QStringLiteral("暂停")) {
    cmdPause->setText(QStringLiteral("继续"));
    transport_.paused = true;
    timCheckDevice->setEnabled(false);
    link_->hold();
  } else {
    cmdPause->setText(QStringLiteral("暂停"));
    transport_.paused = false;
    timCheckDevice->setEnabled(true);
    link_->resume();
  }
}

void Form1::cmdESC_Click() {
  // Ends the program at once: no window's unload handling runs; the port and
  // the sockets are released with the program.
  if (endProgram) endProgram();
}

void Form1::Form_Unload() { unloadSecondaryWindows(); }

void Form1::unloadSecondaryWindows() {
  // Each secondary window runs its own close handling while the main window
  // is still there, in this order: the slave-device table, the AQ calibration
  // station, the control-parameter and forwarding pages (the forwarding page
  // closes its slave-forwarding map) and the SM-area page. The redundancy,
  // ZigBee and conditioning-board pages stay until the program ends. A
  // window that was never loaded is skipped.
  for (WindowId id : {WindowId::SlavePage, WindowId::AqStation, WindowId::ControlPage, WindowId::ForwardingPage,
                      WindowId::SmAreaPage})
    if (const auto& unload = windows_[id].unload) unload();
}

}  // namespace qlnf

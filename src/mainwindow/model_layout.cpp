// Fitting the main window to the device model: which channel controls are
// usable, the upper AI channels, the I/O test buttons, the serial-port
// settings, the device commands and, in this edition, the production
// commands hidden again.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "common/device_state.h"
#include "common/model_table.h"
#include "mainwindow/form1.h"

namespace qlnf {

void Form1::IdentifyDeviceModel() {
  const ModelTableRow row = findModelRow(device_.SysInfo.DeviceTypeCode);
  ApplyModelLayout(QString::fromUtf8(row.name), row.ai, row.aq, row.di, row.dq, row.extraAiStart, row.extraAiCount,
                   row.modelId, row.serialPorts, QString::fromLatin1(row.macByte));
  // Only the model with the power-monitoring conditioning board offers its page.
  bt_ElBoardAdjust->setVisible(device_.SysInfo.DeviceTypeCode == 23);
}

void Form1::ApplyModelLayout(const QString& modelName, int16_t aiCount, int16_t aqCount, int16_t diCount,
                             int16_t dqCount, int16_t extraAiStart, int16_t extraAiCount, int16_t modelId,
                             int16_t serialPortCount, const QString& macByteText) {
  // 1. Device configuration.
  storeDeviceConfiguration(deviceConfiguration(modelName, aiCount, aqCount, diCount, dqCount, extraAiStart,
                                               extraAiCount, modelId, serialPortCount, macByteText, txtPD_Tag->text()),
                           device_);
  const int aiMax = device_.AiMaxIndex;
  const int aqMax = device_.AqMaxIndex;
  const int extraStart = device_.ExtraAiStart;
  const int extraCount = device_.ExtraAiCount;
  const uint8_t type = device_.SysInfo.DeviceTypeCode;
  // These models take their engineering calibration from elsewhere.
  const bool engineeringLocked = type == 103 || type == 104 || type == 107;

  auto setChannelBoxes = [this](int i, bool on) {
    ChnlDis[i]->setEnabled(on);
    ChnlDis[16 + i]->setEnabled(on);
    ChnlDis[32 + i]->setEnabled(on);
    cmdChnlEnable[i]->setEnabled(on);
  };

  // 2. AI channels.
  for (int i = 0; i < 16; ++i) {
    const bool on = i <= aiMax;
    ChnlSensor[i]->setEnabled(on);
    prjTxt[i]->setEnabled(on && !engineeringLocked);
    if (i <= 12) {
      txt_LeiCkeck[i]->setEnabled(on);
      txt_AIUp[i]->setEnabled(on);
      txt_AIDown[i]->setEnabled(on);
    }
    setChannelBoxes(i, on);
  }

  // 3. AI group.
  Cmd_Wtite_Temprature->setEnabled(true);
  const bool hasAi = aiMax >= 0;
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmd_ReadAIWarning, cmd_WriteAIWarning, opSingle, opUnion, Command3, cmdWriteprj, Cmd_LeiCheck, cmdSetZero,
           cmdSetFull, cmdZFSave, cmdZFCancel, cmdEnter, Text_Average, cmdLeft, cmdRight, Option1, Option2, Option3,
           ComboADFilter, ComboCold})
    w->setEnabled(hasAi);
  // The alarm write sends every channel's limit box: only once they show
  // this device's limits.
  cmd_WriteAIWarning->setEnabled(hasAi && reported_.alarmLimits);

  // 4. Second AI range. A range that starts at channel 8 hides the columns
  // above it and the internal calibration of 8..12. Every model sets these
  // columns afresh: production connects one device after another, and a
  // column hidden by the previous model must not hide a channel in use.
  const bool hideUpper = extraCount > 0 && extraStart == 8;
  for (int j = 8; j <= 15; ++j) {
    const bool columnShown = !(hideUpper && j >= 8 + extraCount);
    for (QWidget* w : std::initializer_list<QWidget*>{chanl[j], ChnlSensor[j], prjTxt[j], ChnlDis[j], ChnlDis[16 + j],
                                                       ChnlDis[32 + j], cmdChnlEnable[j]})
      w->setVisible(columnShown);
    if (j <= 12) {
      txt_AIUp[j]->setVisible(columnShown);
      txt_AIDown[j]->setVisible(columnShown);
      txt_LeiCkeck[j]->setVisible(!hideUpper);
    }
  }
  if (extraCount > 0) {
    for (int i = extraStart; i < extraStart + extraCount && i < 16; ++i) {
      ChnlSensor[i]->setEnabled(true);
      prjTxt[i]->setEnabled(!engineeringLocked);
      setChannelBoxes(i, true);
    }
  }

  // 5. AQ channels. The "DQ" buttons wait for the device's states besides.
  for (int i = 0; i < 8; ++i) {
    const bool on = i <= aqMax;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboType2[i], txt_AQV[i], txt_AQM[i], txt_AQV[i + 8],
                                                       txt_AQM[i + 8], txtAQ_Set[i], txt_AQjust[i]})
      w->setEnabled(on);
    layOutAqDqButton(i, on);
  }

  // 6. AQ group; the one-by-one type option is chosen (its handler runs).
  const bool hasAq = aqMax >= 0;
  for (QWidget* w : std::initializer_list<QWidget*>{bt_WriteOrOut[0], bt_WriteOrOut[1], bt_WriteOrOut[2],
                                                     bt_WriteOrOut[3], OpAqSingle, OpAqUnion, bt_ReadAQZeroFull,
                                                     bt_ReadAQType, bt_WriteAQType, bt_AQAuto, bt_FreshDQ})
    w->setEnabled(hasAq);
  if (hasAq) OpAqSingle->setChecked(true);

  // 7. I/O test buttons: outputs first, inputs behind them. An output is
  // usable once the device has reported the outputs' states.
  for (QPushButton* b : ComdIO) b->setVisible(false);
  for (const IoButton& b : ioButtonLayout(type, device_.DiMaxIndex, device_.DqMaxIndex)) {
    QPushButton* button = ComdIO[b.index];
    button->setText(b.caption);
    button->setEnabled(b.output && reported_.outputs);
    button->setVisible(true);
  }

  // 8. Serial ports the model has.
  for (int k = 0; k < 3; ++k) {
    const bool shown = k < device_.SysInfo.SerialPortCount;
    for (QWidget* w : std::initializer_list<QWidget*>{Combo6[k], Combo7[k], Combo8[k], Combo9[k], Combo10[k],
                                                       ComboMS[k], txtSubErr[k], txtSubcommIntv[k], txtSubWaitTime[k],
                                                       txt_RSDataTime[k]})
      w->setVisible(shown);
  }

  // 9. Device commands: usable for a recognised model. Without one, only a
  // firmware upgrade remains possible; the restore of defaults keeps its state.
  const bool recognised = device_.ModelName != unrecognisedModelName();
  QList<QWidget*> deviceCommands{cmdSave,         cmdRead,        btSlaveShow,      cmd_DownOrderInfo, cmdSetPara,
                                 ReadTxtAndDown,  ReadTxt,        Cmd_TransPara,    cmd_DownOAPara,    cmdClearCode,
                                 bt_RunStop,      btReadProfibus, bt_ElBoardAdjust, cmdCheckLight,     cmdStopCheck,
                                 cmdFreshAI,      bt_CheckRAM,    cmdReclock,       cmdWrclock,        cmdNowclock,
                                 bt_Ctrl,         bt_SM,          bt_Rongyu,        bt_Resend,         Cmd_ResumeParam,
                                 bt_MAC,          bt_NetGate};
  for (QPushButton* lamp : LightState) deviceCommands.append(lamp);
  for (QWidget* w : deviceCommands) w->setEnabled(recognised);
  // "设置" writes the clock pickers: only once they show this device's clock.
  cmdWrclock->setEnabled(recognised && reported_.clock);
  bt_FindUpdataFile->setEnabled(true);
  bt_Updata->setEnabled(true);
  if (recognised) Cmd_SetDefault->setEnabled(true);

  // 10. This edition offers no production commands.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdSave, cmd_DownOrderInfo, Cmd_TransPara, cmd_DownOAPara, bt_FindUpdataFile, Cmd_SetDefault, bt_Updata,
           cmdCheckLight, cmdStopCheck, cmdFreshAI, Cmd_LeiCheck, cmdSetZero, cmdSetFull, cmdZFSave, cmdLeft, cmdRight,
           bt_CheckRAM, Cmd_ResumeParam, bt_AQAuto, bt_WriteOrOut[0], bt_WriteOrOut[1], bt_WriteOrOut[2],
           bt_WriteOrOut[3], cmdSetAO})
    w->setVisible(false);

  // 11. Production data is read-only.
  lblNUM->setReadOnly(true);
  txtDevID->setReadOnly(true);
  lblVersion->setEnabled(false);
  datePicker->setEnabled(false);
  timePicker->setEnabled(false);
}

}  // namespace qlnf

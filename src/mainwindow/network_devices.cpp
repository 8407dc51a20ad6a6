// The window's side of the network devices: cmbDevice in step with the
// link's device list, the operator's pick, and what the window shows and
// clears when devices come, are picked and go silent. The link hears the
// announcements, keeps and ages the list and talks to the picked device.
// Entry i of the link's DeviceList belongs to item i of cmbDevice.
#include "mainwindow/network_devices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/operator_message.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_list.h"
#include "link/link_helpers.h"
#include "mainwindow/form1.h"
#include "mainwindow/window_reset.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace qlnf {

namespace {

const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

using Ip = std::array<uint8_t, 4>;

// A 32-byte text field of an announcement, up to its first zero byte.
QString fieldText(const QByteArray& field) {
  const qsizetype end = field.indexOf('\0');
  return fromAnsi(end < 0 ? field : field.left(end));
}

// The hardware number as the device ID field carries it: 15 characters
// from the second, or 14 from the third when the second is "0".
QString hardwareNumberText(const QByteArray& field) {
  const QString text = fieldText(field);
  const QString number = text.mid(1, 15);
  return number.startsWith(QLatin1Char('0')) ? text.mid(2, 14) : number;
}

void resetCounters(Form1& f) {
  f.Text4->setText(QStringLiteral("0"));
  f.Text3->setText(QStringLiteral("0"));
  f.link().resetNetReplyCount();
  f.link().resetTimeoutCount();
}

// What the loss of the device being worked on and of the last device have
// in common: the link stops for it (its remaining commands and its reply
// time-out with it, so nothing goes on at an address that has gone) and
// the device is forgotten, its model and layout with it: what the resets
// do for a model's AI or AQ channels is done by the layout of no model.
void deviceGone(Form1& f) {
  f.link().dropDevice();
  f.forgetDevice();
  resetCounters(f);
  f.production().OrderText.clear();
  f.production().FinalTuningText.clear();
}

// The device controls that wait for a device to be picked.
void disableDeviceControls(Form1& f) {
  enableAll({f.cmdGetSys, f.cmdSetPara, f.cmdClearCode, f.cmdCheckLight, f.cmdStopCheck, f.cmdFreshAI,
              f.cmd_ReadAIWarning, f.cmd_WriteAIWarning, f.btSlaveShow, f.btReadProfibus},
             false);
  for (const auto* lists : {&f.Combo6, &f.Combo7, &f.Combo8, &f.Combo9, &f.Combo10, &f.ComboMS}) enableAll(*lists, false);
  enableAll({f.datePicker, f.timePicker, f.opUnion, f.ophandornot[0], f.ophandornot[1], f.Command3, f.cmdSetZero,
              f.cmdSetFull},
             false);
  enableAll(f.ComdIO, false);
  enableAll({f.cmdSave, f.bt_FindUpdataFile, f.cmdPause, f.cmdRead, f.ReadTxtAndDown, f.ReadTxt, f.bt_Updata,
              f.bt_RunStop},
             false);
  f.cmdPause->setText(QStringLiteral("暂停"));
  f.transport().paused = false;
}

// The sensor lists, enable buttons and A/D lists of the AI frame: nothing
// usable until the next device's reads fill them.
void disableChannelRows(Form1& f) {
  enableAll(f.ChnlSensor, false);
  enableAll(f.cmdChnlEnable, false);
  enableAll({f.ComboADFilter, f.ComboADRate1, f.ComboADRate}, false);
}

// The controls a lost device leaves disabled until the next pick, the same
// whether it was the device worked on or the last one listed: the loss has
// emptied the boxes they would send or check. The layout of no model
// disables the channels' own controls but not the AQ calibration and
// output writes, nor the A/D rate lists, which the system information
// enables.
void disableLostDeviceControls(Form1& f) {
  enableAll({f.bt_AQAdjust, f.cmdSetAO}, false);
  f.opSingle->setEnabled(false);
  f.ComboCold->setEnabled(false);
  disableChannelRows(f);
  enableAll({f.cmdZFSave, f.cmdZFCancel, f.cmdRight, f.cmdLeft, f.cmdEnter, f.Option1, f.Option2, f.Option3},
            false);
  disableDeviceControls(f);
}

void currentDeviceLost(Form1& f) {
  f.Text2->setText(QStringLiteral("当前设备下线"));
  deviceGone(f);
  setBackColors(f.ram_sap, kWhite);
  disableLostDeviceControls(f);
  f.datePicker->setDate(QDate(1900, 1, 1));
  f.timePicker->setTime(QTime(0, 0, 0));
  for (QPushButton* io : f.ComdIO) {
    setBackColor(io, kGrey);
    io->setText(QString());
  }
}

void lastDeviceLost(Form1& f) {
  if (f.cmbDevice->count() > 0) f.cmbDevice->removeItem(0);
  f.cmbDevice->hide();
  f.timCheckDevice->setEnabled(false);
  f.Text2->setText(QStringLiteral("当前无在线设备,请检查设备状态"));
  deviceGone(f);
  disableLostDeviceControls(f);
}

void emptyListReset(Form1& f) {
  f.cmdSetAO->setEnabled(false);
  f.opSingle->setChecked(false);
  f.opSingle->setEnabled(false);
  enableAll(f.ChnlSensor, false);
  enableAll(f.cmdChnlEnable, false);
  enableAll({f.ComboADFilter, f.ComboADRate1, f.ComboADRate, f.cmdZFSave, f.cmdZFCancel, f.cmdRight, f.cmdLeft,
              f.cmdEnter},
             false);
  disableDeviceControls(f);
}

// The window at a pick: what the previous device left is forgotten, and the
// controls wait for the reads of the device picked.
void clearForPickedDevice(Form1& f) {
  f.forgetDevice();
  for (const auto* lists : {&f.Combo6, &f.Combo7, &f.Combo8, &f.Combo9, &f.Combo10, &f.ComboMS}) enableAll(*lists, false);
  enableAll({f.cmdReclock, f.Option1, f.cmdGetSys}, true);
  enableAll({f.Option2, f.Option3, f.datePicker, f.timePicker, f.opSingle, f.opUnion, f.ophandornot[0],
              f.ophandornot[1], f.cmdSetPara, f.cmdClearCode, f.cmdCheckLight, f.cmdStopCheck, f.cmdFreshAI,
              f.cmd_ReadAIWarning, f.cmd_WriteAIWarning, f.btSlaveShow, f.btReadProfibus, f.cmdSave,
              f.bt_FindUpdataFile, f.cmdPause, f.cmdRead, f.ReadTxtAndDown, f.ReadTxt, f.bt_Updata,
              // The picked device's system information enables it again.
              f.bt_AQAdjust},
             false);
  f.cmdSave->show();
  f.cmdRead->show();
  f.cmdPause->setText(QStringLiteral("暂停"));
  f.transport().paused = false;
  f.datePicker->setDate(QDate(1900, 1, 1));
  f.timePicker->setTime(QTime(0, 0, 0));
  setBackColors(f.ram_sap, kWhite);
  // The model of the device before went with it: no I/O button, channel
  // or AQ control is laid out until the picked device's system information
  // applies its own model. The A/D rate lists are not the layout's.
  disableChannelRows(f);
}

// The read/write socket could not take the device's port: nothing is
// talked to, so nothing of the pick stays on show as if it were.
void pickFailed(Form1& f, uint16_t port, int number, const QString& description) {
  clearTexts(f.txtIp);
  clearTexts({f.txthardwarenum, f.txtPD_Tag});
  f.Text2->setText(QStringLiteral("本机端口%1绑定失败，请排除错误原因后重新选择设备").arg(port));
  f.dialogs().messageOk(QStringLiteral("请注意Winsock错误!"), GetWinsockErrorText(number, description),
                        MsgIcon::Warning);
}

}  // namespace

void connectNetworkDevices(Form1& f) {
  f.timCheckDevice->onTick = [&f] { f.timCheckDevice_Timer(); };
  // Only the operator's pick: items added or removed in code run nothing.
  QObject::connect(f.cmbDevice, &QComboBox::activated, &f, [&f](int) { f.cmbDevice_Click(); });
}

void Form1::deviceHeard(const QString& address, bool listedNow) {
  if (listedNow) {
    cmbDevice->addItem(address);
    Text2->setText(QStringLiteral("有新设备上线"));
  }
  if (!timCheckDevice->isEnabled()) timCheckDevice->setEnabled(true);
  if (cmbDevice->isHidden()) {
    cmbDevice->show();
    Text2->setText(QStringLiteral("当前有设备在线,请选择设备IP"));
    cmbDevice->setFocus();
  }
}

void Form1::cmbDevice_Click() {
  trapErrors(QStringLiteral("CmbDevice_Click(Form1)"), [&] {
    // A pick that names no listed device changes nothing.
    const QList<DeviceListEntry>& list = link_->deviceList();
    const int i = cmbDevice->currentIndex();
    if (i < 0 || i >= list.size() || list[i].Ip == Ip{} || cmbDevice->itemText(i) != deviceAddressText(list[i].Ip))
      throw TrappedError::subscript();
    const DeviceListEntry entry = list[i];

    resetCounters(*this);
    link_->stopPolling();
    clearForPickedDevice(*this);
    Text2->setText(QStringLiteral("正在读取信息"));
    const QStringList parts = cmbDevice->currentText().split(QLatin1Char('.'));
    for (int k = 0; k < txtIp.size(); ++k) txtIp[k]->setText(parts.value(k));
    setBold(txtDevID, false);
    txthardwarenum->setText(hardwareNumberText(entry.HardwareNumber));
    txtPD_Tag->setText(fieldText(entry.PdTag));
    production_.OrderText.clear();
    production_.FinalTuningText.clear();
    // The identity read of the start-up shows the picked device, and an
    // identity block read from another device is never written to this one.
    device().PdTagToPayload = 0;
    device().IdentityWriteBlock.clear();

    // The device answers to the port it announced, so this machine must
    // hold the same port number. When it cannot (another program holds it,
    // or the address the sockets bind to is not this machine's), the
    // operator is told, as when the discovery port cannot be bound, and the
    // window waits for another pick.
    runTrapped([&] { link_->pickDevice(i); },
               [&](int number, const QString& description) {
                 logTrappedError(description, QStringLiteral("CmbDevice_Click(Form1)"));
                 pickFailed(*this, entry.Port, number, description);
               });
  });
}

void Form1::timCheckDevice_Timer() {
  trapErrors(QStringLiteral("timCheckDevice_Timer(Form1)"), [&] {
    if (!link_->ageDeviceList()) return;
    if (cmbDevice->count() == 0) emptyListReset(*this);
  });
}

void Form1::deviceDropped(int index) {
  const QStringList parts = cmbDevice->itemText(index).split(QLatin1Char('.'));
  bool current = parts.size() == txtIp.size();
  for (int k = 0; current && k < txtIp.size(); ++k) current = parts[k] == txtIp[k]->text();
  if (current)
    currentDeviceLost(*this);
  else
    Text2->setText(QStringLiteral("有设备下线"));
  cmbDevice->removeItem(index);
}

void Form1::lastDeviceDropped() { lastDeviceLost(*this); }

}  // namespace qlnf

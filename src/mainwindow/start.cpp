// "通信开始": the device fields of the window are reset, then either the
// chosen serial port is opened at 9600,N,8,1 and the command stack is loaded
// with the start-up reads, or the discovery socket listens on UDP port 12000
// for the devices' announcements.
//
// A start that fails (a port that does not open, port 12000 taken) puts the
// window back into the stopped state before it says why, so that everything
// the operator could do before the attempt works again: choose another port,
// change the communication, pick a model. The model the operator had chosen
// stays chosen.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/operator_message.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/link_helpers.h"
#include "mainwindow/form1.h"
#include "mainwindow/model_code.h"
#include "mainwindow/window_lists.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

// The start-up reads of a serial connection, slot 0 (the cyclic poll: I/O
// state, which turns into the measurement poll on a device with AI channels)
// to slot 14 (the first to run): device ID and PD tag, gateway, MAC, system
// information, engineering calibration, zero and full points, Profibus,
// clock, internal calibration, alarm lamps, measurement, AQ types and AQ
// zero/full values.
constexpr int16_t kSerialStartStack[] = {13, 35, 39, 8, 50, 62, 18, 79, 3, 2, 9, 1, 37, 75, 15};
constexpr int16_t kSendModelCode = 100;

void startCommon(Form1& f) {
  // Whatever device answers now, nothing of the one before stays: this
  // also covers the restart after a firmware upgrade, which starts again
  // without a stop.
  f.forgetDevice();
  f.disableDeviceCommands();
  f.txtDeviceType->setEnabled(false);
  f.cmdStop->setEnabled(true);
  f.cmdStop->setFocus();
  for (QWidget* w : std::initializer_list<QWidget*>{f.opSingle, f.opUnion, f.ophandornot[0], f.ophandornot[1]})
    w->setEnabled(true);
  f.Text4->setText(QStringLiteral("0"));
  f.Text3->setText(QStringLiteral("0"));
  f.link().resetTimeoutCount();
  f.link().resetNetReplyCount();
  for (QPushButton* io : f.ComdIO) io->setText(QString());
  f.cmdPause->setEnabled(true);
  f.cmdPause->setText(QStringLiteral("暂停"));
  f.transport().paused = false;
  for (QWidget* w : std::initializer_list<QWidget*>{f.optComm[0], f.optComm[1], f.ComPort, f.StartRun})
    w->setEnabled(false);
  setBold(f.txtDevID, false);
  setBold(f.txtPD_Tag, false);
}

// The AQ type lists: the entry index is the type code the device uses.
// Filling a list is not a choice, so no type handler runs. Both roads fill
// them: over the network the first device picked has no model applied yet,
// and its type reply must find the entries.
void fillAqTypeLists(Form1& f) {
  for (QComboBox* types : f.ComboType2) fillList(types, aqTypeList());
  for (QLabel* unit : f.lbl_unit0) unit->clear();
}

void startSerial(Form1& f, const QString& modelText) {
  f.txtDevID->clear();
  f.txtPD_Tag->clear();
  f.cmdGetSys->setEnabled(true);
  setBold(f.Text2, false);
  f.Text2->setText(QStringLiteral("运行开始................"));

  std::vector<int16_t> stack(std::begin(kSerialStartStack), std::end(kSerialStartStack));
  if (startSendsModelCode(modelText)) stack.push_back(kSendModelCode);
  f.link().startSerial(stack, QStringLiteral("StartRun_Click(Form1)"));

  if (const auto code = modelCodeOf(modelText)) f.device().ModelCode = *code;
  fillAqTypeLists(f);
}

void startNetwork(Form1& f) {
  setBold(f.Text2, false);
  f.Text2->setText(QStringLiteral("运行开始................"));
  f.link().startNetwork();
  f.Text2->setText(QStringLiteral("正在查询设备，请稍候"));
  fillAqTypeLists(f);
}

void failedStart(Form1& f, int number, const QString& description, const QString& modelText) {
  const bool serial = f.serialChosen();
  f.cmdStop_Click();
  f.txtDeviceType->setEditText(modelText);
  if (serial) {
    f.dialogs().messageOk(QStringLiteral("请注意串行口错误!"),
                          GetCommErrorText(static_cast<int16_t>(number), description), MsgIcon::Warning);
    f.ComPort->setEnabled(true);
    f.Text2->setText(QStringLiteral("请确认设置正确后,重新开始"));
  } else {
    f.dialogs().messageOk(QStringLiteral("请注意Winsock错误!"), GetWinsockErrorText(number, description),
                          MsgIcon::Warning);
    f.Text2->setText(QStringLiteral("请排除错误原因后,重新开始"));
  }
  f.optComm[0]->setEnabled(true);
  f.optComm[1]->setEnabled(true);
  f.StartRun->setEnabled(true);
  f.cmdStop->setEnabled(false);
}

}  // namespace

void Form1::StartRun_Click() {
  const QString modelText = txtDeviceType->currentText();
  operatorsModelText_ = modelText;
  runTrapped(
      [&] {
        startCommon(*this);
        if (serialChosen())
          startSerial(*this, modelText);
        else
          startNetwork(*this);
      },
      [&](int number, const QString& description) { failedStart(*this, number, description, modelText); });
}

}  // namespace qlnf

#include "panels/device_test_panel.h"

#include <QCheckBox>
#include <QPushButton>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

constexpr int16_t kReadSystemInfo = 1;
constexpr int16_t kSetRunState = 49;
constexpr int16_t kReadAiAlarm = 50;
constexpr int16_t kWriteAiAlarm = 51;
constexpr int16_t kSelfCalibration = 11;
const QColor kIoProtectionOff(0, 255, 0);

}  // namespace

void DeviceTestPanel::bt_CheckRAM_Click() {
  trapErrors(QStringLiteral("bt_CheckRAM_Click(Form1)"), [&] {
    pushWithArgument(s_, 40, 27, 0);
  });
}

void DeviceTestPanel::bt_RunStop_Click() {
  // Run or stop is decided by the button's colour when the command runs.
  trapErrors(QStringLiteral("bt_RunStop_Click(Form1)"), [&] { pushCommands(s_, {kSetRunState}); });
}

void DeviceTestPanel::btReadProfibus_Click() {
  // No trap of its own: a full stack refuses the push with its own log line.
  if (s_.transport.serial) s_.link.pushCommand(79, QStringLiteral("btReadProfibus_Click(Form1)"));
}

void DeviceTestPanel::ckProfibus_MouseUp() {
  // A write the full stack refused (logged by the push) leaves the caption
  // on what the device was last told or read.
  if (s_.transport.serial && !s_.link.pushCommand(80, QStringLiteral("ckProfibus_MouseUp(Form1)"))) return;
  param_.ckProfibus->setText(param_.ckProfibus->isChecked() ? QStringLiteral("开启") : QStringLiteral("关闭"));
}

void DeviceTestPanel::Cmd_LeiCheck_Click() {
  trapErrors(QStringLiteral("Cmd_LeiCheck_Click(Form1)"), [&] { pushByTransport(s_, {61}, {180}); });
}

void DeviceTestPanel::cmdFreshAI_Click() {
  trapErrors(QStringLiteral("cmdFreshAI_Click(Form1)"), [&] { pushCommands(s_, {kReadAiAlarm}); });
}

void DeviceTestPanel::cmd_ReadAIWarning_Click() { cmdFreshAI_Click(); }

void DeviceTestPanel::cmd_WriteAIWarning_Click() {
  trapErrors(QStringLiteral("cmd_WriteAIWarning_Click(Form1)"), [&] {
    // The limits go out first, the alarm state and limits are read after.
    cmd_ReadAIWarning_Click();
    pushCommands(s_, {kWriteAiAlarm});
  });
}

void DeviceTestPanel::Cmd_Wtite_Temprature_Click() {
  trapErrors(QStringLiteral("Cmd_Wtite_Temprature_Click(Form1)"), [&] {
    if (!s_.transport.serial && s_.transport.network) {
      // The network has no protection write: neither the word nor the
      // button may show a protection the device was not given (a mirror
      // file saved from the window would carry it).
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("IO保护只能通过串行通信写入"));
      return;
    }
    int16_t& protection = s_.device.IoProtection;
    if (protection == 0) {
      protection = 1;
      setBackColor(ai_.Cmd_Wtite_Temprature, buttonFaceColor());
      setBold(ai_.Cmd_Wtite_Temprature, false);
    } else if (protection == 1) {
      protection = 0;
      setBackColor(ai_.Cmd_Wtite_Temprature, kIoProtectionOff);
      setBold(ai_.Cmd_Wtite_Temprature, false);
    }
    // The write runs first, then the system information shows the word.
    if (s_.transport.serial) pushCommands(s_, {kReadSystemInfo, 60});
  });
}

void DeviceTestPanel::cmdClearCode_Click() {
  trapErrors(QStringLiteral("cmdClearCode_Click(Form1)"), [&] {
    const MsgAnswer answer = s_.dialogs.messageYesNo(
        applicationTitle(), QStringLiteral("停止下位机运行并清除下位机指令\r\n\r\n是否确认？"));
    if (answer != MsgAnswer::Yes) return;
    pushWithArgument(s_, 43, 32, 0);
  });
}

void DeviceTestPanel::selfCalibration(const char* procedure, const QString& question, int mode) {
  trapErrors(QString::fromLatin1(procedure), [&] {
    if (s_.dialogs.messageOkCancel(applicationTitle(), question) != MsgAnswer::Ok) return;
    if (s_.transport.network) pushCommands(s_, {kReadSystemInfo});
    pushCommands(s_, {kSelfCalibration});
    // Read when the command runs: a later click changes what this one sends.
    s_.device.SelfCalMode = static_cast<uint8_t>(mode);
  });
}

void DeviceTestPanel::CmdGainE_Click() {
  selfCalibration("CmdGainE_Click(Form1)", QStringLiteral("确定要执行自增益校准？"), 0);
}

void DeviceTestPanel::CmdGainD_Click() {
  selfCalibration("CmdGainD_Click(Form1)", QStringLiteral("确定要执行自偏移校准？"), 1);
}

}  // namespace qlnf

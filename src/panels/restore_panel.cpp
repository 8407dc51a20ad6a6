#include "panels/restore_panel.h"

#include <QCheckBox>
#include <QPushButton>

#include "common/backcolor.h"
#include "common/channel_enable.h"
#include "common/control_array.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

// The serial restore of defaults and the reads that bring the restored
// parameters back into the window, the same reads as the serial start-up;
// whatever was queued before (an earlier write, firmware blocks) is dropped.
// The restore sends nothing of the window's, so a read still on the line is
// handled as usual (unlike before the parameter write): these reads come
// after it and show what the device holds.
constexpr int16_t kRestoreDefaultsScript[] = {13, 35, 39, 8, 50, 62, 18, 79, 3, 2, 9, 1, 37, 75, 15, 52};

// The production run restores the defaults after the main program without
// asking anyone.
constexpr int16_t kRestoringAfterMainProgram = 5;

}  // namespace

void RestorePanel::Cmd_ResumeParam_Click() {
  trapErrors(QStringLiteral("Cmd_ResumeParam_Click(Form1)"), [&] {
    if (s_.dialogs.messageOkCancel(applicationTitle(), QStringLiteral("是否要恢复选中参数？"), MsgIcon::None) !=
        MsgAnswer::Ok)
      return;
    // A greyed box counts as chosen; the request takes the mask when it runs.
    uint8_t mask = 0;
    for (int i = 0; i < 7; ++i)
      if (controlAt(restore_.Check_SysParam, i)->checkState() != Qt::Unchecked) mask |= static_cast<uint8_t>(1u << i);
    s_.device.RestoreGroupMask = mask;
    pushByTransport(s_, {56}, {65});
  });
}

void RestorePanel::Cmd_SetDefault_Click() {
  trapErrors(QStringLiteral("Cmd_SetDefault_Click(Form1)"), [&] {
    if (!s_.transport.serial) {
      // The device restores its defaults only on a serial request.
      if (s_.transport.network) s_.dialogs.messageOk(applicationTitle(), QStringLiteral("恢复默认参数需要串行通信"));
      return;
    }
    if (s_.production.UpgradeState != kRestoringAfterMainProgram &&
        s_.dialogs.messageOkCancel(applicationTitle(), QStringLiteral("是否确定要恢复默认参数？"), MsgIcon::None) !=
            MsgAnswer::Ok)
      return;
    s_.link.replaceCommandStack(kRestoreDefaultsScript, QStringLiteral("Cmd_SetDefault_Click(Form1)"));
  });
}

void RestorePanel::cmdChnlEnable_Click(int16_t Index) {
  trapErrors(QStringLiteral("cmdChnlEnable_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    QPushButton* button = controlAt(ai_.cmdChnlEnable, Index);
    const int position = enablePosition(Index, d.AiMaxIndex);
    if (position < 0 || position >= 16) throw TrappedError::subscript();
    uint8_t& enabled = d.SysInfo.ChannelEnable[static_cast<size_t>(position)];
    // A value other than 0 or 1 came from the device: left as it is.
    if (enabled == 1) {
      enabled = 0;
      setBackColor(button, buttonFaceColor());
      setBold(button, false);
      button->setText(QStringLiteral("Disabled"));
    } else if (enabled == 0) {
      enabled = 1;
      setBackColor(button, QColor(0, 255, 0));
      setBold(button, false);
      button->setText(QStringLiteral("Enabled"));
    }
    writeParameters_();
  });
}

}  // namespace qlnf

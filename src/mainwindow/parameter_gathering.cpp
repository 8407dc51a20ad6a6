// ChangeParameter: the operator's edits of the system parameters gathered
// into SysInfo before the parameter write is queued. The window's values
// are those the write's records read (SysParamWindow, provided to the link
// by the composition root from the key fields' bindings). A value that does
// not fit its field is refused with a message naming the field, and nothing
// may be written then.
#include <QComboBox>
#include <QLineEdit>

#include "commands/sysparam_window.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "link/device_link.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

// Whatever went wrong, the write is not queued, and the operator learns so.
void refuseAfterError(Form1& f, const QString& description) {
  appendErrorLog(description, QStringLiteral("ChangeParameter(Form1)"));
  f.Text2->setText(QStringLiteral("参数未写入：") + description);
}

}  // namespace

bool Form1::ChangeParameter() {
  bool gathered = false;
  runTrapped(
      [&] {
        const ChangeParameterResult r =
            ChangeParameterCore(link_->window().get<SysParamWindow>(), device_.SysInfo, device_.AiMaxIndex,
                                serialChosen() ? ParameterRecordForm::Serial : ParameterRecordForm::Network);
        if (!r.ok) {
          dialogs().messageOk(r.message.title, r.message.text, r.message.icon);
          return;
        }
        device_.SysInfo = r.info;
        for (int k = 0; k < 3; ++k)
          if (r.masterSlaveSetToSlave[k]) ComboMS[k]->setCurrentIndex(0);
        gathered = true;
      },
      [&](int, const QString& description) { refuseAfterError(*this, description); });
  return gathered;
}

}  // namespace qlnf

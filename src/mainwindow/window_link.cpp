// The main window's side of the device link: what LinkHost's faces ask of it, the
// window values the link's operations take, and the displays of what their
// decoders return. Every connection between the window and the operations
// is made here but one: the parameter write's values (SysParamWindow) are
// gathered through the key fields' bindings, which the composition root
// provides.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "commands/identity_operations.h"
#include "commands/sysinfo_record.h"
#include "commands/sysparam_record.h"
#include "link/device_link.h"
#include "link/window_port.h"
#include "mainwindow/ai_display.h"
#include "mainwindow/aq_display.h"
#include "mainwindow/form1.h"
#include "mainwindow/identity_display.h"
#include "mainwindow/io_display.h"
#include "mainwindow/network_devices.h"
#include "mainwindow/sysinfo_display.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace qlnf {

namespace {

// What a record build tells the operator: the MAC box at fault takes the
// focus with its text selected, then the message; the serial long form also
// rewrites the device ID box.
void showRecordOutcome(Form1& f, const RecordBuild& b) {
  if (b.newDevIdText) f.txtDevID->setText(*b.newDevIdText);
  if (b.focusMacBox >= 0) {
    if (QLineEdit* box = f.txt_MAC.value(b.focusMacBox)) {
      box->setFocus();
      box->selectAll();
    }
  }
  if (b.message) f.dialogs().messageOk(b.message->title, b.message->text, b.message->icon);
}

}  // namespace

void Form1::connectLink() {
  WindowPort& port = link_->window();
  port.provide<ProfibusCheck>([this] { return ProfibusCheck{ckProfibus && ckProfibus->isChecked()}; });

  port.display<SysInfoExtras>([this](const SysInfoExtras& extras) { showSysInfoRecord(extras); });
  port.display<RecordBuild>([this](const RecordBuild& build) { showRecordOutcome(*this, build); });
  connectAiDisplays(*this, port);
  connectIoDisplays(*this, port);
  connectIdentityDisplays(*this, port);
  connectAqDisplays(*this, port);
  connectNetworkDevices(*this);
}

QString Form1::chosenPort() const {
  return ComPort && ComPort->currentIndex() >= 0 ? ComPort->currentText() : QString();
}

void Form1::setStatus(const QString& text) { Text2->setText(text); }
void Form1::showReplyCount(int32_t count) { Text4->setText(QString::number(count)); }
void Form1::showTimeoutCount(int32_t count) { Text3->setText(QStringLiteral(" %1").arg(count)); }

void Form1::stopDeviceCheck() { timCheckDevice->setEnabled(false); }

void Form1::restartDeviceCheck(int intervalMs) {
  timCheckDevice->setInterval(intervalMs);
  timCheckDevice->setEnabled(true);
}

void Form1::endProgress() {
  ProgressBar->setValue(0);
  ProgressBar->hide();
  lb_ProgProc->hide();
}

}  // namespace qlnf

// The system-parameter write over both transports: the records built from
// SysInfo and the window (see sysparam_record.h) go into FrameBuffer or
// NetWritePayload only when they are complete, so a record that stopped at
// a field is never sent half filled.
#include <QLineEdit>

#include "commands/sysparam_record.h"
#include "common/shared.h"
#include "common/trap.h"
#include "connection/form1.h"
#include "connection/parameter_gathering.h"

namespace qlnf {

namespace {

// What a build tells the operator: the MAC box at fault takes the focus with
// its text selected, then the message; the serial long form also rewrites
// the device ID box.
void showOutcome(Form1& f, const RecordBuild& b) {
  if (b.newDevIdText) f.txtDevID->setText(*b.newDevIdText);
  if (b.focusMacBox >= 0) {
    if (QLineEdit* box = f.txt_MAC.value(b.focusMacBox)) {
      box->setFocus();
      box->selectAll();
    }
  }
  if (b.message) f.dialogs().messageOk(b.message->title, b.message->text, b.message->icon);
}

void sendSerialRecord(Form1& f, const RecordBuild& b, int16_t length) {
  shared.FrameLength = length;
  shared.ReplyLength = length;
  showOutcome(f, b);
  if (!b.complete) return;
  shared.FrameBuffer = b.bytes;
  f.SendCommand();
}

bool storeNetworkBlock(Form1& f, const RecordBuild& b) {
  showOutcome(f, b);
  if (!b.complete) return false;
  shared.NetWritePayload = b.bytes;
  return true;
}

}  // namespace

void Form1::SetSysInfo() {
  trapErrors(QStringLiteral("SetSysInfo(Form1)"),
             [&] { sendSerialRecord(*this, SetSysInfoCore(sysParamWindowOf(*this)), 67); });
}

void Form1::SetSysInfoFix() {
  trapErrors(QStringLiteral("SetSysInfoFix(Form1)"),
             [&] { sendSerialRecord(*this, SetSysInfoFixCore(sysParamWindowOf(*this)), 220); });
}

bool Form1::StoreSysInfo() {
  bool complete = false;
  trapErrors(QStringLiteral("StoreSysInfo(Form1)"),
             [&] { complete = storeNetworkBlock(*this, StoreSysInfoCore(sysParamWindowOf(*this))); });
  return complete;
}

bool Form1::StoreSysInfoFix() {
  bool complete = false;
  trapErrors(QStringLiteral("StoreSysInfoFix(Form1)"),
             [&] { complete = storeNetworkBlock(*this, StoreSysInfoFixCore(sysParamWindowOf(*this))); });
  return complete;
}

}  // namespace qlnf

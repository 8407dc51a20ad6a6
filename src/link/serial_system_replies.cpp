// Serial replies of the system group: system information, the parameter
// write, save and restore, the model code. The identity, clock, MAC,
// gateway, Profibus and ZigBee replies of the same group come with their own
// work; until then they only let the receiver complete the step.
#include <QLineEdit>

#include "commands/sysinfo_record.h"
#include "common/shared.h"
#include "connection/form1.h"
#include "connection/sysinfo_display.h"

namespace qlnf {

void Form1::Comm1_SystemReply(uint8_t code) {
  switch (code) {
    case 1: {  // system information
      Text2->setText(QStringLiteral("取系统信息"));
      const SysInfoExtras extras = SysInfoReplyCore(shared.FrameBuffer, serialChosen(), shared.SysInfo);
      applySysInfoExtras(*this, extras);
      if (!extras.complete) {
        // A record too short for its fields (logged by the decoder) is not
        // shown and does not end the wait: the reply time-out ends the step.
        ReplyExpected = false;
        return;
      }
      ShowSysInfo();
      break;
    }
    case 4:  // parameter write acknowledged; the poll goes on at its own pace
      Text2->setText(QStringLiteral("设置配置信息成功"));
      Timer1->setInterval(shared.PollInterval);
      break;
    case 55:
      completeSerialReply();
      Text2->setText(QStringLiteral("保存系统参数成功"));
      break;
    case 56:
      completeSerialReply();
      Text2->setText(QStringLiteral("恢复系统参数成功"));
      break;
    case 100:  // model code taken: nothing to show
      break;

    // Placeholders of later work: clock (19, 20), identity (21, 22), MAC
    // (36, 37), ZigBee (57, 64, 65), gateway (77, 78), Profibus (79, 80).
    default:
      break;
  }
}

}  // namespace qlnf

// The serial receiver: one receive event per whole reply. Counts it, checks
// CRC, header and trailer, hands the reply to the AQ station while that
// owns the device, else dispatches on the function code. Only a reply with
// the function code that the last request expects ends the current wait.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/shared.h"
#include "common/trap.h"
#include "connection/form1.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

enum class ReplyGroup { Unknown, Upgrade, System, Ai, Io };

ReplyGroup replyGroup(uint8_t code) {
  switch (code) {
    case 45: case 46: case 47: case 52:
      return ReplyGroup::Upgrade;
    case 1: case 4: case 19: case 20: case 21: case 22: case 36: case 37: case 55: case 56: case 57:
    case 64: case 65: case 77: case 78: case 79: case 80: case 100:
      return ReplyGroup::System;
    case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 17: case 18:
    case 50: case 51: case 60: case 61: case 62: case 89: case 90:
      return ReplyGroup::Ai;
    case 10: case 13: case 14: case 16: case 23: case 24: case 32: case 33: case 34: case 35: case 38:
    case 39: case 40: case 41: case 42: case 43: case 44: case 49: case 66: case 67: case 68: case 69:
    case 70: case 71: case 73: case 74: case 75: case 76: case 81: case 82: case 83: case 84: case 85:
    case 86: case 87: case 88: case 99:
      return ReplyGroup::Io;
    default:
      return ReplyGroup::Unknown;
  }
}

}  // namespace

void Form1::completeSerialReply() {
  if (!ReplyExpected || ReplyCompleted) return;
  ReplyCompleted = true;
  PendingReplyCode = -1;
  completeStep();
}

void Form1::Comm1_OnComm() {
  ReplyExpected = false;
  ReplyCompleted = false;
  trapErrors(QStringLiteral("comm1_OnComm(Form1)"), [&] {
    ++shared.SerialReplyCounter;
    Text4->setText(QString::number(shared.SerialReplyCounter));
    timMscon->setEnabled(false);
    shared.FrameBuffer = Comm1->readAll();
    const qsizetype n = shared.FrameBuffer.size();

    if (n < kCrcCheckedBelow) {
      shared.CrcLength = static_cast<int16_t>(n + 2);
      CrcCheck();
      if (shared.CrcValue != 0) {
        // Corrupted data go nowhere: the wait ends by its time-out.
        Text2->setText(QStringLiteral("CRC 校验错误"));
        return;
      }
    }
    if (!serialFramingOk(shared.FrameBuffer)) return;
    Text2->clear();

    if (shared.AqStationOpen != 0) {
      if (OnDevReturnFromComm) OnDevReturnFromComm();
      return;
    }

    const uint8_t code = u8(shared.FrameBuffer, 2);
    ReplyExpected = code == PendingReplyCode;
    switch (replyGroup(code)) {
      case ReplyGroup::Upgrade:
        upgradeReply(code);
        break;
      case ReplyGroup::System:
        Comm1_SystemReply(code);
        break;
      case ReplyGroup::Ai:
        Comm1_AiReply(code);
        break;
      case ReplyGroup::Io:
        Comm1_IoReply(code);
        break;
      case ReplyGroup::Unknown:
        completeSerialReply();
        Text2->setText(QStringLiteral("无此功能号"));
        break;
    }
    completeSerialReply();
  });
}

void Form1::upgradeReply(uint8_t code) {
  switch (code) {
    case 45:
    case 46:
      completeSerialReply();
      shared.RequestIndex = 0;
      Text2->setText(code == 45 ? QStringLiteral("开始升级，请等待...") : QStringLiteral("下载升级包大小成功"));
      if (ReplyExpected) {
        UpgradeStepTimeouts = 0;
        StepProgress(1);
      }
      break;
    case 47:
      shared.RequestIndex = 0;
      if (!ReplyExpected) break;  // not an answer to a block that was sent: changes nothing
      Timer2->setEnabled(false);
      Timer1->setEnabled(false);
      UpgradeStepTimeouts = 0;
      if (acknowledgeUpgradeBlock()) finishUpgrade();
      completeSerialReply();
      break;
    case 52:
      if (ReplyExpected) {
        Timer2->setEnabled(false);
        Timer1->setEnabled(false);
      }
      Text2->setText(QStringLiteral("恢复默认参数成功"));
      if (shared.UpgradeState == 5) {
        shared.UpgradeState = 1;
        DownParaAndOrder();
      }
      completeSerialReply();
      break;
  }
}

bool Form1::acknowledgeUpgradeBlock() {
  ++shared.ImageBlockIndex;
  StepProgress(1);
  return shared.ImageBlockIndex >= shared.ImageBlockCount;
}

void Form1::finishUpgrade() {
  ProgressBar->setValue(0);
  ProgressBar->hide();
  lb_ProgProc->hide();
  Timer1->setInterval(shared.PollInterval);
  Comm1->setSettings(QStringLiteral("9600,N,8,1"));
  switch (shared.UpgradeState) {
    case 0:
      Text2->setText(QStringLiteral("升级下位机成功"));
      StartRun_Click();
      break;
    case 2:
      Text2->setText(QStringLiteral("升级下位机成功"));
      dialogs().messageOk(applicationTitle(), QStringLiteral("等待下位机初始化结束"));
      shared.UpgradeState = 5;
      Cmd_SetDefault_Click();
      break;
    case 3:
      Text2->setText(QStringLiteral("升级Boot成功"));
      dialogs().messageOk(applicationTitle(), QStringLiteral("请为设备重新上电，重新上完电后再点我！"));
      DownBin();
      break;
    case 4:
      Text2->setText(QStringLiteral("升级IAP成功"));
      DownBoot();
      break;
    default:
      break;
  }
}

}  // namespace qlnf

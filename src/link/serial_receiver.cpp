// The serial receiver: one receive event per whole reply. Counts it, checks
// CRC, header and trailer, hands the reply to the AQ station while that
// owns the device, else hands it to the handler of its function code (and
// a page's read to its page). Only
// a reply with the function code that the last request expects ends the
// current wait.
#include <utility>

#include "common/aq_station_state.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "link/block_page.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_progress.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "link/reply_taker.h"
#include "link/serial_frame.h"
#include "link/task_stack.h"
#include "link/upgrade_step.h"
#include "platform/dialogs.h"
#include "platform/serial_port.h"
#include "platform/timer.h"

namespace qlnf {

void DeviceLink::completeSerialReply() {
  if (!state_.ReplyExpected || state_.ReplyCompleted) return;
  state_.ReplyCompleted = true;
  state_.PendingReplyCode = -1;
  completeStep();
}

void DeviceLink::Comm1_OnComm() {
  state_.ReplyExpected = false;
  state_.ReplyCompleted = false;
  trapErrors(QStringLiteral("comm1_OnComm(Form1)"), [&] {
    ++state_.SerialReplyCounter;
    host_.status.showReplyCount(state_.SerialReplyCounter);
    timMscon->setEnabled(false);
    state_.FrameBuffer = Comm1->readAll();
    const qsizetype n = state_.FrameBuffer.size();

    // Replies that long carry no checked CRC; one is taken only when it is
    // exactly as long as the request asked for, so that noise on the line is
    // never decoded, shown and written back to the device.
    bool intact = n == state_.ReplyLength;
    if (n < kCrcCheckedBelow) {
      state_.CrcLength = static_cast<int16_t>(n + 2);
      CrcCheck(state_);
      intact = state_.CrcValue == 0;
    }
    if (!intact) {
      // Corrupted data go nowhere: the wait ends by its time-out.
      setStatus(QStringLiteral("CRC 校验错误"));
      return;
    }
    if (!serialFramingOk(state_.FrameBuffer)) return;
    setStatus(QString());

    if (replyTaker_ || aqStation_.AqStationOpen != 0) {
      if (replyTaker_) {
        const QByteArray frame = state_.FrameBuffer;
        replyTaker_->takeSerialReply(frame);
      }
      return;
    }

    const uint8_t code = u8(state_.FrameBuffer, 2);
    state_.ReplyExpected = code == state_.PendingReplyCode;
    state_.UnansweredCodes.reset(code);
    if (const Supersession why = std::exchange(state_.SupersededCodes[code], Supersession::None);
        why != Supersession::None) {
      dropSupersededReply(why, QStringLiteral("功能码%1").arg(code), QStringLiteral("comm1_OnComm(Form1)"));
      return;
    }
    if (const DeviceOperation* row = findSerialReply(code)) {
      runReplyHandler(*row);
    } else {
      completeSerialReply();
      setStatus(QStringLiteral("无此功能号"));
    }
    completeSerialReply();
  });
}

void DeviceLink::supersedeRequestsInFlight() {
  for (size_t code = 0; code < state_.SupersededCodes.size(); ++code)
    if (state_.UnansweredCodes.test(code)) state_.SupersededCodes[code] = Supersession::Download;
  for (auto* ring : {&state_.RecentReads, &state_.RecentWrites})
    for (SentNetRequest& request : *ring) request.superseded = Supersession::Download;
}

void DeviceLink::dropSupersededReply(Supersession why, const QString& what, const QString& procedure) {
  // Its wait ends as any reply's would; what it carries belongs to the
  // device as it was before the download or the operator's write and must
  // not reach the window.
  if (transport_.serial) completeSerialReply();
  else completeNetworkReply();
  QString text;
  switch (why) {
    case Supersession::Download: text = QStringLiteral("下载参数前发出的请求（%1）的应答已作废，未处理"); break;
    case Supersession::RepeatedWrite:
      text = QStringLiteral("再次写入前发出的同一写请求（%1）的应答已作废，未处理");
      break;
    case Supersession::OperatorWrite:
    case Supersession::None: text = QStringLiteral("写入操作员的值前发出的读请求（%1）的应答已作废，未处理"); break;
  }
  appendErrorLog(text.arg(what), procedure);
}

void DeviceLink::runReplyHandler(const DeviceOperation& row) {
  if (row.completesFirst) completeSerialReply();
  if (row.successText) setStatus(QString::fromUtf16(row.successText));
  // The handler decodes its own copy of the reply, whatever it sends or
  // shows meanwhile.
  const QByteArray reply = state_.FrameBuffer;
  if (row.reply) row.reply(*this, reply);
  if (BlockPage* p = page(row.page); p && !row.pageWriteRow()) p->readReply(Transport::Serial, row.number, reply, {});
}

bool DeviceLink::acknowledgeUpgradeBlock() {
  ++production_.ImageBlockIndex;
  host_.progress.stepProgress(1);
  return production_.ImageBlockIndex >= production_.ImageBlockCount;
}

void DeviceLink::leavePlainPoll() {
  if (transport_.serial) commandStack().set(0, kSerialPoll);
  else if (transport_.network) commandStack().set(0, kNetworkPoll);
}

void DeviceLink::finishUpgrade() {
  host_.progress.endProgress();
  leavePlainPoll();
  Timer1->setInterval(state_.PollInterval);
  Comm1->setSettings(QStringLiteral("9600,N,8,1"));
  switch (production_.UpgradeState) {
    case 0:
      setStatus(QStringLiteral("升级下位机成功"));
      continueUpgrade(UpgradeStep::RestartCommunication);
      break;
    case 2:
      setStatus(QStringLiteral("升级下位机成功"));
      dialogs().messageOk(applicationTitle(), QStringLiteral("等待下位机初始化结束"));
      production_.UpgradeState = 5;
      continueUpgrade(UpgradeStep::RestoreDefaults);
      break;
    case 3:
      setStatus(QStringLiteral("升级Boot成功"));
      dialogs().messageOk(applicationTitle(), QStringLiteral("请为设备重新上电，重新上完电后再点我！"));
      continueUpgrade(UpgradeStep::DownloadMainProgram);
      break;
    case 4:
      setStatus(QStringLiteral("升级IAP成功"));
      continueUpgrade(UpgradeStep::DownloadBootLoader);
      break;
    default:
      break;
  }
}

}  // namespace qlnf

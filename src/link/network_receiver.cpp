// The network receiver: one event per datagram on wsckR_W. Only the device
// picked for communication is heard, and nothing of it once it was dropped.
// A datagram is counted and stops the receive watchdog; the AQ station takes
// it while it owns a device with AQ channels; otherwise a read or write reply
// that carries the number of the latest request of its kind, or of one sent
// in the last three seconds, is handled on the words that request carried (a failure status
// only reports): a slow device answers after the next read has left. Only
// the reply to the request the sequencer waits for ends its wait: a late or
// unasked reply decodes, but ends no wait.
#include "common/aq_station_state.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/log_throttle.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/block_page.h"
#include "link/device_link.h"
#include "link/device_list_display.h"
#include "link/device_operation.h"
#include "link/link_helpers.h"
#include "link/link_progress.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "link/net_request_words.h"
#include "link/reply_taker.h"
#include "platform/dialogs.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf {

namespace {

const QString kProcedure = QStringLiteral("wsckR_W_DataArrival(Form1)");
constexpr uint8_t kSuccessStatus = 0x40;
const QString kForeignReason = QStringLiteral("非当前设备的数据报");

}  // namespace

bool DeviceLink::acceptDeviceDatagram(const QString& fromHost, quint16 fromPort) {
  if (fromHost == wsckR_W->remoteHost() && fromPort == wsckR_W->remotePort()) return true;
  datagramRefusals_.refuse(kForeignReason, fromHost,
                           QStringLiteral("忽略非当前设备的数据报：%1:%2").arg(fromHost).arg(fromPort));
  return false;
}

void DeviceLink::recordRequest(bool read, int32_t sequence, const NetRequestWords& words,
                               const AskedCommand& askedBy) {
  auto& ring = read ? state_.RecentReads : state_.RecentWrites;
  int64_t& count = read ? state_.RecentReadCount : state_.RecentWriteCount;
  ring[static_cast<size_t>(count % kRecentNetRequests)] =
      SentNetRequest{sequence, words, clockMs(), Supersession::None, askedBy, false};
  ++count;
}

SentNetRequest* DeviceLink::recentRequest(bool read, int32_t sequence) {
  SentNetRequest* r = state_.sentRequest(read, sequence);
  return r && clockMs() - r->sentAtMs <= kNetReplyWindowMs ? r : nullptr;
}

SentNetRequest* DeviceLink::latestRequest(bool read, int32_t sequence) {
  auto& ring = read ? state_.RecentReads : state_.RecentWrites;
  const int64_t count = read ? state_.RecentReadCount : state_.RecentWriteCount;
  if (count == 0) return nullptr;
  SentNetRequest& r = ring[static_cast<size_t>((count - 1) % kRecentNetRequests)];
  return r.sequence == sequence ? &r : nullptr;
}

void DeviceLink::completeNetworkReply() {
  if (!state_.NetReplyExpected || state_.NetReplyCompleted) return;
  state_.NetReplyCompleted = true;
  state_.AwaitedNetKind = 0;
  state_.AwaitedNetSequence = -1;
  completeStep();
}

void DeviceLink::wsckR_W_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort) {
  if (!acceptDeviceDatagram(fromHost, fromPort)) return;
  if (state_.DeviceDropped) {
    if (!state_.DroppedReplyLogged)
      appendErrorLog(QStringLiteral("设备%1已下线，不再处理它的数据报").arg(fromHost), kProcedure);
    state_.DroppedReplyLogged = true;
    return;
  }
  state_.NetReplyExpected = false;
  state_.NetReplyCompleted = false;
  trapErrors(kProcedure, [&] {
    state_.NetReceiveBuffer = datagram;
    if (state_.NetReplyCounter == std::numeric_limits<int32_t>::max()) throw TrappedError::overflow();
    ++state_.NetReplyCounter;
    host_.status.showReplyCount(state_.NetReplyCounter);
    timMscon->setEnabled(false);

    if (device_.AqMaxIndex >= 0 && (replyTaker_ || aqStation_.AqStationOpen != 0)) {
      if (replyTaker_) replyTaker_->takeDatagram(datagram);
      return;
    }

    const uint8_t head = u8(datagram, 0);
    const uint8_t kind = head & 0x3F;
    if (kind != kNetReadKind && kind != kNetWriteKind) return;
    const bool read = kind == kNetReadKind;
    // Bytes 0 to 7 must be there for any reply, a failure too: without its
    // number nobody can tell which request it answers.
    const uint16_t sequence = u16(ChangeDataOrder(bytesAt(datagram, 6, 2)), 0);
    NetRequestWords words = read ? state_.LastReadWords : state_.LastWriteWords;
    const bool latest = sequence == (read ? state_.ReadSequenceNumber : state_.WriteSequenceNumber);
    SentNetRequest* request = latest ? latestRequest(read, sequence) : recentRequest(read, sequence);
    if (!latest) {
      if (!request) return;  // stale or foreign
      words = request->words;
    }
    // No longer on the line: a write queued from now on leaves it be.
    if (request) request->answered = true;
    state_.NetReplyExpected = state_.AwaitedNetKind == kind && state_.AwaitedNetSequence == sequence;
    if (request && request->superseded != Supersession::None) {
      dropSupersededReply(request->superseded,
                          QStringLiteral("服务%1 项%2 索引%3").arg(words.service).arg(words.item).arg(words.index),
                          kProcedure);
      return;
    }

    if ((head & 0xC0) != kSuccessStatus) {
      networkFailureReply(read);
      return;
    }
    dispatchNetworkReply(read ? NetKind::Read : NetKind::Write, words);
  });
}

void DeviceLink::networkFailureReply(bool read) {
  setStatus(read ? QStringLiteral("读服务响应错误") : QStringLiteral("写服务失败"));
  if (!state_.NetReplyExpected) return;
  // A download step the device refused runs again, as one it did not answer.
  if (state_.TimeoutMode == 1) retryUpgradeStep();
  completeNetworkReply();
}

void DeviceLink::dispatchNetworkReply(NetKind kind, const NetRequestWords& words) {
  const DeviceOperation* row = findNetworkReply(kind, words.service, words.item, words.index);
  if (!row || guarded(*row)) return;
  // A record is taken whole or not at all.
  if (state_.NetReceiveBuffer.size() < row->replyLength) throw TrappedError::subscript();
  if (row->completion == Completion::First) completeNetworkReply();
  if (row->successText) setStatus(QString::fromUtf16(row->successText));
  // The action decodes its own copy, whatever arrives meanwhile.
  const QByteArray reply = state_.NetReceiveBuffer;
  if (row->reply) row->reply(*this, reply);
  if (BlockPage* p = page(row->page); p && !row->pageWriteRow())
    p->readReply(Transport::Network, row->number, reply, words);
  if (row->completion == Completion::After) completeNetworkReply();
}

void DeviceLink::finishNetworkUpgrade() {
  host_.progress.endProgress();
  leavePlainPoll();
  Timer1->setInterval(state_.PollInterval);
  host_.devices.stopDeviceCheck();
  host_.devices.restartDeviceCheck(7000);
  dialogs().messageOk(applicationTitle(), QStringLiteral("升级成功！"));
}

}  // namespace qlnf

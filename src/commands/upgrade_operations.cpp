// Catalogue rows of the firmware download and its replies, with the port
// switch to the upgrade speed for the blocks; then the same over the
// network, where the device's acknowledgements are write replies.
#include "commands/upgrade_operations.h"

#include "common/bytes.h"
#include "common/production_state.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/operation_context.h"

namespace qlnf {

namespace {

constexpr qsizetype kBlockSize = 512;
const QString kUpgradeSpeed = QStringLiteral("115200,N,8,1");

// Block `index` of the image; raises subscript outside the image.
QByteArray imageBlock(const ProductionState& p) {
  const int16_t index = p.ImageBlockIndex;
  if (index < 0 || index >= p.ImageBlockCount) throw TrappedError::subscript();
  return bytesAt(p.ImageBlocks, static_cast<qsizetype>(index) * kBlockSize, kBlockSize);
}

// Blocks go at the upgrade speed: the port is reopened before the first
// one (again when block 0 is repeated only if the port is not there yet).
// A port that cannot be reopened ends the tick, which retries the step.
void reopenAtUpgradeSpeed(OperationContext& link) {
  if (link.production().ImageBlockIndex == 0) link.reopenPortAt(kUpgradeSpeed);
}

// Codes 45 and 46: the start and the size taken.
void stepReply(OperationContext& link, const QString& text) {
  link.completeSerialReply();
  link.setRequestIndex(0);
  link.setStatus(text);
  if (link.replyExpected()) {
    link.resetUpgradeStepTimeouts();
    link.stepProgress(1);
  }
}

// Code 47: a block acknowledged; after the last one the download ends.
void blockReply(OperationContext& link, const QByteArray&) {
  link.setRequestIndex(0);
  if (!link.replyExpected()) return;  // not an answer to a block that was sent: changes nothing
  link.stopSequencer();
  link.resetUpgradeStepTimeouts();
  if (link.acknowledgeUpgradeBlock()) link.finishUpgrade();
  link.completeSerialReply();
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 45,
     .waitMs = 15000,
     .status = u"正在启动下位机刷主程序",
     .request = StartUpdata(),
     .timer1After = 5000,
     .upgradeStep = true,
     .replyCode = 45,
     .reply = [](OperationContext& link, const QByteArray&) { stepReply(link, QStringLiteral("开始升级，请等待...")); }},
    {.number = 46,
     .waitMs = 7000,
     .status = u"正在通知下位机主程序大小",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> {
       return SendUpdataSize(link.production().ImageBlockCount);
     },
     .timer1After = 5000,
     .upgradeStep = true,
     .replyCode = 46,
     .reply = [](OperationContext& link, const QByteArray&) { stepReply(link, QStringLiteral("下载升级包大小成功")); }},
    {.number = 47,
     .waitMs = 5000,
     .status = u"正在发送主程序",
     .build = [](OperationContext& link) { return SendUpdataBlock(link.production()); },
     .before = reopenAtUpgradeSpeed,
     .timer1After = 10,
     .upgradeStep = true,
     .replyCode = 47,
     .reply = blockReply},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Write = NetKind::Write;

// The start taken: the device needs a moment before the size. The wait
// ends here (so its time-out cannot repeat a start the device has taken)
// and the sequencer pauses; the pause's end lets it go on.
void netStartReply(OperationContext& link, const QByteArray&) {
  link.setRequestIndex(0);
  if (!link.netReplyExpected()) return;
  link.resetUpgradeStepTimeouts();
  link.stepProgress(1);
  link.completeNetworkReply();
  link.Sleeping(5000);
}

void netSizeReply(OperationContext& link, const QByteArray&) {
  link.setRequestIndex(0);
  if (!link.netReplyExpected()) return;
  link.resetUpgradeStepTimeouts();
  link.stepProgress(1);
}

// A block acknowledged: the index moves on; after the last block the
// download ends.
void netBlockReply(OperationContext& link, const QByteArray&) {
  link.setRequestIndex(0);
  if (!link.netReplyExpected()) return;  // not the answer to the block in flight: changes nothing
  link.resetUpgradeStepTimeouts();
  if (link.acknowledgeUpgradeBlock()) link.finishNetworkUpgrade();
}

// The start makes the device busy for a while: the watchdog waits longer.
void afterNetStart(OperationContext& link) {
  link.armWatchdog(10000);
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    {.transport = Network,
     .number = 34,
     .waitMs = 9000,
     .status = u"正在启动下位机刷主程序",
     .after = afterNetStart,
     .upgradeStep = true,
     .successText = u"开始升级，请等待...",
     .reply = netStartReply,
     .net = Write,
     .service = 10003,
     .item = 0,
     .payload = [](OperationContext&) -> std::optional<QByteArray> { return StartUpdataPayload(); }},
    {.transport = Network,
     .number = 35,
     .waitMs = 3000,
     .status = u"正在通知下位机主程序大小",
     .timer1After = 10,
     .upgradeStep = true,
     .successText = u"下载升级包大小成功",
     .reply = netSizeReply,
     .net = Write,
     .service = 10003,
     .item = 1,
     .payload = [](OperationContext& link) -> std::optional<QByteArray> {
       return SendUpdataSizePayload(link.production().ImageBlockCount);
     },
     .completion = Completion::First},
    {.transport = Network,
     .number = 36,
     .waitMs = 5000,
     .status = u"正在发送主程序",
     .timer1After = 10,
     .upgradeStep = true,
     .successText = u"发送升级数据成功",
     .reply = netBlockReply,
     .net = Write,
     .service = 10003,
     .item = 2,
     .payload = [](OperationContext& link) { return SendUpdataBlockPayload(link.production()); },
     .completion = Completion::First},
});

}  // namespace

SerialRequest SendUpdataSize(int16_t blockCount) {
  return {46, SendUpdataSizePayload(blockCount), 9};
}

std::optional<SerialRequest> SendUpdataBlock(const ProductionState& production) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("SendUpdataBlock(Form1)"),
             [&] { request = SerialRequest{47, imageBlock(production), 7}; });
  return request;
}

QByteArray SendUpdataSizePayload(int16_t blockCount) {
  QByteArray payload(2, '\0');
  put16(payload, 0, static_cast<uint16_t>(blockCount));
  return payload;
}

std::optional<QByteArray> SendUpdataBlockPayload(const ProductionState& production) {
  std::optional<QByteArray> payload;
  trapErrors(QStringLiteral("SendUpdataBlock(Form1)"), [&] { payload = imageBlock(production); });
  return payload;
}

}  // namespace qlnf

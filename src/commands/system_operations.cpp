// Catalogue rows of the system operations: the system-information read and
// the parameter write, save, restore of defaults or of selected groups, and
// the model code a serial start sends first; then the same over the network.
#include "commands/system_operations.h"

#include "commands/ai_operations.h"
#include "commands/io_records.h"
#include "commands/read_requests.h"
#include "commands/sysinfo_record.h"
#include "commands/sysparam_record.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"
#include "link/upgrade_step.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

// Code 1: the record goes into SysInfo; the window shows what the record
// carries besides it and, when the record is whole, the system information.
void systemInfoReply(OperationContext& link, const QByteArray& frame) {
  link.setStatus(QStringLiteral("取系统信息"));
  DeviceState& device = link.device();
  const SysInfoExtras extras = SysInfoReplyCore(frame, link.transport().serial, device.SysInfo);
  if (extras.ioProtection) device.IoProtection = *extras.ioProtection;
  link.window().show(extras);
  // The device has current or voltage inputs: their zero and full points
  // come with the next command.
  if (extras.queueMixedZeroFullRead) link.pushCommand(kReadAiMixedZeroFull, QStringLiteral("comm1_OnComm(Form1)"));
  // A record too short for its fields (logged by the decoder) is not shown
  // and does not end the wait: the reply time-out ends the step.
  if (!extras.complete) link.keepWaiting();
}

// Serial command 4: the 60-byte parameter record as its payload, sent only when complete;
// what the build tells the operator goes to the window.
std::optional<SerialRequest> setSysInfo(OperationContext& link) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("SetSysInfo(Form1)"), [&] {
    const DeviceState& d = link.device();
    const RecordBuild build = SetSysInfoCore(link.window().get<SysParamWindow>(), d.SysInfo, d, d.IoProtection);
    link.window().show(build);
    if (build.complete) request = SerialRequest{kSysParamWriteCode, build.bytes, kSysParamReplyLength};
  });
  return request;
}

template <class Core>
std::optional<QByteArray> storeNetworkBlock(OperationContext& link, const char* procedure, Core core) {
  std::optional<QByteArray> block;
  trapErrors(QString::fromLatin1(procedure) + QStringLiteral("(Form1)"), [&] {
    const DeviceState& d = link.device();
    const RecordBuild build = core(link.window().get<SysParamWindow>(), d.SysInfo, d);
    link.window().show(build);
    if (build.complete) block = build.bytes;
  });
  return block;
}

// Code 52: defaults restored. In a production run (UpgradeState 5) the
// parameters follow.
void restoreDefaultsReply(OperationContext& link, const QByteArray&) {
  if (link.replyExpected()) {
    link.stopSequencer();
  }
  link.setStatus(QStringLiteral("恢复默认参数成功"));
  ProductionState& production = link.production();
  if (production.UpgradeState == 5) {
    production.UpgradeState = 1;
    link.continueUpgrade(UpgradeStep::DownloadParameters);
  }
  link.completeSerialReply();
}

std::optional<SerialRequest> restoreSelected(OperationContext& link) {
  return SerialRequest{56, RestoreSelection(link.device().RestoreGroupMask), 7};
}

std::optional<SerialRequest> sendModelCode(OperationContext& link) {
  QByteArray payload(2, '\0');
  put16(payload, 0, link.device().ModelCode);
  return SerialRequest{100, payload, 9};
}

[[maybe_unused]] const bool registered = registerOperations({
    // The whole record: the model, the sensor lists, the identity, the run
    // state and more than any one write sends.
    {.number = 1,
     .waitMs = 5000,
     .request = GetSysInfo(),
     .replyCode = 1,
     .reply = systemInfoReply,
     .askedAgainWhenVoided = true},
    // Queued only by the parameter write, which supersedes every request on
    // the line first; a system-information read pushed after the click (a
    // read-all) goes beneath it.
    {.number = 4,
     .waitMs = 5000,
     .status = u"置系统信息",
     .build = setSysInfo,
     .replyCode = 4,
     .successText = u"设置配置信息成功",
     // Acknowledged: the poll goes on at its own pace.
     .reply = [](OperationContext& link, const QByteArray&) { link.setPollInterval(link.pollInterval()); },
     .fedBy = {1}},
    {.number = 52,
     .waitMs = 12000,
     .status = u"正在恢复默认参数",
     .request = serialRead(52, 7),
     .replyCode = 52,
     .reply = restoreDefaultsReply},
    {.number = 55,
     .waitMs = 1000,
     .status = u"正在保存系统参数",
     .request = serialRead(55, 7),
     .replyCode = 55,
     .successText = u"保存系统参数成功",
     .completesFirst = true},
    {.number = 56,
     .waitMs = 12000,
     .status = u"正在恢复默认参数",
     .build = restoreSelected,
     .replyCode = 56,
     .successText = u"恢复系统参数成功",
     .completesFirst = true},
    // The device's reply (code 63) has no handling of its own: it is told
    // "无此功能号" like any unknown code, which ends the step.
    {.number = 72, .waitMs = 12000, .status = u"正在转换设备类型", .request = serialRead(63, 7)},
    // The model code: sent without waiting; its reply has nothing to show.
    {.number = 100, .build = sendModelCode, .replyCode = 100},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;

// The network system-information record: 102 bytes of data after the
// 12-byte reply header.
constexpr qsizetype kNetSysInfoReplyLength = kNetworkDataAt + 102;

// 10003/1: the record into SysInfo; the window shows what it carries
// besides, then the system information. The first record shown after a
// pick applies the picked device's model: a model with AI channels has its
// internal calibration read next, as the pick's start-up would have read
// it had the model been known then.
void distributeSysParam(OperationContext& link, const QByteArray& datagram) {
  const SysInfoExtras extras = DistributeSysParamCore(datagram, link.device().SysInfo);
  link.window().show(extras);
  DeviceState& device = link.device();
  if (!extras.complete || !device.InternalCalibrationAwaitsModel) return;
  device.InternalCalibrationAwaitsModel = false;
  if (device.AiMaxIndex >= 0 && !link.commandQueued(kReadInternalCalibrationNet))
    link.pushCommand(kReadInternalCalibrationNet, QStringLiteral("DistributeSysParam(Form1)"));
}

// Command 4: the long record for the devices that take it (by type and by
// the firmware version the tick found), else the short one.
std::optional<QByteArray> storeSystemParameters(OperationContext& link) {
  DeviceSystemInfo info = link.device().SysInfo;
  info.FirmwareVersion = link.tickFirmwareVersion();
  return UsesLongSystemParameterRecord(info) ? StoreSysInfoFix(link) : StoreSysInfo(link);
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // The system information is read without waiting: its reply is shown
    // whenever it comes.
    {.transport = Network,
     .number = 1,
     .successText = u"读系统参数成功",
     .reply = distributeSysParam,
     .net = Read,
     .service = 10003,
     .item = 1,
     .replyLength = kNetSysInfoReplyLength,
     .askedAgainWhenVoided = true},
    {.transport = Network,
     .number = 4,
     .waitMs = 10000,
     .status = u"正在写入系统参数，请等待",
     .successText = u"写系统参数成功",
     .net = Write,
     .service = 10003,
     .item = 4,
     .payload = storeSystemParameters,
     .completion = After,
     // The record and, on the long one, the MAC, engineering values, alarm
     // limits, device number and PD tag. The AQ type read is left out: the
     // write scripts queue it above this write as the type write's read-back.
     .fedBy = {1, 25, 8, 50, 101}},
    {.transport = Network,
     .number = 65,
     .waitMs = 5000,
     .successText = u"恢复系统参数成功",
     .net = Write,
     .service = 10003,
     .item = 28,
     .payload = [](OperationContext& link) -> std::optional<QByteArray> { return ResumeParam_E(link.device()); },
     .completion = After},
});

}  // namespace

std::optional<QByteArray> StoreSysInfo(OperationContext& link) {
  return storeNetworkBlock(link, "StoreSysInfo", StoreSysInfoCore);
}

std::optional<QByteArray> StoreSysInfoFix(OperationContext& link) {
  return storeNetworkBlock(link, "StoreSysInfoFix", StoreSysInfoFixCore);
}

}  // namespace qlnf

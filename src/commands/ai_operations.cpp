// Catalogue rows of the AI channels: zero and full-scale points, sensor
// types, engineering, internal and self calibration, alarm limits and state,
// IO protection, and the mixed-type zero/full record; the network forms
// of the same operations, and the network rows.
#include "commands/ai_operations.h"

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_channels.h"
#include "commands/ai_measurement.h"
#include "commands/ai_points.h"
#include "commands/read_requests.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/window_port.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

constexpr auto Ai = ChannelGuard::Ai;

QString procedureName(const char* procedure) { return QString::fromLatin1(procedure) + QStringLiteral("(Form1)"); }

// Runs a builder under its procedure's trap: an error is logged under that
// name and nothing is sent.
template <class T, class Build>
std::optional<T> trapped(const char* procedure, Build build) {
  std::optional<T> built;
  trapErrors(procedureName(procedure), [&] { built = build(); });
  return built;
}

// A write refused because of a box: the operator reads why, and the window
// puts the focus on the box. True when refused.
bool refused(OperationContext& link, const CalibrationWrite& write) {
  if (!write.refusal) return false;
  const OperatorMessage& m = write.refusal->message;
  link.dialogs().messageOk(m.title, m.text, m.icon);
  link.window().show(*write.refusal);
  return true;
}

bool hasAi(const OperationContext& link) { return link.device().AiMaxIndex >= 0; }

// The reply of an AI write whose record carries nothing to read: its text,
// only on a device with AI channels.
void aiText(OperationContext& link, const char16_t* text) {
  if (hasAi(link)) link.setStatus(QString::fromUtf16(text));
}

// ---------------------------------------------------------------- serial builders

std::optional<SerialRequest> writeIoProtection(OperationContext& link) {
  QByteArray payload(4, '\0');
  put16(payload, 0, static_cast<uint16_t>(link.device().IoProtection));
  return SerialRequest{60, payload, 11};
}

std::optional<SerialRequest> SetZero(OperationContext& link) {
  return trapped<SerialRequest>("SetZero", [&] {
    return pointWriteRequest(PointKind::Zero, link.window().get<AiPointBoxes>(), link.device(), link.device());
  });
}

std::optional<SerialRequest> SetFull(OperationContext& link) {
  return trapped<SerialRequest>("SetFull", [&] {
    return pointWriteRequest(PointKind::Full, link.window().get<AiPointBoxes>(), link.device(), link.device());
  });
}

std::optional<SerialRequest> SetPrjval(OperationContext& link) {
  return trapped<SerialRequest>("SetPrjval", [&]() -> std::optional<SerialRequest> {
    const CalibrationWrite write =
        engineeringPayload(link.window().get<EngineeringBoxes>(), link.device(), kSerialEngineeringSize,
                           kLastSerialEngineeringChannel);
    if (refused(link, write)) return std::nullopt;
    return SerialRequest{17, write.payload, 51};
  });
}

// Internal values of channels 0..12: a box the operator must correct refuses
// the write (nothing is sent; the step ends by its reply time-out).
std::optional<SerialRequest> writeInternalCalibration(OperationContext& link) {
  return trapped<SerialRequest>("Timer1_Timer", [&]() -> std::optional<SerialRequest> {
    const CalibrationWrite write = internalPayload(link.window().get<InternalCalibrationBoxes>(), link.device(),
                                                   kSerialInternalSize, kLastSerialInternalChannel);
    if (refused(link, write)) return std::nullopt;
    return SerialRequest{61, write.payload, 39};
  });
}

std::optional<SerialRequest> WriteAIAlarm(OperationContext& link) {
  return trapped<SerialRequest>(
      "WriteAIAlarm", [&] { return alarmLimitRequest(link.window().get<AlarmLimitBoxes>(), link.device()); });
}

// ---------------------------------------------------------------- serial replies

void showPoints(OperationContext& link, const QByteArray& frame, PointKind kind) {
  link.setStatus(kind == PointKind::Zero ? QStringLiteral("读入零点数据") : QStringLiteral("读入满度数据"));
  const AiPointValues points = decodeSerialPoints(frame, kind, link.device());
  storePoints(link.device(), link.device(), points);
  link.window().show(points);
}

// Code 18: the lists select the sensor codes the device holds and prjTxt
// shows the values; a device with current or voltage inputs has its
// mixed-type zero/full points read next.
void engineeringReply(OperationContext& link, const QByteArray& frame) {
  link.setStatus(QStringLiteral("读工程校准值成功"));
  const EngineeringValues values = decodeSerialEngineering(frame, link.device());
  link.window().show(values);
  for (size_t i = 0; i < values.sensorType.size(); ++i)
    if (values.sensorType[i]) link.device().SysInfo.SensorTypes[i] = *values.sensorType[i];
  if (link.transport().serial && hasMixedTypeChannel(link.device()))
    link.pushCommand(kReadAiMixedZeroFull, QStringLiteral("comm1_OnComm(Form1)"));
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 2,
     .guard = Ai,
     .waitMs = 5000,
     .request = GetZero(),
     .replyCode = 2,
     .reply = [](OperationContext& l, const QByteArray& f) { showPoints(l, f, PointKind::Zero); }},
    {.number = 3,
     .guard = Ai,
     .waitMs = 5000,
     .request = GetFull(),
     .replyCode = 3,
     .reply = [](OperationContext& l, const QByteArray& f) { showPoints(l, f, PointKind::Full); }},
    {.number = 5,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入传感器类型，请等待",
     .build = [](OperationContext& l) -> std::optional<SerialRequest> { return sensorTypeRequest(l.device().SysInfo); },
     .replyCode = 5,
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           if (!hasAi(l)) return;
           l.setStatus(QStringLiteral("设置传感器类型成功"));
           takeSensorTypeReply(f, l.device());
         },
     .fedBy = {9},
     .refilledByOwnReply = true},
    {.number = 6,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入零点数据，请等待",
     .build = SetZero,
     .replyCode = 6,
     .reply = [](OperationContext& l, const QByteArray&) { aiText(l, u"写零点数据成功"); },
     // The zero read; and the engineering read and the system information,
     // whose sensor lists, changed, fill a channel's zero and full boxes
     // from the stored tables.
     .fedBy = {2, 9, 1}},
    {.number = 7,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入满度数据，请等待",
     .build = SetFull,
     .replyCode = 7,
     .reply = [](OperationContext& l, const QByteArray&) { aiText(l, u"写入满度成功"); },
     .fedBy = {3, 9, 1}},
    {.number = 9,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"读工程校准值",
     .request = GetPrjval(),
     .replyCode = 18,
     .reply = engineeringReply,
     // The values, the sensor types and the mixed zero/full read it queues.
     .askedAgainWhenVoided = true},
    {.number = 11,
     .guard = Ai,
     .waitMs = 20000,
     .status = u"正在写入自增益校准值，请等待",
     .build = [](OperationContext& l) -> std::optional<SerialRequest> {
       return selfCalibrationRequest(l.device().SelfCalMode);
     },
     .replyCode = 11,
     .reply =
         [](OperationContext& l, const QByteArray&) {
           if (!hasAi(l)) return;
           l.setStatus(QStringLiteral("执行自增益校准成功"));
           l.setWatchdogInterval(5000);
         }},
    {.number = 12,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"写工程校准值",
     .build = SetPrjval,
     .replyCode = 17,
     .reply = [](OperationContext& l, const QByteArray&) { aiText(l, u"置工程校准值成功"); },
     .fedBy = {9}},
    {.number = 50,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在刷新AI报警灯状态",
     .request = ReadFreshAI(),
     .replyCode = 50,
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           if (!hasAi(l)) return;
           l.setStatus(QStringLiteral("读取AI通道报警灯成功"));
           l.window().show(decodeSerialAlarm(f, l.device()));
         }},
    {.number = 51,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在写AI报警上下限值",
     .build = WriteAIAlarm,
     .replyCode = 51,
     .reply = [](OperationContext& l, const QByteArray&) { aiText(l, u"写入AI通道报警值成功"); },
     .fedBy = {50}},
    {.number = 60,
     .waitMs = 1000,
     .status = u"正在写入IO保护值",
     .build = writeIoProtection,
     .replyCode = 60,
     .reply = [](OperationContext& l, const QByteArray&) { aiText(l, u"写入冷端校准成功"); },
     .fedBy = {1}},
    {.number = 61,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在写入内部AI工程校准值",
     .build = writeInternalCalibration,
     .replyCode = 61,
     .reply = [](OperationContext& l, const QByteArray&) { aiText(l, u"写入内部工程校准值成功"); },
     .fedBy = {62}},
    {.number = 62,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在读取内部AI工程校准值",
     .request = serialRead(62, 39),
     .replyCode = 62,
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           if (!hasAi(l)) return;
           l.setStatus(QStringLiteral("读取内部工程校准值成功"));
           l.window().show(decodeSerialInternal(f, l.device()));
         }},
    {.number = 89,
     .waitMs = 3000,
     .status = u"读取AI混合型零点满度值",
     .request = serialRead(89, 267),
     .replyCode = 89,
     .successText = u"读取AI混合型零点满度值成功",
     .reply =
         [](OperationContext& l, const QByteArray& f) {
           // DistributeAIMixZeroFull: the tables only; the sensor lists show them.
           if (!l.transport().network) takeMixedZeroFull(f, l.device(), l.device());
         }},
    {.number = 90,
     .waitMs = 3000,
     .status = u"正在写入AI混合型零点满度值",
     .build = [](OperationContext& l) -> std::optional<SerialRequest> {
       return mixedZeroFullRequest(l.device(), l.device());
     },
     .replyCode = 90,
     .successText = u"写入AI混合型零点满度值成功",
     // Queued only by the parameter write, after it superseded what was on
     // the line. When a read-all follows the click, the read the
     // system-information and engineering replies queue, and the zero and
     // full reads, which file a voltage or current input's points into the
     // mixed tables, go beneath it.
     .fedBy = {89, 2, 3}},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;
constexpr auto First = Completion::First;
constexpr int16_t kNetReadSystemInfo = 1;
constexpr int16_t kNetWriteSystemParameters = 4;

// The sensor types written: the system information is read back next,
// unless a system-parameter write still waits on the stack (the parameter
// write and the downloads queue the types above it). That write sends the
// window's values; the device's old parameters read back before it would
// replace them in the window and in what it sends.
void readBackAfterSensorTypes(OperationContext& link) {
  if (link.commandQueued(kNetWriteSystemParameters)) return;
  link.pushCommand(kNetReadSystemInfo, QStringLiteral("wsckR_W_DataArrival(Form1)"));
}

// A point write's text names the channels its block had no room for.
template <PointKind Kind>
void pointWritten(OperationContext& link, const QByteArray&) {
  link.setStatus(pointWriteReplyText(Kind, link.device()));
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    {.transport = Network,
     .number = 2,
     .guard = Ai,
     .successText = u"读零点数据成功",
     .reply = DistributeZero,
     .net = Read,
     .service = 10003,
     .item = 2},
    {.transport = Network,
     .number = 3,
     .guard = Ai,
     .successText = u"读满度数据成功",
     .reply = DistributeFull,
     .net = Read,
     .service = 10003,
     .item = 3},
    // The device takes the types into its parameters: the system
    // information is read back next. No read refills what it sends: over
    // the network the engineering read carries no types, and the system
    // information carries them only for device kinds without AI channels.
    {.transport = Network,
     .number = 5,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入传感器类型，请等待",
     .successText = u"写传感器类型成功",
     .reply = [](OperationContext& link, const QByteArray&) { readBackAfterSensorTypes(link); },
     .net = Write,
     .service = 10003,
     .item = 5,
     .payload = StoreSensortype,
     .completion = First},
    {.transport = Network,
     .number = 6,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入零点数据，请等待",
     .reply = pointWritten<PointKind::Zero>,
     .net = Write,
     .service = 10003,
     .item = 6,
     .payload = StoreZeroPoint,
     .completion = After,
     .fedBy = {2, 1}},
    {.transport = Network,
     .number = 7,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入满度数据，请等待",
     .reply = pointWritten<PointKind::Full>,
     .net = Write,
     .service = 10003,
     .item = 7,
     .payload = StoreFullPoint,
     .completion = After,
     .fedBy = {3, 1}},
    {.transport = Network,
     .number = 8,
     .guard = Ai,
     .status = u"读工程校准值",
     .successText = u"读工程校准值成功",
     .reply = DistriPrj,
     .net = Read,
     .service = 10003,
     .item = 4},
    // The text names the channels the block had no room for.
    {.transport = Network,
     .number = 9,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"写工程校准值",
     .reply =
         [](OperationContext& link, const QByteArray&) {
           link.setStatus(engineeringWriteReplyText(link.device()));
         },
     .net = Write,
     .service = 10003,
     .item = 8,
     .payload = StorPrj,
     .completion = After,
     .fedBy = {8}},
    {.transport = Network,
     .number = 11,
     .guard = Ai,
     .waitMs = 20000,
     .status = u"正在写入自增益校准值，请等待",
     .successText = u"写自增益校准成功",
     .net = Write,
     .service = 10003,
     .item = 11,
     .payload = StoreSelfGain,
     .completion = After},
    {.transport = Network,
     .number = 50,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在刷新AI报警灯状态",
     .successText = u"读AI上下限报警状态成功",
     .reply = DistributeAIAlarm,
     .net = Read,
     .service = 10003,
     .item = 20,
     .completion = After},
    {.transport = Network,
     .number = 51,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在写AI上下限报警值",
     .successText = u"写AI报警值成功",
     .net = Write,
     .service = 10003,
     .item = 26,
     .payload = WriteAIAlarmBlock,
     .completion = After,
     .fedBy = {50}},
    // The text names the channels the block had no room for.
    {.transport = Network,
     .number = 180,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在写入内部AI参数校准值",
     .reply =
         [](OperationContext& link, const QByteArray&) {
           link.setStatus(internalWriteReplyText(link.device()));
         },
     .net = Write,
     .service = 10003,
     .item = 27,
     .payload = StoreInternalCalibration,
     .completion = After,
     .fedBy = {kReadInternalCalibrationNet}},
    {.transport = Network,
     .number = kReadInternalCalibrationNet,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在读取内部AI参数校准值",
     .successText = u"读内部AI校准值成功",
     .reply = DistributeInternalCalibration,
     .net = Read,
     .service = 10003,
     .item = 21,
     .completion = After},
    // The zero/full write of the calibration mode is acknowledged as 10003/15.
    {.transport = Network, .guard = Ai, .successText = u"写零点满度成功", .net = Write, .service = 10003, .item = 15, .completion = After},
});

// Network forms: a decoder whose datagram is short logs under its name.
template <class Decode>
void distribute(OperationContext& link, const char* procedure, bool needsAi, Decode decode) {
  if (needsAi && !hasAi(link)) return;
  trapErrors(procedureName(procedure), [&] { decode(); });
}

}  // namespace

std::optional<QByteArray> StoreSensortype(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return sensorTypeBlock(link.device().SysInfo);
}

std::optional<QByteArray> StoreZeroPoint(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return trapped<QByteArray>("StoreZeroPoint", [&] {
    return pointWriteBlock(PointKind::Zero, link.window().get<AiPointBoxes>(), link.device(), link.device());
  });
}

std::optional<QByteArray> StoreFullPoint(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return trapped<QByteArray>("StoreFullPoint", [&] {
    return pointWriteBlock(PointKind::Full, link.window().get<AiPointBoxes>(), link.device(), link.device());
  });
}

std::optional<QByteArray> StorPrj(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return trapped<QByteArray>("StorPrj", [&]() -> std::optional<QByteArray> {
    const CalibrationWrite write =
        engineeringPayload(link.window().get<EngineeringBoxes>(), link.device(), kNetEngineeringSize,
                           kLastNetEngineeringChannel);
    if (refused(link, write)) return std::nullopt;
    return write.payload;
  });
}

std::optional<QByteArray> StoreSelfGain(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return selfCalibrationRequest(link.device().SelfCalMode).payload;
}

std::optional<QByteArray> WriteAIAlarmBlock(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return trapped<QByteArray>("WriteAIAlarm",
                             [&] {
                               return alarmLimitBlock(link.window().get<AlarmLimitBoxes>(), link.device());
                             });
}

std::optional<QByteArray> StoreInternalCalibration(OperationContext& link) {
  if (!hasAi(link)) return std::nullopt;
  return trapped<QByteArray>("Timer1_Timer", [&]() -> std::optional<QByteArray> {
    const CalibrationWrite write = internalPayload(link.window().get<InternalCalibrationBoxes>(), link.device(),
                                                   kNetInternalSize, kLastNetInternalChannel);
    if (refused(link, write)) return std::nullopt;
    return write.payload;
  });
}

void DistributeZero(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeZero", true, [&] {
    const AiPointValues points = decodeNetPoints(datagram, PointKind::Zero, link.device());
    storePoints(link.device(), link.device(), points);
    link.window().show(points);
  });
}

void DistributeFull(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeFull", true, [&] {
    const AiPointValues points = decodeNetPoints(datagram, PointKind::Full, link.device());
    storePoints(link.device(), link.device(), points);
    link.window().show(points);
  });
}

void DistriPrj(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistriPrj", true, [&] { link.window().show(decodeNetEngineering(datagram, link.device())); });
}

void DistributeADMeas(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeADMeas", true,
             [&] { link.window().show(takeNetAdCodes(datagram, link.device(), link.device())); });
}

void DistributeTemMeas(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeTemMeas", true,
             [&] { link.window().show(takeNetTemperatures(datagram, link.device(), link.device())); });
}

void DistributeVoltMeas(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeVoltMeas", true,
             [&] { link.window().show(takeNetVoltages(datagram, link.device(), link.device())); });
}

void DistributeDIDO(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeDIDO", false, [&] {
    link.window().show(
        takeNetIoState(datagram, link.device(), link.device(), link.commandQueued(kDigitalOutputWrite)));
  });
}

void DistributeAIAlarm(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "DistributeAIAlarm", true,
             [&] { link.window().show(decodeNetAlarm(datagram, link.device())); });
}

void DistributeInternalCalibration(OperationContext& link, const QByteArray& datagram) {
  distribute(link, "wsckR_W_DataArrival", true,
             [&] { link.window().show(decodeNetInternal(datagram, link.device())); });
}

}  // namespace qlnf

// Catalogue rows of the AI channels: zero and full-scale points, sensor
// types, engineering, internal and self calibration, alarm limits and state,
// IO protection, and the mixed-type zero/full record; then the same over
// the network.
#include "commands/ai_operations.h"
#include "commands/read_requests.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/numbers.h"
#include "link/device_link.h"

namespace qlnf {

namespace {

constexpr auto Ai = ChannelGuard::Ai;

std::optional<SerialRequest> writeIoProtection(DeviceLink& link) {
  QByteArray payload(4, '\0');
  put16(payload, 0, static_cast<uint16_t>(link.device().IoProtection));
  return SerialRequest{60, payload, 11};
}

// Internal AI calibration of channels 0..12 of the channel set: each box's
// number as a 32-bit integer, sent as its low 16 bits. A box that does not
// hold a number raises, so nothing is sent and the tick retries.
std::optional<SerialRequest> writeInternalCalibration(DeviceLink& link) {
  const InternalCalibrationBoxes boxes = link.window.get<InternalCalibrationBoxes>();
  QByteArray payload(32, '\0');
  for (int i = 0; i <= 12; ++i) {
    if (!link.device().inChannelSet(i)) continue;
    const int32_t v = toInt32(strictNumber(boxes.txt_LeiCkeck[static_cast<size_t>(i)]));
    put16(payload, 2 * i, static_cast<uint16_t>(v & 0xFFFF));
  }
  return SerialRequest{61, payload, 39};
}

// Mixed-type zero/full record: the four tables for the channels of the set
// (0 elsewhere), then the reference value.
std::optional<SerialRequest> writeMixedZeroFull(DeviceLink& link) {
  const DeviceState& d = link.device();
  QByteArray b(260, '\0');
  for (int i = 0; i < 16; ++i) {
    if (!d.inChannelSet(i)) continue;
    put32(b, 4 * i, static_cast<uint32_t>(d.VoltageZero[i]));
    put32(b, 64 + 4 * i, static_cast<uint32_t>(d.VoltageFull[i]));
    put32(b, 128 + 4 * i, static_cast<uint32_t>(d.CurrentZero[i]));
    put32(b, 192 + 4 * i, static_cast<uint32_t>(d.CurrentFull[i]));
  }
  put32(b, 256, static_cast<uint32_t>(d.SysInfo.AiZeroFullReference));
  return SerialRequest{90, b, 267};
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 2, .guard = Ai, .waitMs = 5000, .request = GetZero(), .replyCode = 2},
    {.number = 3, .guard = Ai, .waitMs = 5000, .request = GetFull(), .replyCode = 3},
    {.number = 5, .guard = Ai, .waitMs = 5000, .status = u"正在写入传感器类型，请等待", .replyCode = 5},
    {.number = 6, .guard = Ai, .waitMs = 5000, .status = u"正在写入零点数据，请等待", .replyCode = 6},
    {.number = 7, .guard = Ai, .waitMs = 5000, .status = u"正在写入满度数据，请等待", .replyCode = 7},
    {.number = 9, .guard = Ai, .waitMs = 3000, .status = u"读工程校准值", .request = GetPrjval(), .replyCode = 18},
    {.number = 11, .guard = Ai, .waitMs = 20000, .status = u"正在写入自增益校准值，请等待", .replyCode = 11},
    {.number = 12, .guard = Ai, .waitMs = 1000, .status = u"写工程校准值", .replyCode = 17},
    {.number = 50,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在刷新AI报警灯状态",
     .request = ReadFreshAI(),
     .replyCode = 50},
    {.number = 51, .guard = Ai, .waitMs = 3000, .status = u"正在写AI报警上下限值", .replyCode = 51},
    {.number = 60, .waitMs = 1000, .status = u"正在写入IO保护值", .build = writeIoProtection, .replyCode = 60},
    {.number = 61,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在写入内部AI工程校准值",
     .build = writeInternalCalibration,
     .replyCode = 61},
    {.number = 62,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在读取内部AI工程校准值",
     .request = serialRead(62, 39),
     .replyCode = 62},
    {.number = 89, .waitMs = 3000, .status = u"读取AI混合型零点满度值", .request = serialRead(89, 267), .replyCode = 89},
    {.number = 90,
     .waitMs = 3000,
     .status = u"正在写入AI混合型零点满度值",
     .build = writeMixedZeroFull,
     .replyCode = 90},
});

// ---------------------------------------------------------------- network
// Rows with a comment naming a form send nothing or show nothing of their
// record until that form is wired in.

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;
constexpr auto First = Completion::First;
constexpr int16_t kNetReadSystemInfo = 1;

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // reply: DistributeZero
    {.transport = Network, .number = 2, .guard = Ai, .successText = u"读零点数据成功", .net = Read, .service = 10003, .item = 2},
    // reply: DistributeFull
    {.transport = Network, .number = 3, .guard = Ai, .successText = u"读满度数据成功", .net = Read, .service = 10003, .item = 3},
    // payload: StoreSensortype. The device takes the types into its
    // parameters: the system information is read back next.
    {.transport = Network,
     .number = 5,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入传感器类型，请等待",
     .successText = u"写传感器类型成功",
     .reply = [](DeviceLink& link,
                 const QByteArray&) { link.pushCommand(kNetReadSystemInfo, QStringLiteral("wsckR_W_DataArrival(Form1)")); },
     .net = Write,
     .service = 10003,
     .item = 5,
     .completion = First},
    // payload: StoreZeroPoint
    {.transport = Network,
     .number = 6,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入零点数据，请等待",
     .successText = u"写零点数据成功",
     .net = Write,
     .service = 10003,
     .item = 6,
     .completion = After},
    // payload: StoreFullPoint
    {.transport = Network,
     .number = 7,
     .guard = Ai,
     .waitMs = 5000,
     .status = u"正在写入满度数据，请等待",
     .successText = u"写满度数据成功",
     .net = Write,
     .service = 10003,
     .item = 7,
     .completion = After},
    // reply: DistriPrj
    {.transport = Network,
     .number = 8,
     .guard = Ai,
     .status = u"读工程校准值",
     .successText = u"读工程校准值成功",
     .net = Read,
     .service = 10003,
     .item = 4},
    // payload: StorPrj
    {.transport = Network,
     .number = 9,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"写工程校准值",
     .successText = u"写工程校准值成功",
     .net = Write,
     .service = 10003,
     .item = 8,
     .completion = After},
    // payload: StoreSelfGain
    {.transport = Network,
     .number = 11,
     .guard = Ai,
     .waitMs = 20000,
     .status = u"正在写入自增益校准值，请等待",
     .successText = u"写自增益校准成功",
     .net = Write,
     .service = 10003,
     .item = 11,
     .completion = After},
    // reply: DistributeAIAlarm
    {.transport = Network,
     .number = 50,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在刷新AI报警灯状态",
     .successText = u"读AI上下限报警状态成功",
     .net = Read,
     .service = 10003,
     .item = 20,
     .completion = After},
    // payload: WriteAIAlarm
    {.transport = Network,
     .number = 51,
     .guard = Ai,
     .waitMs = 3000,
     .status = u"正在写AI上下限报警值",
     .successText = u"写AI报警值成功",
     .net = Write,
     .service = 10003,
     .item = 26,
     .completion = After},
    // payload: the internal calibration block of command 180
    {.transport = Network,
     .number = 180,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在写入内部AI参数校准值",
     .successText = u"写内部AI校准值成功",
     .net = Write,
     .service = 10003,
     .item = 27,
     .completion = After},
    // reply: the internal calibration decode (txt_LeiCkeck)
    {.transport = Network,
     .number = 181,
     .guard = Ai,
     .waitMs = 1000,
     .status = u"正在读取内部AI参数校准值",
     .successText = u"读内部AI校准值成功",
     .net = Read,
     .service = 10003,
     .item = 21,
     .completion = After},
    // The zero/full write of the calibration mode is acknowledged as 10003/15.
    {.transport = Network, .guard = Ai, .successText = u"写零点满度成功", .net = Write, .service = 10003, .item = 15, .completion = After},
});

}  // namespace

}  // namespace qlnf

// Catalogue rows of the AQ channels: output values, zero/full-scale output
// and write, channel types, AQ-as-DQ states and engineering calibration;
// then the same over the network.
//
// Every reply here belongs to a device with AQ channels: on one without,
// the handler shows and decodes nothing and the step still completes.
#include "commands/aq_outputs.h"
#include "commands/aq_types.h"
#include "commands/read_requests.h"
#include "common/device_state.h"
#include "link/aq_full_scale_pass.h"
#include "link/device_operation.h"
#include "link/operation_context.h"

namespace qlnf {

namespace {

constexpr auto Aq = ChannelGuard::Aq;

std::optional<SerialRequest> framed(const std::optional<QByteArray>& block, uint8_t code, int16_t replyLength) {
  if (!block) return std::nullopt;
  return SerialRequest{code, *block, replyLength};
}

// The full-scale step of a zero/full pair whose zero step has run: its
// block was fixed then, from the boxes as they were.
bool fullScaleStepFixed(OperationContext& link, std::optional<int32_t> argument) {
  return argument == kAqPairFullScale && link.aqFullScalePass().Fixed;
}

// The status text of a reply on a device with AQ channels; false without.
bool acknowledge(OperationContext& link, const char16_t* text) {
  if (link.device().AqMaxIndex < 0) return false;
  link.setStatus(QString::fromUtf16(text));
  return true;
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 10,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"正在写入AQ工程校准值",
     .name = u"写AQ工程校准值",
     .build = [](OperationContext& link) { return framed(SetAQPrjval(link), 10, 39); },
     .replyCode = 10,
     .reply =
         [](OperationContext& link, const QByteArray&) {
           if (acknowledge(link, u"写AQ工程校准值成功")) link.setWatchdogInterval(5000);
         },
     .fedBy = {39}},
    {.number = 16,
     .guard = Aq,
     .waitMs = 5000,
     .status = u"正在写入AQ数据，请等待",
     .name = u"写AQ数据",
     .build = [](OperationContext& link) { return framed(WriteAO(link), 16, 39); },
     .replyCode = 16,
     .reply = [](OperationContext& link, const QByteArray&) { acknowledge(link, u"设置AQ通道工程校准值成功"); }},
    {.number = kAqZeroFullWrite,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"输出或写入AQ零点满度信息",
     .name = u"输出或写入AQ零点满度",
     .build = [](OperationContext& link) { return framed(WriteOutAQ(link), 34, 72); },
     .replyCode = 34,
     .completesFirst = true,
     // The second step of a two-pass write was fixed when the first ran;
     // the acknowledgement changes nothing of it.
     .reply = [](OperationContext& link, const QByteArray&) { acknowledge(link, u"写AQ零点满度成功"); },
     // The zero/full read, and the type read whose lists choose the boxes.
     .fedBy = {35, 39},
     .builtAhead = fullScaleStepFixed},
    {.number = 35,
     .guard = Aq,
     .waitMs = 1000,
     .status = u"正在读AQ零点满度信息",
     .name = u"读AQ零点满度",
     .request = ReadAQZeroFull(),
     .replyCode = 35,
     .completesFirst = true,
     .reply =
         [](OperationContext& link, const QByteArray& frame) {
           if (acknowledge(link, u"读AQ零点满度成功")) DistributeAQZeroFull(link, frame, Transport::Serial);
         }},
    {.number = 38,
     .guard = Aq,
     .waitMs = 5000,
     .status = u"正在写AQ通道类型",
     .name = u"写AQ通道类型",
     .build = [](OperationContext& link) { return framed(WriteAQType(link), 38, 23); },
     .replyCode = 38,
     .reply =
         [](OperationContext& link, const QByteArray&) {
           if (acknowledge(link, u"写AQ通道类型成功")) AqTypesWritten(link);
         }},
    {.number = 39,
     .guard = Aq,
     .waitMs = 1000,
     .status = u"正在读AQ通道类型",
     .name = u"读AQ通道类型",
     .request = ReadAQType(),
     .replyCode = 39,
     .completesFirst = true,
     .reply =
         [](OperationContext& link, const QByteArray& frame) {
           if (acknowledge(link, u"读AQ通道类型成功")) DistributeAQType(link, frame, Transport::Serial);
         },
     // The lists, the calibration boxes, the DQ layout and the reads it queues.
     .askedAgainWhenVoided = true},
    {.number = 41,
     .guard = Aq,
     .waitMs = 4000,
     .status = u"正在写AQ转DQ状态信息",
     .name = u"写AQ转DQ状态信息",
     .build = [](OperationContext& link) { return framed(WriteAQDQState(link), 41, 9); },
     .replyCode = 41,
     .reply =
         [](OperationContext& link, const QByteArray&) {
           if (acknowledge(link, u"写AQ转DQ状态成功")) AqDqStatesWritten(link);
         },
     .fedBy = {42}},
    {.number = 42,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"正在读AQ转DQ状态",
     .name = u"读AQ转DQ状态",
     .request = ReadAQDQState(),
     .replyCode = 42,
     .reply =
         [](OperationContext& link, const QByteArray& frame) {
           if (acknowledge(link, u"读取AQ转DQ状态成功")) DistributeAQDQState(link, frame, Transport::Serial);
         }},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;
constexpr auto First = Completion::First;

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    {.transport = Network,
     .number = 10,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"正在写入AQ工程校准值",
     .name = u"写AQ工程校准值",
     .successText = u"写AQ工程校准值成功",
     .net = Write,
     .service = 10003,
     .item = 10,
     .payload = StorAQPrj,
     .completion = After,
     .fedBy = {1}},
    {.transport = Network,
     .number = 15,
     .guard = Aq,
     .status = u"读取AQ零点满度信息",
     .name = u"读AQ零点满度信息",
     .successText = u"读AQ零点满度信息成功",
     .reply = [](OperationContext& link, const QByteArray& datagram) { DistributeAQZeroFull(link, datagram, Transport::Network); },
     .net = Read,
     .service = 10003,
     .item = 15,
     .index = kKeptIndex},
    {.transport = Network,
     .number = 16,
     .guard = Aq,
     .waitMs = 5000,
     .status = u"正在写入AO数据，请等待",
     .name = u"写AQ数据",
     .successText = u"写AO值成功",
     .net = Write,
     .service = 10003,
     .item = 16,
     .payload = StoreAO,
     .completion = After},
    // The mode by the index its pusher left; the builder leaves the index the
    // request carries. The second pass of a zero/full write was fixed when
    // the pair's first ran: the acknowledgement changes nothing of it.
    {.transport = Network,
     .number = kAqZeroFullWriteNet,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"输出或写入AQ零点满度信息",
     .successText = u"写AO值成功",
     .net = Write,
     .service = 10003,
     .item = 18,
     .index = kKeptIndex,
     .payload = [](OperationContext& link) { return WriteOutAQ(link); },
     .completion = After,
     .fedBy = {15, 28},
     .builtAhead = fullScaleStepFixed},
    {.transport = Network,
     .number = 28,
     .guard = Aq,
     .status = u"正在读AQ通道类型",
     .name = u"读AQ通道类型",
     .successText = u"读AQ通道类型成功",
     .reply = [](OperationContext& link, const QByteArray& datagram) { DistributeAQType(link, datagram, Transport::Network); },
     .net = Read,
     .service = 10003,
     .item = 17,
     .askedAgainWhenVoided = true},
    // Acknowledged: the panel laid out again unless the write asked not to.
    {.transport = Network,
     .number = 29,
     .guard = Aq,
     .waitMs = 5000,
     .status = u"正在写AQ通道类型",
     .name = u"写AQ通道类型",
     .successText = u"写AQ通道类型成功",
     .reply = [](OperationContext& link, const QByteArray&) { AqTypesWritten(link); },
     .net = Write,
     .service = 10003,
     .item = 20,
     .payload = WriteAQType,
     .completion = First},
    {.transport = Network,
     .number = 30,
     .guard = Aq,
     .status = u"正在读AQ转DQ状态",
     .name = u"读AQ转DQ状态",
     .successText = u"读取AQ转DQ状态成功",
     .reply = [](OperationContext& link, const QByteArray& datagram) { DistributeAQDQState(link, datagram, Transport::Network); },
     .net = Read,
     .service = 10003,
     .item = 19},
    {.transport = Network,
     .number = 31,
     .guard = Aq,
     .waitMs = 3000,
     .status = u"正在写AQ转DQ状态信息",
     .name = u"写AQ转DQ状态",
     .successText = u"写AQ转DQ状态成功",
     .reply = [](OperationContext& link, const QByteArray&) { AqDqStatesWritten(link); },
     .net = Write,
     .service = 10003,
     .item = 21,
     .payload = WriteAQDQState,
     .completion = First,
     .fedBy = {30}},
});

}  // namespace

}  // namespace qlnf

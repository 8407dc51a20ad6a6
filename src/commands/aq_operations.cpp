// Catalogue rows of the AQ channels: output values, zero/full-scale output
// and write, channel types, AQ-as-DQ states and engineering calibration;
// then the same over the network.
#include "commands/read_requests.h"
#include "commands/state_buttons.h"
#include "common/device_state.h"
#include "link/device_link.h"

namespace qlnf {

namespace {

constexpr auto Aq = ChannelGuard::Aq;

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 10, .guard = Aq, .waitMs = 2000, .status = u"正在写入AQ工程校准值", .replyCode = 10},
    {.number = 16, .guard = Aq, .waitMs = 5000, .status = u"正在写入AQ数据，请等待", .replyCode = 16},
    {.number = 34, .guard = Aq, .waitMs = 2000, .status = u"输出或写入AQ零点满度信息", .replyCode = 34},
    {.number = 35,
     .guard = Aq,
     .waitMs = 1000,
     .status = u"正在读AQ零点满度信息",
     .request = ReadAQZeroFull(),
     .replyCode = 35},
    {.number = 38, .guard = Aq, .waitMs = 5000, .status = u"正在写AQ通道类型", .replyCode = 38},
    {.number = 39, .guard = Aq, .waitMs = 1000, .status = u"正在读AQ通道类型", .request = ReadAQType(), .replyCode = 39},
    {.number = 41, .guard = Aq, .waitMs = 4000, .status = u"正在写AQ转DQ状态信息", .replyCode = 41},
    {.number = 42, .guard = Aq, .waitMs = 2000, .status = u"正在读AQ转DQ状态", .request = ReadAQDQState(), .replyCode = 42},
});

// ---------------------------------------------------------------- network
// Rows with a comment naming a form send nothing or show nothing of their
// record until that form is wired in.

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;
constexpr auto First = Completion::First;

// The AQ-as-DQ buttons after their write, from the table that was sent.
void showAqDqButtons(DeviceLink& link, const QByteArray&) {
  const DeviceState& d = link.device();
  AqDqButtonStates shown;
  for (int i = 0; i <= d.AqMaxIndex && i < static_cast<int>(d.AqDqStates.size()); ++i)
    shown.states.push_back(d.AqDqStates[i]);
  link.window.show(shown);
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // payload: StorAQPrj
    {.transport = Network,
     .number = 10,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"正在写入AQ工程校准值",
     .successText = u"写AQ工程校准值成功",
     .net = Write,
     .service = 10003,
     .item = 10,
     .completion = After},
    // reply: DistributeAQZeroFull
    {.transport = Network,
     .number = 15,
     .guard = Aq,
     .status = u"读取AQ零点满度信息",
     .successText = u"读AQ零点满度信息成功",
     .net = Read,
     .service = 10003,
     .item = 15,
     .index = kKeptIndex},
    // payload: StoreAO
    {.transport = Network,
     .number = 16,
     .guard = Aq,
     .waitMs = 5000,
     .status = u"正在写入AO数据，请等待",
     .successText = u"写AO值成功",
     .net = Write,
     .service = 10003,
     .item = 16,
     .completion = After},
    // payload: WriteOutAQ (mode by the index its pusher left); reply: the
    // second pass of a zero/full write, fixed when the pair was queued.
    {.transport = Network,
     .number = 18,
     .guard = Aq,
     .waitMs = 2000,
     .status = u"输出或写入AQ零点满度信息",
     .successText = u"写AO值成功",
     .net = Write,
     .service = 10003,
     .item = 18,
     .index = kKeptIndex,
     .completion = After},
    // reply: DistributeAQType
    {.transport = Network,
     .number = 28,
     .guard = Aq,
     .status = u"正在读AQ通道类型",
     .successText = u"读AQ通道类型成功",
     .net = Read,
     .service = 10003,
     .item = 17},
    // payload: WriteAQType; reply: SuppressAqDqChange cleared, else SetAQDQChange.
    {.transport = Network,
     .number = 29,
     .guard = Aq,
     .waitMs = 5000,
     .status = u"正在写AQ通道类型",
     .successText = u"写AQ通道类型成功",
     .net = Write,
     .service = 10003,
     .item = 20,
     .completion = First},
    // reply: DistributeAQDQState
    {.transport = Network,
     .number = 30,
     .guard = Aq,
     .status = u"正在读AQ转DQ状态",
     .successText = u"读取AQ转DQ状态成功",
     .net = Read,
     .service = 10003,
     .item = 19},
    // payload: WriteAQDQState
    {.transport = Network,
     .number = 31,
     .guard = Aq,
     .waitMs = 3000,
     .status = u"正在写AQ转DQ状态信息",
     .successText = u"写AQ转DQ状态成功",
     .reply = showAqDqButtons,
     .net = Write,
     .service = 10003,
     .item = 21,
     .completion = First},
});

}  // namespace

}  // namespace qlnf

// Catalogue rows of the AQ channels: output values, zero/full-scale output
// and write, channel types, AQ-as-DQ states and engineering calibration.
#include "commands/read_requests.h"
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

}  // namespace

}  // namespace qlnf

// Catalogue rows of the power-monitoring conditioning board: calibration
// start and stop per item, present values, and the whole calibration and
// standard tables. A start or stop sends the item it was pushed with (its
// argument, in RequestIndex when it runs), and so does the write of one
// standard pair, whose block the page builds; the present-value read asks the
// page which value is watched (without the page, the first), only while it
// builds its request, right before it goes out: the page notes what it
// handed out, so that a reply is shown only for the run it belongs to. The
// page writes the two tables' blocks and reads the replies that carry
// values.
#include "commands/conditioning_operations.h"

#include "common/numbers.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

ConditioningSelection selection(OperationContext& link) {
  return link.window().find<ConditioningSelection>().value_or(ConditioningSelection{});
}

// The payload byte of the item commands: item + 1.
SerialRequest itemRequest(uint8_t code, int16_t reply, int32_t item) {
  return {code, QByteArray(1, static_cast<char>(toByte(item + 1))), reply};
}

// The calibration item a start or stop was pushed with.
int32_t boardItem(const OperationContext& link) { return link.requestIndex(); }

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 81,
     .waitMs = 3000,
     .status = u"正在启动调理板校准",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> {
       return itemRequest(81, 8, boardItem(link));
     },
     .replyCode = 81,
     .successText = u"启动调理板校准成功"},
    {.number = 82,
     .waitMs = 3000,
     .status = u"正在读取调理板校准值",
     .request = serialRead(82, 13),
     .replyCode = 82,
     .successText = u"读取调理板校准值成功",
     .page = PageId::Conditioning},
    {.number = 83,
     .waitMs = 3000,
     .status = u"正在停止调理板校准并写入校准值",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> {
       return itemRequest(83, 8, boardItem(link));
     },
     .replyCode = 83,
     .successText = u"停止调理板校准并写入校准值成功"},
    {.number = 84,
     .waitMs = 3000,
     .status = u"正在读取调理板所有校准值",
     .request = serialRead(84, 163),
     .replyCode = 84,
     .successText = u"读取调理板所有校准值成功",
     .page = PageId::Conditioning},
    {.number = 85,
     .waitMs = 3000,
     .status = u"正在设置调理板所有校准值",
     .replyCode = 85,
     .successText = u"写调理板所有校准值成功",
     // Read all, and the running calibration's read of its item that the
     // board's timer queues.
     .fedBy = {84, 82},
     .page = PageId::Conditioning,
     .pageWrite = blockWrite(85, 163)},
    {.number = 86,
     .waitMs = 3000,
     .status = u"正在读取调理板当前值",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> {
       return itemRequest(86, 11, selection(link).m_nCulValIndex);
     },
     .replyCode = 86,
     .successText = u"读取调理板当前值成功",
     .page = PageId::Conditioning},
    {.number = 87,
     .waitMs = 3000,
     .status = u"设置标定调理板校准值",
     .replyCode = 87,
     .successText = u"写标定理板校准值成功",
     .fedBy = {88},
     .page = PageId::Conditioning,
     .pageWrite = blockWrite(87, 16)},
    {.number = 88,
     .waitMs = 3000,
     .status = u"读取标定调理板校准值",
     .request = serialRead(88, 127),
     .replyCode = 88,
     .successText = u"读取标定理板校准值成功",
     // The whole standards table, of which "设置标定" writes one pair.
     .askedAgainWhenVoided = true,
     .page = PageId::Conditioning},
});

}  // namespace

}  // namespace qlnf

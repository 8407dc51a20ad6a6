// Catalogue rows of the auxiliary pages' blocks: the slave-device table,
// ZigBee, control parameters, SM area, forwarding, redundancy and slave
// forwarding. The reads are plain; the rows name the page that writes the
// blocks (the rows give code and reply length) and reads the replies.
#include "commands/read_requests.h"
#include "commands/zigbee_block.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/operation_context.h"

namespace qlnf {

namespace {

// Code 57: the block into the ZigBee variables; the ZigBee page then shows
// them. A reply of another length changes nothing and says so.
void zigbeeSerialReply(OperationContext& link, const QByteArray& frame) {
  if (frame.size() != 7 + kZigbeeBlockLength) {
    link.setStatus(kZigbeeReplyUnusable);
    throw TrappedError::subscript();
  }
  decodeZigbeeBlock(frame, 3, link.device().Zigbee);
}

// Code 65: the link test's result.
void zigbeeTestReply(OperationContext& link, const QByteArray& frame) {
  if (frame.size() != 9) throw TrappedError::subscript();
  link.setStatus(zigbeeTestText(u8(frame, 3)));
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 32,
     .waitMs = 2000,
     .status = u"正在读从设备信息",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> { return ReadSlaveInfo(link); },
     .replyCode = 32,
     .successText = u"读从设备信息成功",
     .completesFirst = true,
     .page = PageId::SlaveTable},
    // The slave page's write button disabled the page; it comes back once
    // the row is on its way (the page's afterWrite). It names no feeding
    // read: the button works only once reading has ended, and the page
    // never refills a filled row. The row reads of a table opened again
    // run after it, so the table shows what was written.
    {.number = 33,
     .waitMs = 1000,
     .status = u"正在写从设备信息",
     .replyCode = 33,
     .successText = u"写从设备信息成功",
     .completesFirst = true,
     .readBacks = {32},
     .page = PageId::SlaveTable,
     .pageWrite = blockWrite(33, 19)},
    {.number = 57,
     .waitMs = 1000,
     .status = u"正在读取zigbee配置参数",
     .request = serialRead(57, 41),
     .replyCode = 57,
     .successText = u"读取zigbee参数成功",
     .completesFirst = true,
     .reply = zigbeeSerialReply,
     .page = PageId::Zigbee},
    {.number = 64,
     .waitMs = 1000,
     .status = u"正在写入zigbee配置参数",
     .replyCode = 64,
     .successText = u"写入zigbee参数成功",
     .fedBy = {57},
     .page = PageId::Zigbee,
     .pageWrite = blockWrite(64, 41)},
    {.number = 65,
     .waitMs = 12000,
     .status = u"正在进行zigbee通信测试",
     .request = serialRead(65, 9),
     .replyCode = 65,
     .reply = zigbeeTestReply},
    {.number = 66,
     .waitMs = 10000,
     .status = u"正在读取控制参数",
     .request = serialRead(75, 249),
     .replyCode = 75,
     .successText = u"读取控制参数成功",
     .page = PageId::Control},
    {.number = 67,
     .waitMs = 10000,
     .status = u"正在写入控制参数",
     .replyCode = 76,
     .successText = u"写入控制参数成功",
     .fedBy = {66},
     .page = PageId::Control,
     .pageWrite = blockWrite(76, 7)},
    {.number = 68,
     .waitMs = 10000,
     .status = u"正在读取SM区数据",
     .request = serialRead(73, 519),
     .replyCode = 73,
     .successText = u"读取SM区数据成功",
     .page = PageId::SmArea},
    {.number = 69,
     .waitMs = 10000,
     .status = u"正在写入SM区数据",
     .replyCode = 74,
     .successText = u"写入SM区数据成功",
     .fedBy = {68},
     .page = PageId::SmArea,
     .pageWrite = blockWrite(74, 7)},
    {.number = 70,
     .waitMs = 10000,
     .status = u"正在读取转发参数",
     .request = serialRead(68, 495),
     .replyCode = 68,
     .successText = u"读取转发参数成功",
     .page = PageId::Forwarding},
    {.number = 71,
     .waitMs = 10000,
     .status = u"正在写入转发参数",
     .replyCode = 69,
     .successText = u"写入转发参数成功",
     .fedBy = {70},
     .page = PageId::Forwarding,
     .pageWrite = blockWrite(69, 7)},
    {.number = 73,
     .waitMs = 10000,
     .status = u"正在读取冗余信息",
     .request = serialRead(70, 227),
     .replyCode = 70,
     .successText = u"读取冗余信息成功",
     .page = PageId::Redundancy},
    {.number = 74,
     .waitMs = 10000,
     .status = u"正在写入冗余信息",
     .replyCode = 71,
     .successText = u"写入冗余信息成功",
     .fedBy = {73},
     .page = PageId::Redundancy,
     .pageWrite = blockWrite(71, 7)},
    {.number = 77,
     .waitMs = 3000,
     .status = u"正在读取从设备转发信息",
     .request = serialRead(66, 71),
     .replyCode = 66,
     .successText = u"读取从设备转发参数成功",
     .page = PageId::SlaveForwarding},
    {.number = 78,
     .waitMs = 3000,
     .status = u"正在写入从设备转发信息",
     .replyCode = 67,
     .successText = u"写从设备转发参数成功",
     .fedBy = {77},
     .page = PageId::SlaveForwarding,
     .pageWrite = blockWrite(67, 7)},
});

}  // namespace

}  // namespace qlnf

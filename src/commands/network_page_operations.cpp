// Catalogue rows of the auxiliary pages over the network: the slave-device
// table, control parameters, SM area, forwarding, redundancy, slave
// forwarding and ZigBee. The rows name the page that writes the blocks and
// reads the replies; a page that is not attached sends nothing and its
// reply keeps only its text and completion. The ZigBee block is decoded and
// built here, into and from the ZigBee variables.
#include "commands/zigbee_block.h"
#include "common/device_state.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"

namespace qlnf {

namespace {

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;

// 14000/1: the block into the ZigBee variables; the ZigBee page then shows
// them. A short block changes nothing; the read still ends and says so.
void zigbeeReply(OperationContext& link, const QByteArray& datagram) {
  if (datagram.size() < kNetworkDataAt + kZigbeeBlockLength) {
    link.setStatus(kZigbeeReplyUnusable);
    throw TrappedError::subscript();
  }
  decodeZigbeeBlock(datagram, kNetworkDataAt, link.device().Zigbee);
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // Slave rows, one read per poll interval; ReadCmd moves the index on.
    // The page takes a short record itself and says so.
    {.transport = Network,
     .number = 19,
     .successText = u"读从设备配置信息成功",
     .net = Read,
     .service = 10003,
     .item = 14,
     .index = kKeptIndex,
     .page = PageId::SlaveTable},
    // One row per command, with the block its click took. The page's write
    // button disabled the page: it comes back once the row is on its way
    // (the page's afterWrite). No feeding read, as over the serial line: a
    // late row read would only be left empty. The row reads of a table
    // opened again run after it, so the table shows what was written.
    {.transport = Network,
     .number = 20,
     .waitMs = 1000,
     .status = u"正在写从设备信息，请等待",
     .successText = u"写从设备信息成功",
     .net = Write,
     .service = 10003,
     .item = 17,
     .completion = After,
     .readBacks = {19},
     .page = PageId::SlaveTable},
    {.transport = Network,
     .number = 66,
     .waitMs = 10000,
     .status = u"正在读取控制参数",
     .successText = u"读取控制参数成功",
     .net = Read,
     .service = 11008,
     .item = 0,
     .completion = After,
     .page = PageId::Control},
    {.transport = Network,
     .number = 67,
     .waitMs = 10000,
     .status = u"正在写入控制参数",
     .successText = u"写入控制参数成功",
     .net = Write,
     .service = 11008,
     .item = 0,
     .completion = After,
     .fedBy = {66},
     .page = PageId::Control},
    {.transport = Network,
     .number = 68,
     .waitMs = 10000,
     .status = u"正在读取SM区信息",
     .net = Read,
     .service = kIndexedReadService,
     .item = 0,
     .index = 256,
     .completion = After,
     .page = PageId::SmArea},
    {.transport = Network,
     .number = 69,
     .waitMs = 10000,
     .status = u"正在写入SM区信息",
     .successText = u"写SM区信息成功",
     .net = Write,
     .service = kIndexedReadService,
     .item = 257,
     .completion = After,
     .fedBy = {68},
     .page = PageId::SmArea},
    {.transport = Network,
     .number = 70,
     .waitMs = 10000,
     .status = u"正在读取转发信息",
     .successText = u"读取转发信息成功",
     .net = Read,
     .service = 14000,
     .item = 4,
     .completion = After,
     .page = PageId::Forwarding},
    {.transport = Network,
     .number = 71,
     .waitMs = 10000,
     .status = u"正在写入转发信息",
     .successText = u"写入转发信息成功",
     .net = Write,
     .service = 14000,
     .item = 6,
     .completion = After,
     .fedBy = {70},
     .page = PageId::Forwarding},
    {.transport = Network,
     .number = 73,
     .waitMs = 10000,
     .status = u"正在读取冗余信息",
     .successText = u"读取冗余信息成功",
     .net = Read,
     .service = 15000,
     .item = 0,
     .completion = After,
     .page = PageId::Redundancy},
    {.transport = Network,
     .number = 74,
     .waitMs = 10000,
     .status = u"正在写入冗余信息",
     .successText = u"写入冗余信息成功",
     .net = Write,
     .service = 15000,
     .item = 0,
     .completion = After,
     .fedBy = {73},
     .page = PageId::Redundancy},
    {.transport = Network,
     .number = 77,
     .waitMs = 3000,
     .status = u"正在读取从设备转发信息",
     .successText = u"读取从设备转发信息成功",
     .net = Read,
     .service = 14000,
     .item = 3,
     .completion = After,
     .page = PageId::SlaveForwarding},
    {.transport = Network,
     .number = 78,
     .waitMs = 3000,
     .status = u"正在写入从设备转发信息",
     .successText = u"写入从设备转发信息成功",
     .net = Write,
     .service = 14000,
     .item = 5,
     .completion = After,
     .fedBy = {77},
     .page = PageId::SlaveForwarding},
    // The ZigBee read ends its wait before anything is stored.
    {.transport = Network,
     .number = 176,
     .waitMs = 1000,
     .status = u"读取以太网zigbee参数",
     .successText = u"读取zigbee参数成功",
     .reply = zigbeeReply,
     .net = Read,
     .service = 14000,
     .item = 1,
     .completion = Completion::First,
     .page = PageId::Zigbee},
    // The page's block as its click took it, with 8 zero bytes.
    {.transport = Network,
     .number = 177,
     .waitMs = 1000,
     .status = u"写入以太网zigbee参数",
     .successText = u"写入zigbee参数成功",
     .net = Write,
     .service = 14000,
     .item = 1,
     .completion = After,
     .fedBy = {176},
     .page = PageId::Zigbee},
});

}  // namespace

}  // namespace qlnf

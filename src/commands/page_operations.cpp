// Catalogue rows of the auxiliary pages' blocks: the slave-device table,
// ZigBee, control parameters, SM area, forwarding, redundancy and slave
// forwarding. The pages build the writes; the reads are plain.
#include "commands/read_requests.h"
#include "link/device_link.h"

namespace qlnf {

namespace {

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 32,
     .waitMs = 2000,
     .status = u"正在读从设备信息",
     .build = [](DeviceLink& link) -> std::optional<SerialRequest> { return ReadSlaveInfo(link.state()); },
     .replyCode = 32},
    // The slave page's write button disabled the page; it comes back once
    // the row is on its way.
    {.number = 33,
     .waitMs = 1000,
     .status = u"正在写从设备信息",
     .after = [](DeviceLink& link) {
       if (link.enableSlaveInfoForm) link.enableSlaveInfoForm();
     },
     .replyCode = 33},
    {.number = 57, .waitMs = 1000, .status = u"正在读取zigbee配置参数", .request = serialRead(57, 41), .replyCode = 57},
    {.number = 64, .waitMs = 1000, .status = u"正在写入zigbee配置参数", .replyCode = 64},
    {.number = 65, .waitMs = 12000, .status = u"正在进行zigbee通信测试", .request = serialRead(65, 9), .replyCode = 65},
    {.number = 66, .waitMs = 10000, .status = u"正在读取控制参数", .request = serialRead(75, 249), .replyCode = 75},
    {.number = 67, .waitMs = 10000, .status = u"正在写入控制参数", .replyCode = 76},
    {.number = 68, .waitMs = 10000, .status = u"正在读取SM区数据", .request = serialRead(73, 519), .replyCode = 73},
    {.number = 69, .waitMs = 10000, .status = u"正在写入SM区数据", .replyCode = 74},
    {.number = 70, .waitMs = 10000, .status = u"正在读取转发参数", .request = serialRead(68, 495), .replyCode = 68},
    {.number = 71, .waitMs = 10000, .status = u"正在写入转发参数", .replyCode = 69},
    {.number = 73, .waitMs = 10000, .status = u"正在读取冗余信息", .request = serialRead(70, 227), .replyCode = 70},
    {.number = 74, .waitMs = 10000, .status = u"正在写入冗余信息", .replyCode = 71},
    {.number = 77, .waitMs = 3000, .status = u"正在读取从设备转发信息", .request = serialRead(66, 71), .replyCode = 66},
    {.number = 78, .waitMs = 3000, .status = u"正在写入从设备转发信息", .replyCode = 67},
});

}  // namespace

}  // namespace qlnf

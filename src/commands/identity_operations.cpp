// Catalogue rows of the device's identity and settings: device ID and PD
// tag, real-time clock, MAC address, gateway, Profibus.
#include "commands/identity_operations.h"
#include "commands/read_requests.h"
#include "link/device_link.h"

namespace qlnf {

namespace {

std::optional<SerialRequest> writeProfibus(DeviceLink& link) {
  const bool on = link.window.get<ProfibusCheck>().checked;
  return SerialRequest{80, QByteArray(1, on ? '\1' : '\0'), 8};
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 15, .waitMs = 3000, .status = u"读DeviceID、PDTag", .request = GetPdtag(), .replyCode = 21},
    {.number = 17, .waitMs = 2000, .status = u"正在写DeviceID、PDTag", .replyCode = 22},
    {.number = 18, .waitMs = 2000, .status = u"正在读实时时钟", .request = ReadClock_S(), .replyCode = 19},
    {.number = 19, .waitMs = 2000, .status = u"正在写实时时钟", .replyCode = 20},
    {.number = 36, .waitMs = 1000, .status = u"正在写设备MAC地址", .replyCode = 36},
    {.number = 37, .waitMs = 1000, .status = u"正在读设备MAC地址", .request = ReadMAC(), .replyCode = 37},
    {.number = 75, .waitMs = 1000, .status = u"正在读取网关信息", .request = serialRead(77, 15), .replyCode = 77},
    {.number = 76, .waitMs = 3000, .status = u"正在写入网关信息", .replyCode = 78},
    {.number = 79, .waitMs = 2000, .status = u"正在读Profibus状态", .request = serialRead(79, 8), .replyCode = 79},
    {.number = 80, .waitMs = 3000, .status = u"正在写Profibus状态", .build = writeProfibus, .replyCode = 80},
});

}  // namespace

}  // namespace qlnf

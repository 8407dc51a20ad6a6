// Catalogue rows of the device's identity and settings: device ID and PD
// tag, real-time clock, MAC address, gateway, Profibus; then the same over
// the network (no Profibus there). The builders take the window's values
// through the link's window port; the replies hand what their decoders
// return to the window's displays.
#include "commands/identity_operations.h"

#include "commands/clock_records.h"
#include "commands/identity_records.h"
#include "commands/network_settings_records.h"
#include "commands/read_requests.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "link/device_link.h"
#include "link/serial_frame.h"

namespace qlnf {

ProfibusShown ReadProfibusReply(const QByteArray& frame) { return {u8(serialPayload(frame), 0) != 0}; }

namespace {

// Errors of a decode that the window cannot take are logged as the
// receiver's: the reply has been acknowledged already where it completes first.
const QString kSerialReceiver = QStringLiteral("comm1_OnComm(Form1)");

// A builder's run: a window value nothing provides, or any other error,
// is logged naming the builder and nothing is sent.
template <class Build>
std::optional<SerialRequest> built(const char* procedure, Build build) {
  std::optional<SerialRequest> request;
  trapErrors(QString::fromLatin1(procedure) + QStringLiteral("(Form1)"), [&] { request = build(); });
  return request;
}

std::optional<SerialRequest> setPdtag(DeviceLink& link) {
  return built("SetPdtag", [&]() -> std::optional<SerialRequest> {
    const IdentityBuild build = SetPdtag(link.window.get<IdentityTexts>());
    if (build.message) {
      link.window.show(PdTagRefused{});
      link.dialogs().messageOk(build.message->title, build.message->text, build.message->icon);
    }
    if (!build.bytes) return std::nullopt;
    return SerialRequest{22, *build.bytes, 71};
  });
}

std::optional<SerialRequest> writeClock(DeviceLink& link) {
  return built("WriteClock_S", [&] { return WriteClock_S(link.window.get<ClockPickers>()); });
}

std::optional<SerialRequest> writeMac(DeviceLink& link) {
  return built("WriteMAC", [&]() -> std::optional<SerialRequest> {
    const std::optional<QByteArray> block = WriteMAC(link.window.get<MacBoxes>());
    if (!block) return std::nullopt;
    return SerialRequest{36, *block, 13};
  });
}

std::optional<SerialRequest> writeGateway(DeviceLink& link) {
  return built("WriteGateway", [&]() -> std::optional<SerialRequest> {
    const std::optional<QByteArray> block = WriteGateway(link.window.get<GatewayBoxes>());
    if (!block) return std::nullopt;
    return SerialRequest{78, *block, 7};
  });
}

std::optional<SerialRequest> writeProfibus(DeviceLink& link) {
  return built("Timer1_Timer", [&] {
    const bool on = link.window.get<ProfibusCheck>().checked;
    return SerialRequest{80, QByteArray(1, on ? '\1' : '\0'), 8};
  });
}

void showClock(DeviceLink& link, const ClockShown& shown) {
  if (shown.refused) appendErrorLog(*shown.refused, kSerialReceiver);
  link.window.show(shown);
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 15,
     .waitMs = 3000,
     .status = u"读DeviceID、PDTag",
     .request = GetPdtag(),
     .replyCode = 21,
     .successText = u"读PDTag、DeviceID成功",
     .reply = [](DeviceLink& link, const QByteArray& frame) { link.window.show(GetPdtagReply(frame)); }},
    {.number = 17,
     .waitMs = 2000,
     .status = u"正在写DeviceID、PDTag",
     .build = setPdtag,
     .replyCode = 22,
     .successText = u"写PDTag、DeviceID成功",
     .completesFirst = true,
     .reply = [](DeviceLink& link, const QByteArray& frame) { link.window.show(SetPdtagReply(frame)); }},
    {.number = 18,
     .waitMs = 2000,
     .status = u"正在读实时时钟",
     .request = ReadClock_S(),
     .replyCode = 19,
     .successText = u"读实时时钟成功",
     .completesFirst = true,
     .reply = [](DeviceLink& link, const QByteArray& frame) { showClock(link, ReadClockReply(frame)); }},
    {.number = 19,
     .waitMs = 2000,
     .status = u"正在写实时时钟",
     .build = writeClock,
     .replyCode = 20,
     .successText = u"写实时时钟成功",
     .completesFirst = true,
     .reply = [](DeviceLink& link, const QByteArray& frame) { showClock(link, WriteClockReply(frame)); }},
    {.number = 36,
     .waitMs = 1000,
     .status = u"正在写设备MAC地址",
     .build = writeMac,
     .replyCode = 36,
     .successText = u"写设备MAC地址成功",
     .completesFirst = true},
    {.number = 37,
     .waitMs = 1000,
     .status = u"正在读设备MAC地址",
     .request = ReadMAC(),
     .replyCode = 37,
     .successText = u"读设备MAC地址成功",
     .completesFirst = true,
     .reply = [](DeviceLink& link, const QByteArray& frame) {
       if (const auto shown = DistributeMAC(serialPayload(frame), 0)) link.window.show(*shown);
     }},
    {.number = 75,
     .waitMs = 1000,
     .status = u"正在读取网关信息",
     .request = serialRead(77, 15),
     .replyCode = 77,
     .successText = u"读取网关信息成功",
     .reply = [](DeviceLink& link, const QByteArray& frame) {
       if (const auto shown = DistributeGateway(serialPayload(frame), 0)) link.window.show(*shown);
     }},
    {.number = 76,
     .waitMs = 3000,
     .status = u"正在写入网关信息",
     .build = writeGateway,
     .replyCode = 78,
     .successText = u"写入网关信息成功"},
    {.number = 79,
     .waitMs = 2000,
     .status = u"正在读Profibus状态",
     .request = serialRead(79, 8),
     .replyCode = 79,
     .successText = u"读Profibus状态成功",
     .reply = [](DeviceLink& link, const QByteArray& frame) { link.window.show(ReadProfibusReply(frame)); }},
    {.number = 80,
     .waitMs = 3000,
     .status = u"正在写Profibus状态",
     .build = writeProfibus,
     .replyCode = 80,
     .successText = u"写Profibus状态成功"},
});

// ---------------------------------------------------------------- network
// Rows with a comment naming a form send nothing or show nothing of their
// record until that form is wired in.

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    // reply: the clock decode, which enables the clock controls before the text.
    {.transport = Network,
     .number = 12,
     .status = u"读实时时钟",
     .successText = u"读实时时钟成功",
     .net = Read,
     .service = 10003,
     .item = 5},
    // payload: WriteClock_E. The clock write does not wait; its reply ends no wait.
    {.transport = Network,
     .number = 17,
     .status = u"写实时时钟",
     .successText = u"写实时时钟成功",
     .net = Write,
     .service = 10003,
     .item = 9,
     .completion = After},
    // reply: DistributeMAC
    {.transport = Network,
     .number = 25,
     .status = u"正在读MAC地址",
     .successText = u"读设备MAC地址成功",
     .net = Read,
     .service = 10003,
     .item = 16},
    // payload: WriteMAC
    {.transport = Network,
     .number = 26,
     .waitMs = 2000,
     .status = u"正在写MAC地址",
     .successText = u"写MAC地址成功",
     .net = Write,
     .service = 10003,
     .item = 19,
     .completion = After},
    // reply: the weekday decode
    {.transport = Network,
     .number = 63,
     .waitMs = 3000,
     .status = u"正在读实时时钟星期",
     .net = Read,
     .service = kIndexedReadService,
     .item = 0,
     .index = 0,
     .completion = After},
    // payload: WriteWeekDay_E
    {.transport = Network,
     .number = 64,
     .waitMs = 5000,
     .status = u"正在写实时时钟星期",
     .net = Write,
     .service = kIndexedReadService,
     .item = 59,
     .completion = After},
    // reply: DistributeGateway
    {.transport = Network,
     .number = 75,
     .waitMs = 3000,
     .status = u"正在读取网关信息",
     .successText = u"读取网关信息成功",
     .net = Read,
     .service = 14000,
     .item = 5,
     .completion = After},
    // payload: WriteGateway
    {.transport = Network,
     .number = 76,
     .waitMs = 3000,
     .status = u"正在写入网关信息",
     .successText = u"写入网关信息成功",
     .net = Write,
     .service = 14000,
     .item = 7,
     .completion = After},
    // reply: the identity step (PdTagBlock, or the write block while
    // PdTagToPayload is set, then without text); that flagged read waits
    // 3000 ms and completes, the plain one does neither.
    {.transport = Network,
     .number = 101,
     .successText = u"读DeviceID、PDTag成功",
     .net = Read,
     .service = 10010,
     .item = 2},
    // payload: StorePDTag (only on a fresh block from the flagged read)
    {.transport = Network,
     .number = 102,
     .waitMs = 5000,
     .net = Write,
     .service = 10010,
     .item = 1,
     .completion = After},
    // Replies without a command of their own: a read answered on the words
    // of the identity write, the PD tag's write, and any other identity write.
    {.transport = Network, .successText = u"写DeviceID、PDTag成功", .net = Read, .service = 10010, .item = 1},
    {.transport = Network, .successText = u"写PD_Tag成功", .net = Write, .service = 10010, .item = 2, .completion = After},
    {.transport = Network, .net = Write, .service = 10010, .item = kAnyItem, .completion = After},
});

}  // namespace

}  // namespace qlnf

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
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"
#include "link/serial_frame.h"
#include "link/window_port.h"
#include "platform/dialogs.h"

namespace qlnf {

ProfibusShown ReadProfibusReply(const QByteArray& frame) { return {u8(serialPayload(frame), 0) != 0}; }

namespace {

// Errors of a decode that the window cannot take are logged as the
// receiver's: the reply has been acknowledged already where it completes first.
const QString kSerialReceiver = QStringLiteral("comm1_OnComm(Form1)");

// A builder's run: a window value nothing provides, or any other error,
// is logged naming the builder and nothing is sent.
template <class Build, class T = SerialRequest>
std::optional<T> built(const char* procedure, Build build) {
  std::optional<T> request;
  trapErrors(QString::fromLatin1(procedure) + QStringLiteral("(Form1)"), [&] { request = build(); });
  return request;
}

std::optional<SerialRequest> setPdtag(OperationContext& link) {
  return built("SetPdtag", [&]() -> std::optional<SerialRequest> {
    const IdentityBuild build = SetPdtag(link.window().get<IdentityTexts>());
    if (build.message) {
      link.window().show(PdTagRefused{});
      link.dialogs().messageOk(build.message->title, build.message->text, build.message->icon);
    }
    if (!build.bytes) return std::nullopt;
    return SerialRequest{22, *build.bytes, 71};
  });
}

std::optional<SerialRequest> writeClock(OperationContext& link) {
  return built("WriteClock_S", [&] { return WriteClock_S(link.window().get<ClockPickers>()); });
}

std::optional<SerialRequest> writeMac(OperationContext& link) {
  return built("WriteMAC", [&]() -> std::optional<SerialRequest> {
    const std::optional<QByteArray> block = WriteMAC(link.window().get<MacBoxes>());
    if (!block) return std::nullopt;
    return SerialRequest{36, *block, 13};
  });
}

std::optional<SerialRequest> writeGateway(OperationContext& link) {
  return built("WriteGateway", [&]() -> std::optional<SerialRequest> {
    const std::optional<QByteArray> block = WriteGateway(link.window().get<GatewayBoxes>());
    if (!block) return std::nullopt;
    return SerialRequest{78, *block, 7};
  });
}

std::optional<SerialRequest> writeProfibus(OperationContext& link) {
  return built("Timer1_Timer", [&] {
    const bool on = link.window().get<ProfibusCheck>().checked;
    return SerialRequest{80, QByteArray(1, on ? '\1' : '\0'), 8};
  });
}

void showClock(OperationContext& link, const ClockShown& shown) {
  if (shown.refused) appendErrorLog(*shown.refused, kSerialReceiver);
  link.window().show(shown);
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 15,
     .waitMs = 3000,
     .status = u"读DeviceID、PDTag",
     .request = GetPdtag(),
     .replyCode = 21,
     .successText = u"读PDTag、DeviceID成功",
     .reply = [](OperationContext& link, const QByteArray& frame) { link.window().show(GetPdtagReply(frame)); }},
    {.number = 17,
     .waitMs = 2000,
     .status = u"正在写DeviceID、PDTag",
     .build = setPdtag,
     .replyCode = 22,
     .successText = u"写PDTag、DeviceID成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray& frame) { link.window().show(SetPdtagReply(frame)); },
     // The identity read, and the system information that shows the device
     // number.
     .fedBy = {15, 1}},
    {.number = 18,
     .waitMs = 2000,
     .status = u"正在读实时时钟",
     .request = ReadClock_S(),
     .replyCode = 19,
     .successText = u"读实时时钟成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray& frame) { showClock(link, ReadClockReply(frame)); }},
    {.number = 19,
     .waitMs = 2000,
     .status = u"正在写实时时钟",
     .build = writeClock,
     .replyCode = 20,
     .successText = u"写实时时钟成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray& frame) { showClock(link, WriteClockReply(frame)); },
     .fedBy = {18},
     .refilledByOwnReply = true},
    {.number = 36,
     .waitMs = 1000,
     .status = u"正在写设备MAC地址",
     .build = writeMac,
     .replyCode = 36,
     .successText = u"写设备MAC地址成功",
     .completesFirst = true,
     .fedBy = {37}},
    {.number = 37,
     .waitMs = 1000,
     .status = u"正在读设备MAC地址",
     .request = ReadMAC(),
     .replyCode = 37,
     .successText = u"读设备MAC地址成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray& frame) {
       if (const auto shown = DistributeMAC(serialPayload(frame), 0)) link.window().show(*shown);
     }},
    {.number = 75,
     .waitMs = 1000,
     .status = u"正在读取网关信息",
     .request = serialRead(77, 15),
     .replyCode = 77,
     .successText = u"读取网关信息成功",
     .reply = [](OperationContext& link, const QByteArray& frame) {
       if (const auto shown = DistributeGateway(serialPayload(frame), 0)) link.window().show(*shown);
     }},
    {.number = 76,
     .waitMs = 3000,
     .status = u"正在写入网关信息",
     .build = writeGateway,
     .replyCode = 78,
     .successText = u"写入网关信息成功",
     .fedBy = {75}},
    {.number = 79,
     .waitMs = 2000,
     .status = u"正在读Profibus状态",
     .request = serialRead(79, 8),
     .replyCode = 79,
     .successText = u"读Profibus状态成功",
     .reply = [](OperationContext& link, const QByteArray& frame) { link.window().show(ReadProfibusReply(frame)); }},
    {.number = 80,
     .waitMs = 3000,
     .status = u"正在写Profibus状态",
     .build = writeProfibus,
     .replyCode = 80,
     .successText = u"写Profibus状态成功",
     .fedBy = {79}},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;

const QString kNetworkReceiver = QStringLiteral("wsckR_W_DataArrival(Form1)");

// Each fixed record is checked whole before anything of it is taken: the
// clock's 7 bytes, the MAC's 6, the gateway and mask's 8 after the read
// reply's header, the weekday word at byte 128.
constexpr qsizetype kClockReplyLength = kNetworkDataAt + 7;
constexpr qsizetype kMacReplyLength = kNetworkDataAt + 6;
constexpr qsizetype kGatewayReplyLength = kNetworkDataAt + 8;
constexpr qsizetype kWeekdayReplyLength = 128 + 2;

template <class Build>
std::optional<QByteArray> block(const char* procedure, Build build) {
  return built<Build, QByteArray>(procedure, build);
}

// 10003/5: the clock controls become usable before the text; a date or
// time that does not exist leaves the pickers as they were (logged).
void distributeClock(OperationContext& link, const QByteArray& datagram) {
  ClockShown values = DistributeClock(datagram);
  ClockShown enable;
  enable.enableControls = true;
  link.window().show(enable);
  link.setStatus(QStringLiteral("读实时时钟成功"));
  if (values.refused) appendErrorLog(*values.refused, kNetworkReceiver);
  values.enableControls = false;
  link.window().show(values);
}

// 107, index 0: a weekday the list has no place for is logged and ends no
// wait; the reply time-out ends the step.
void distributeWeekday(OperationContext& link, const QByteArray& datagram) {
  const ClockShown shown = DistributeWeekday(datagram);
  if (shown.refused) {
    appendErrorLog(*shown.refused, kNetworkReceiver);
    return;
  }
  link.window().show(shown);
  link.completeNetworkReply();
}

// 10010/2: shown, or kept for the identity write that follows a flagged
// read, which then ends its wait.
void identityRead(OperationContext& link, const QByteArray& datagram) {
  const IdentityReadOutcome outcome = IdentityRead(datagram, link.device());
  switch (outcome.kind) {
    case IdentityReadOutcome::Ignored:
      break;
    case IdentityReadOutcome::KeptForWrite:
      link.completeNetworkReply();
      break;
    case IdentityReadOutcome::Shown:
      link.setStatus(identityReadText());
      if (outcome.shown) link.window().show(*outcome.shown);
      break;
  }
}

// 10010/1: the block the flagged read brought, with the window's DeviceID
// and PD tag; a PD tag too long is refused as over the serial line.
std::optional<QByteArray> storePdTag(OperationContext& link) {
  return block("StorePDTag", [&]() -> std::optional<QByteArray> {
    const IdentityBuild build = StorePDTag(link.window().get<IdentityTexts>(), link.device());
    if (build.status) link.setStatus(*build.status);
    if (build.message) {
      link.window().show(PdTagRefused{});
      link.dialogs().messageOk(build.message->title, build.message->text, build.message->icon);
    }
    return build.bytes;
  });
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    {.transport = Network,
     .number = 12,
     .status = u"读实时时钟",
     .reply = distributeClock,
     .net = Read,
     .service = 10003,
     .item = 5,
     .replyLength = kClockReplyLength},
    // The clock write does not wait; its reply ends no wait.
    {.transport = Network,
     .number = 17,
     .status = u"写实时时钟",
     .successText = u"写实时时钟成功",
     .net = Write,
     .service = 10003,
     .item = 9,
     .payload = [](OperationContext& link) {
       return block("WriteClock_E", [&] { return WriteClock_E(link.window().get<ClockPickers>()); });
     },
     .completion = After,
     // Date and time; the weekday is not in this record.
     .fedBy = {12}},
    {.transport = Network,
     .number = 25,
     .status = u"正在读MAC地址",
     .successText = u"读设备MAC地址成功",
     .reply =
         [](OperationContext& link, const QByteArray& datagram) {
           if (const auto shown = DistributeMAC(datagram, kNetworkDataAt)) link.window().show(*shown);
         },
     .net = Read,
     .service = 10003,
     .item = 16,
     .replyLength = kMacReplyLength},
    {.transport = Network,
     .number = 26,
     .waitMs = 2000,
     .status = u"正在写MAC地址",
     .successText = u"写MAC地址成功",
     .net = Write,
     .service = 10003,
     .item = 19,
     .payload = [](OperationContext& link) {
       return block("WriteMAC", [&] { return WriteMAC(link.window().get<MacBoxes>()); });
     },
     .completion = After,
     .fedBy = {25}},
    {.transport = Network,
     .number = 63,
     .waitMs = 3000,
     .status = u"正在读实时时钟星期",
     .reply = distributeWeekday,
     .net = Read,
     .service = kIndexedReadService,
     .item = 0,
     .index = 0,
     .replyLength = kWeekdayReplyLength},
    {.transport = Network,
     .number = 64,
     .waitMs = 5000,
     .status = u"正在写实时时钟星期",
     .net = Write,
     .service = kIndexedReadService,
     .item = 59,
     .payload = [](OperationContext& link) {
       return block("WriteWeekDay_E", [&] { return WriteWeekDay_E(link.window().get<ClockPickers>()); });
     },
     .completion = After,
     // The weekday read. The clock read reaches the weekday only through the
     // date picker, and every click that queues this write queues the clock
     // write beneath it, which takes the clock read beneath itself.
     .fedBy = {63}},
    {.transport = Network,
     .number = 75,
     .waitMs = 3000,
     .status = u"正在读取网关信息",
     .successText = u"读取网关信息成功",
     .reply =
         [](OperationContext& link, const QByteArray& datagram) {
           if (const auto shown = DistributeGateway(datagram, kNetworkDataAt)) link.window().show(*shown);
         },
     .net = Read,
     .service = 14000,
     .item = 5,
     .replyLength = kGatewayReplyLength,
     .completion = After},
    {.transport = Network,
     .number = 76,
     .waitMs = 3000,
     .status = u"正在写入网关信息",
     .successText = u"写入网关信息成功",
     .net = Write,
     .service = 14000,
     .item = 7,
     .payload = [](OperationContext& link) {
       return block("WriteGateway", [&] { return WriteGateway(link.window().get<GatewayBoxes>()); });
     },
     .completion = After,
     .fedBy = {75}},
    // The read that brings the block for an identity write (PdTagToPayload
    // set) waits for it, so that the write sends a fresh block; the plain
    // read neither waits nor completes.
    {.transport = Network,
     .number = 101,
     .waitMs = 3000,
     .reply = identityRead,
     .net = Read,
     .service = 10010,
     .item = 2,
     .waitsWhen = [](OperationContext& link) { return link.device().PdTagToPayload != 0; }},
    {.transport = Network,
     .number = 102,
     .waitMs = 5000,
     .net = Write,
     .service = 10010,
     .item = 1,
     .payload = storePdTag,
     .completion = After,
     // The system information, which shows the device number. The identity
     // read is not named: queued flagged just above this write, it fetches
     // the block the write sends back.
     .fedBy = {1}},
    // Replies without a command of their own: a read answered on the words
    // of the identity write, the PD tag's write, and any other identity write.
    {.transport = Network, .successText = u"写DeviceID、PDTag成功", .net = Read, .service = 10010, .item = 1},
    {.transport = Network, .successText = u"写PD_Tag成功", .net = Write, .service = 10010, .item = 2, .completion = After},
    {.transport = Network, .net = Write, .service = 10010, .item = kAnyItem, .completion = After},
});

}  // namespace

}  // namespace qlnf

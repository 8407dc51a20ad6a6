// Catalogue rows of the I/O tests and device maintenance: DO outputs and the
// lamp board, the extended-RAM test, stop and clear, run control, SD card,
// and the network user block.
#include "commands/identity_records.h"
#include "commands/io_records.h"
#include "commands/read_requests.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/trap.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"
#include "link/serial_frame.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

// The RAM test takes long: the receive watchdog gets its own interval, and
// the progress bar runs by itself while the device works.
void prepareRamTest(OperationContext& link) {
  link.armWatchdog(16000);
}

void showLampBoardCheck(OperationContext& link) {
  if (link.requestIndex() == 1)
    link.setStatus(QStringLiteral("正在写使能灯板自动检测功能"));
  else if (link.requestIndex() == 0)
    link.setStatus(QStringLiteral("正在写禁止灯板自动检测功能"));
}

// The lamp-board check is named by what it switches (an index other than 0
// and 1 names nothing).
void nameLampBoardCheck(OperationContext& link, const char16_t* enable, const char16_t* stop) {
  const int32_t index = link.requestIndex();
  link.setOperationName(
      index == 1 ? QString::fromUtf16(enable) : index == 0 ? QString::fromUtf16(stop) : QString());
}

void ramTestReply(OperationContext& link, const QByteArray& frame) {
  link.armWatchdog(5000);
  if (const auto shown = DistributeRamTest(serialPayload(frame), 0)) link.window().show(*shown);
}

// The run byte follows the button's colour; a window without the button
// sends nothing (logged).
std::optional<SerialRequest> writeRunStop(OperationContext& link) {
  std::optional<SerialRequest> request;
  trapErrors(QStringLiteral("WriteRunStop(Form1)"), [&] {
    const uint8_t run = WriteRunStop(link.window().get<RunButtonState>(), link.device());
    request = SerialRequest{49, QByteArray(1, static_cast<char>(run)), 8};
  });
  return request;
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 14,
     .waitMs = 5000,
     .status = u"正在写入DO数据，请等待",
     .name = u"写DO数据",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> { return WriteDo(link.device()); },
     .replyCode = 14,
     .successText = u"设置DO值成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray&) {
       link.window().show(DoButtonsFromStates(link.device(), link.device().DqMaxIndex));
     }},
    {.number = 23,
     .waitMs = 2000,
     .status = u"正在读取小灯状态",
     .name = u"读小灯状态",
     .request = ReadLightState(),
     .replyCode = 23,
     .successText = u"读出小灯状态",
     .reply = [](OperationContext& link, const QByteArray& frame) {
       link.window().show(ReadLightStateReply(frame, link.device()));
     }},
    {.number = 24,
     .waitMs = 2000,
     .status = u"正在写入小灯状态",
     .name = u"写小灯状态",
     .build = [](OperationContext& link) -> std::optional<SerialRequest> { return WriteLightState(link.device()); },
     .replyCode = 24,
     .successText = u"写入小灯状态成功",
     .completesFirst = true,
     .fedBy = {23}},
    {.number = 40,
     .waitMs = 16000,
     .status = u"正在测试扩展RAM",
     .request = StartRamTest(),
     .before = prepareRamTest,
     .after = [](OperationContext& link) { link.startProgress(9, 1); },
     .replyCode = 40,
     .successText = u"读测试扩展RAM结束",
     .completesFirst = true,
     .reply = ramTestReply},
    {.number = 43,
     .waitMs = 3000,
     .status = u"正在写停止下位机运行并清除下位机指令命令",
     .request = WriteClearCode(),
     .replyCode = 43,
     .successText = u"写停止下位机运行并清空下位机程序命令成功",
     .completesFirst = true},
    {.number = 44,
     .waitMs = 2000,
     .build = [](OperationContext& link) -> std::optional<SerialRequest> { return WriteCheckLight(link); },
     .before = [](OperationContext& link) { nameLampBoardCheck(link, u"使能灯板检测", u"停止灯板检测"); },
     .after = showLampBoardCheck,
     .replyCode = 44,
     .successText = u"灯板自动检测通信成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray&) { link.setRequestIndex(0); }},
    {.number = 49,
     .waitMs = 3000,
     .status = u"正在启动下位机运行或停止状态",
     .build = writeRunStop,
     .replyCode = 49,
     .successText = u"启动成功",
     .completesFirst = true,
     .reply = [](OperationContext& link, const QByteArray&) {
       if (const auto shown = RunStopReply(link.device())) link.window().show(*shown);
     },
     // The button's colour, which the system information repaints. Its own
     // reply paints what it sent: a second click queued meanwhile toggles
     // back, as two clicks on a toggle mean.
     .fedBy = {1}},
    {.number = 99,
     .waitMs = 1000,
     .status = u"正在读SD卡",
     .request = GetSD(),
     .replyCode = 99,
     .successText = u"读SD卡成功",
     .reply = [](OperationContext& link, const QByteArray& frame) { link.window().show(GetSDReply(frame)); }},
});

// ---------------------------------------------------------------- network

constexpr auto Network = Transport::Network;
constexpr auto Read = NetKind::Read;
constexpr auto Write = NetKind::Write;
constexpr auto After = Completion::After;
constexpr auto First = Completion::First;

// Read data from datagram byte 12: the lamp record's 18 bytes, the RAM
// test's result byte. A shorter reply is logged and ignored whole.
constexpr qsizetype kLampReplyLength = kNetworkDataAt + 18;
constexpr qsizetype kRamTestReplyLength = kNetworkDataAt + 1;

// The DO buttons after a DO write: the table as it was sent, not the reply.
void showOutputButtons(OperationContext& link, const QByteArray&) {
  link.window().show(DoButtonsFromStates(link.device(), link.device().DqMaxIndex));
}

// The run button shows what the run request asked for.
void showRunState(OperationContext& link, const QByteArray&) {
  if (const auto shown = RunStopReply(link.device())) link.window().show(*shown);
}

void setWatchdog(OperationContext& link, int ms) {
  link.armWatchdog(ms);
}

// The network run byte: as over the serial line, it follows the button and
// is remembered for the reply.
std::optional<QByteArray> writeRunStopBlock(OperationContext& link) {
  std::optional<QByteArray> block;
  trapErrors(QStringLiteral("WriteRunStop(Form1)"), [&] {
    block = QByteArray(1, static_cast<char>(WriteRunStop(link.window().get<RunButtonState>(), link.device())));
  });
  return block;
}

[[maybe_unused]] const bool registeredNetwork = registerOperations({
    {.transport = Network,
     .number = 14,
     .waitMs = 5000,
     .status = u"正在写入DO数据，请等待",
     .name = u"写DQ数据",
     .successText = u"写DO值成功",
     .reply = showOutputButtons,
     .net = Write,
     .service = 10003,
     .item = 14,
     .payload = [](OperationContext& link) -> std::optional<QByteArray> { return StoreDOstate(link.device()); },
     .completion = First,
     // The poll's I/O read, which does not wait: one on the line at the click
     // would put the outputs from before it back once the write has gone, and
     // the next click would toggle from them. While the write is queued the
     // poll's reply keeps the states itself.
     .fedBy = {13}},
    {.transport = Network,
     .number = 23,
     .name = u"读小灯状态",
     .successText = u"读小灯状态成功",
     .reply =
         [](OperationContext& link, const QByteArray& datagram) {
           if (const auto shown = DistributeLightState(datagram, link.device())) link.window().show(*shown);
         },
     .net = Read,
     .service = 10003,
     .item = 10,
     .replyLength = kLampReplyLength},
    // The lamp write does not wait; its reply ends no wait.
    {.transport = Network,
     .number = 24,
     .status = u"正在写小灯状态",
     .name = u"写小灯状态",
     .successText = u"写小灯成功",
     .net = Write,
     .service = 10003,
     .item = 12,
     .payload = [](OperationContext& link) -> std::optional<QByteArray> { return StoreLightState(link.device()); },
     .completion = After,
     .fedBy = {23}},
    // The areas' colours, then the watchdog back at 5000 ms.
    {.transport = Network,
     .number = 27,
     .waitMs = 8000,
     .status = u"正在测试扩展RAM",
     .before = [](OperationContext& link) { setWatchdog(link, 8000); },
     .after = [](OperationContext& link) { link.startProgress(9, 1); },
     .successText = u"测试RAM结束",
     .reply =
         [](OperationContext& link, const QByteArray& datagram) {
           if (const auto shown = DistributeRamTest(datagram, kNetworkDataAt)) link.window().show(*shown);
           setWatchdog(link, 5000);
         },
     .net = Read,
     .service = 10003,
     .item = 18,
     .replyLength = kRamTestReplyLength,
     .completion = After},
    // Its own empty block, never the previous write's. The acknowledgement
    // puts the sequencer back to the poll's pace.
    {.transport = Network,
     .number = 32,
     .waitMs = 3000,
     .status = u"正在写停止下位机指令运行并清除指令命令",
     .successText = u"写停止下位机运行并清除下位机命令成功",
     .reply = [](OperationContext& link, const QByteArray&) { link.setPollInterval(link.pollInterval()); },
     .net = Write,
     .service = 10003,
     .item = 22,
     .payload = [](OperationContext&) -> std::optional<QByteArray> { return WriteClearCodeBlock(); },
     .completion = After},
    // On or off by the index the button left.
    {.transport = Network,
     .number = 33,
     .waitMs = 2000,
     .before =
         [](OperationContext& link) {
           nameLampBoardCheck(link, u"使能灯板自动检测", u"停止灯板自动检测");
           showLampBoardCheck(link);
         },
     .successText = u"灯板检测通信成功",
     .reply = [](OperationContext& link, const QByteArray&) { link.setRequestIndex(0); },
     .net = Write,
     .service = 10003,
     .item = 23,
     .index = kKeptIndex,
     .payload = [](OperationContext& link) -> std::optional<QByteArray> {
       return WriteCheckLightBlock(link.requestIndex());
     },
     .completion = First},
    {.transport = Network,
     .number = 49,
     .waitMs = 3000,
     .status = u"正在启动下位机运行或停止状态",
     .successText = u"启动成功",
     .reply = showRunState,
     .net = Write,
     .service = 10003,
     .item = 25,
     .payload = writeRunStopBlock,
     .completion = After,
     .fedBy = {1}},
    // The user block may come in several datagrams, each appended to the
    // file as it comes: no reply ends the step, its time-out does.
    {.transport = Network,
     .number = 0,
     .waitMs = 10000,
     .successText = u"正在将数据写入文件，请等待……",
     .reply = [](OperationContext& link,
                 const QByteArray& datagram) { AppendUserBlock(datagram, link.window().get<IdentityTexts>().txtDevID); },
     .net = Read,
     .service = 10003,
     .item = 0},
});

}  // namespace

}  // namespace qlnf

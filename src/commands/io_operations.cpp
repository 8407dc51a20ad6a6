// Catalogue rows of the I/O tests and device maintenance: DO outputs and the
// lamp board, the extended-RAM test, stop and clear, run control, SD card.
#include "commands/read_requests.h"
#include "link/device_link.h"

namespace qlnf {

namespace {

// The RAM test takes long: the receive watchdog gets its own interval, and
// the progress bar runs by itself while the device works.
void prepareRamTest(DeviceLink& link) {
  link.timMscon->setEnabled(false);
  link.timMscon->setInterval(16000);
  link.timMscon->setEnabled(true);
}

void showLampBoardCheck(DeviceLink& link) {
  if (link.state().RequestIndex == 1)
    link.setStatus(QStringLiteral("正在写使能灯板自动检测功能"));
  else if (link.state().RequestIndex == 0)
    link.setStatus(QStringLiteral("正在写禁止灯板自动检测功能"));
}

[[maybe_unused]] const bool registered = registerOperations({
    {.number = 14, .waitMs = 5000, .status = u"正在写入DO数据，请等待", .replyCode = 14},
    {.number = 23, .waitMs = 2000, .status = u"正在读取小灯状态", .request = ReadLightState(), .replyCode = 23},
    {.number = 24, .waitMs = 2000, .status = u"正在写入小灯状态", .replyCode = 24},
    {.number = 40,
     .waitMs = 16000,
     .status = u"正在测试扩展RAM",
     .request = StartRamTest(),
     .before = prepareRamTest,
     .after = [](DeviceLink& link) { link.host().startProgress(9, 1); },
     .replyCode = 40},
    {.number = 43,
     .waitMs = 3000,
     .status = u"正在写停止下位机运行并清除下位机指令命令",
     .request = WriteClearCode(),
     .replyCode = 43},
    {.number = 44,
     .waitMs = 2000,
     .build = [](DeviceLink& link) -> std::optional<SerialRequest> { return WriteCheckLight(link.state()); },
     .after = showLampBoardCheck,
     .replyCode = 44},
    {.number = 49, .waitMs = 3000, .status = u"正在启动下位机运行或停止状态", .replyCode = 49},
    {.number = 99, .waitMs = 1000, .status = u"正在读SD卡", .request = GetSD(), .replyCode = 99},
});

}  // namespace

}  // namespace qlnf

#include "panels/page_buttons.h"

#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "common/window_registry.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

constexpr int16_t kSerialSlaveRead = 32;
constexpr int16_t kNetworkSlaveRead = 19;
// The first slave row of the network read's index word.
constexpr int32_t kNetworkSlaveRowBase = 256;
constexpr int kSlaveWatchdogMs = 5000;

// Models whose slave table has two rows instead of sixteen.
bool twoSlaveRows(uint8_t deviceTypeCode) {
  return deviceTypeCode == 0x30 || deviceTypeCode == 0x31 || deviceTypeCode == 0x3E || deviceTypeCode == 0x54;
}

}  // namespace

const WindowEntry* PageButtons::entryOrTell(WindowId id, const QString& caption) {
  const WindowEntry& entry = windows_[id];
  if (entry.built()) return &entry;
  s_.dialogs.messageOk(applicationTitle(), caption + QStringLiteral("窗口尚未提供"));
  return nullptr;
}

void PageButtons::readThenShow(WindowId id, const QString& caption, const char* procedure) {
  trapErrors(QString::fromLatin1(procedure), [&] {
    const WindowEntry* page = entryOrTell(id, caption);
    if (!page) return;
    // A page shown without its read would offer its write of the blocks it
    // loads with as if they were the device's: a full stack ends the click.
    if (page->read && s_.link.commandStackFull()) throw TrappedError::subscript();
    if (page->read) page->read();
    page->show();
  });
}

void PageButtons::bt_AQAuto_Click() {
  // The station's own start pauses the polling and holds the main window.
  if (const WindowEntry* station = entryOrTell(WindowId::AqStation, QStringLiteral("自动校准AQ"))) station->show();
}

void PageButtons::bt_Ctrl_Click() { readThenShow(WindowId::ControlPage, QStringLiteral("控制"), "bt_Ctrl_Click(Form1)"); }
void PageButtons::bt_Resend_Click() {
  readThenShow(WindowId::ForwardingPage, QStringLiteral("转发"), "bt_Resend_Click(Form1)");
}
void PageButtons::bt_Rongyu_Click() {
  readThenShow(WindowId::RedundancyPage, QStringLiteral("冗余"), "bt_Rongyu_Click(Form1)");
}
void PageButtons::bt_SM_Click() { readThenShow(WindowId::SmAreaPage, QStringLiteral("SM"), "bt_SM_Click(Form1)"); }

void PageButtons::bt_ElBoardAdjust_Click() {
  // The board's page reads nothing when it opens.
  if (const WindowEntry* page = entryOrTell(WindowId::ConditioningBoard, QStringLiteral("电力监控"))) page->show();
}

void PageButtons::ShowZigBeeForm() {
  const WindowEntry* page = entryOrTell(WindowId::ZigBeePage, QStringLiteral("ZigBee参数"));
  if (!page) return;
  page->show();
  if (page->read) page->read();
}

void PageButtons::btSlaveShow_Click() {
  trapErrors(QStringLiteral("btSlaveShow_Click(Form1)"), [&] {
    // No page, no reads: nothing would show their replies.
    const WindowEntry* page = entryOrTell(WindowId::SlavePage, QStringLiteral("查看从设备"));
    if (!page) return;
    // Each read carries its own row, the first row on top; a read still
    // raises RequestIndex to the next row when it runs.
    const int rows = s_.transport.serial && twoSlaveRows(s_.device.SysInfo.DeviceTypeCode) ? 2 : 16;
    for (int k = rows - 1; k >= 0; --k)
      pushWithArgument(s_, kSerialSlaveRead, kNetworkSlaveRead, (s_.transport.serial ? 0 : kNetworkSlaveRowBase) + k);
    const std::shared_ptr<SlavePageControl> control = slavePage_.lock();
    if (enableMainWindow_) enableMainWindow_(false);
    if (control) control->startCheckTimer(kSlaveWatchdogMs);
    if (control) control->enableWriteButton(false);
    page->show();
    // The page stays disabled until its last expected row is filled.
    if (control) control->enablePage(false);
    if (enableMainWindow_) enableMainWindow_(true);
  });
}

}  // namespace qlnf

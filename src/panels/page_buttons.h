#pragma once
// The buttons that open the AQ station and the auxiliary pages. Each finds
// its window in the registry; a page that reads first queues its read, then
// shows (the ZigBee page shows, then reads), and the slave-device view
// queues the slave rows itself and guards them with the page's watchdog
// through the slave page's control.
// While a window is not in the registry its button says so and does
// nothing else.
#include <QString>
#include <functional>
#include <memory>

#include "common/slave_page_control.h"

namespace qlnf {

enum class WindowId;
struct WindowEntry;
class WindowRegistry;

struct PanelServices;

class PageButtons {
 public:
  // `enableMainWindow`: the main window enabled or disabled as a whole.
  PageButtons(const PanelServices& services, const WindowRegistry& windows, std::function<void(bool)> enableMainWindow)
      : s_(services), windows_(windows), enableMainWindow_(std::move(enableMainWindow)) {}

  // The slave page's control, handed by whoever builds the page; held
  // weakly: the page goes with the registry.
  void setSlavePage(std::weak_ptr<SlavePageControl> page) { slavePage_ = std::move(page); }

  void bt_AQAuto_Click();
  void bt_Ctrl_Click();
  void bt_Resend_Click();
  void bt_Rongyu_Click();
  void bt_SM_Click();
  void bt_ElBoardAdjust_Click();
  // No control opens the ZigBee page in this edition; the procedure stays
  // the way in.
  void ShowZigBeeForm();
  // Its button is hidden in this edition; the handler stays.
  void btSlaveShow_Click();

 private:
  // The window's entry when it is built; otherwise the operator is told
  // that `caption`'s window is not there yet and null is returned.
  const WindowEntry* entryOrTell(WindowId id, const QString& caption);
  // The page's read queued, then the page shown; a full stack ends the click
  // (logged under `procedure`) with neither.
  void readThenShow(WindowId id, const QString& caption, const char* procedure);

  const PanelServices& s_;
  const WindowRegistry& windows_;
  std::function<void(bool)> enableMainWindow_;
  std::weak_ptr<SlavePageControl> slavePage_;
};

}  // namespace qlnf

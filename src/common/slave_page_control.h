#pragma once
// What the main window's "查看从设备" does to the slave-device page besides
// showing it through its registry entry: the page alone has a read
// watchdog, and it is held disabled while its rows are read.
namespace qlnf {

class SlavePageControl {
 public:
  virtual ~SlavePageControl() = default;
  // The read watchdog armed with an interval in ms: the reads of the rows
  // have been queued.
  virtual void startCheckTimer(int ms) = 0;
  // The page's "写入" button.
  virtual void enableWriteButton(bool on) = 0;
  // The whole page.
  virtual void enablePage(bool on) = 0;
};

}  // namespace qlnf

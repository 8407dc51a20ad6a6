#pragma once
// The zero/full calibration mode of the AI channels, whose keys the main
// window previews (Enter, arrows, F2, F8, F9, Esc). Its handlers are empty
// until the mode is built; the keys already reach them.
namespace qlnf {

class DeviceLink;
struct MainWindowControls;

class ZeroFullPanel {
 public:
  ZeroFullPanel(MainWindowControls& controls, DeviceLink& link) : c_(controls), link_(link) {}

  void ZFChange();
  void cmdLeft_Click();
  void cmdRight_Click();
  void cmdZFSave_Click();
  void cmdZFCancel_Click();
  void cmdSetZero_Click();
  void cmdSetFull_Click();

 private:
  [[maybe_unused]] MainWindowControls& c_;
  [[maybe_unused]] DeviceLink& link_;
};

}  // namespace qlnf

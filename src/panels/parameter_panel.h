#pragma once
// The parameter page: read all, write (button, F7), restore of defaults.
// Its handlers are empty until the page is built; the key and the end of a
// production-run download already reach them.
namespace qlnf {

class DeviceLink;
struct MainWindowControls;

class ParameterPanel {
 public:
  ParameterPanel(MainWindowControls& controls, DeviceLink& link) : c_(controls), link_(link) {}

  void cmdSetPara_Click();
  void Cmd_SetDefault_Click();

 private:
  [[maybe_unused]] MainWindowControls& c_;
  [[maybe_unused]] DeviceLink& link_;
};

}  // namespace qlnf

#pragma once
// Restoring the device's parameters: the chosen groups ("恢复选中参数"), all
// of them ("恢复默认参数", also the production run's step after a main-program
// download), and one AI channel switched on or off, which the parameter
// write then takes to the device.
#include <cstdint>

namespace qlnf {

class Form1;

class RestorePanel {
 public:
  explicit RestorePanel(Form1& form) : f_(form) {}

  void Cmd_ResumeParam_Click();
  void Cmd_SetDefault_Click();
  void cmdChnlEnable_Click(int16_t Index);

 private:
  Form1& f_;
};

}  // namespace qlnf

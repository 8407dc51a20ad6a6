#pragma once
// The AI channels' sensor types: edited one by one ("单独") or all alike
// from the first channel's list ("统一"); "设置" takes them into SysInfo and
// queues their write. The parameter write and the downloads run "设置" too,
// after loading their own scripts.
namespace qlnf {

class Form1;

class SensorPanel {
 public:
  explicit SensorPanel(Form1& form) : f_(form) {}

  void opSingle_Click();
  void opUnion_Click();
  void Command3_Click();

 private:
  Form1& f_;
};

}  // namespace qlnf

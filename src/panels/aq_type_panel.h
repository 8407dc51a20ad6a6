#pragma once
// The AQ channels' output types (voltage, current, switching output), edited
// one by one ("单独") or in common ("统一"). "写类型" takes the lists into the
// type block and queues its write and read-back; the parameter write and
// the downloads run it too, after loading their own scripts.
namespace qlnf {

class Form1;

class AqTypePanel {
 public:
  explicit AqTypePanel(Form1& form) : f_(form) {}

  void bt_WriteAQType_Click();

 private:
  Form1& f_;
};

}  // namespace qlnf

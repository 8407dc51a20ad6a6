#pragma once
// The AQ channels' output types (voltage, current, switching output), edited
// one by one ("单独") or in common ("统一"). "写类型" takes the lists into the
// type block and queues its write and read-back; the parameter write and
// the downloads run it too, after loading their own scripts. "读类型" queues
// the read whose reply lays the panel out (SetAQDQChange).
namespace qlnf {

struct AqFrame;
struct PanelServices;

class AqTypePanel {
 public:
  AqTypePanel(AqFrame& controls, const PanelServices& services) : f_(controls), s_(services) {}

  // The options: one by one every channel's list is usable, in common only
  // the first (it stands for all). Nothing on a device without AQ.
  void OpAqSingle_Click();
  void OpAqUnion_Click();
  void bt_ReadAQType_Click();
  void bt_WriteAQType_Click();

 private:
  AqFrame& f_;
  const PanelServices& s_;
};

}  // namespace qlnf

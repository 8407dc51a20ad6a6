#pragma once
// The AI channels' set-up: sensor types edited one by one ("单独") or all
// alike from the first channel's list ("统一"); "设置" takes them into
// SysInfo and queues their write (the parameter write and the downloads run
// it too, after loading their own scripts); "校准" queues the write of the
// engineering values and their read-back.
namespace qlnf {

class ZeroFullPanel;
struct AiFrame;
struct PanelServices;

class SensorPanel {
 public:
  // A list set in common shows its channel's kind points through `zeroFull`.
  SensorPanel(AiFrame& controls, const PanelServices& services, ZeroFullPanel& zeroFull)
      : f_(controls), s_(services), zeroFull_(zeroFull) {}

  void opSingle_Click();
  void opUnion_Click();
  void Command3_Click();
  void cmdWriteprj_Click();

 private:
  AiFrame& f_;
  const PanelServices& s_;
  ZeroFullPanel& zeroFull_;
};

}  // namespace qlnf

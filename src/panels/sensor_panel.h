#pragma once
// The AI channels' sensor types: edited one by one ("单独") or all alike
// from the first channel's list ("统一"); "设置" takes them into SysInfo and
// queues their write. The parameter write and the downloads run "设置" too,
// after loading their own scripts.
namespace qlnf {

class ZeroFullPanel;
struct MainWindowControls;
struct PanelServices;

class SensorPanel {
 public:
  // A list set in common shows its channel's kind points through `zeroFull`.
  SensorPanel(MainWindowControls& controls, const PanelServices& services, ZeroFullPanel& zeroFull)
      : f_(controls), s_(services), zeroFull_(zeroFull) {}

  void opSingle_Click();
  void opUnion_Click();
  void Command3_Click();

 private:
  MainWindowControls& f_;
  const PanelServices& s_;
  ZeroFullPanel& zeroFull_;
};

}  // namespace qlnf

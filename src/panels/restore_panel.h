#pragma once
// Restoring the device's parameters: the chosen groups ("恢复选中参数"), all
// of them ("恢复默认参数", also the production run's step after a main-program
// download), and one AI channel switched on or off, which the parameter
// write then takes to the device.
#include <cstdint>
#include <functional>
#include <utility>

namespace qlnf {

struct AiFrame;
struct RestoreFrame;
struct PanelServices;

class RestorePanel {
 public:
  // A channel switched on or off goes to the device through
  // `writeParameters`, the operator's parameter write ("置参数").
  RestorePanel(AiFrame& ai, RestoreFrame& restore, const PanelServices& services,
               std::function<void()> writeParameters)
      : ai_(ai), restore_(restore), s_(services), writeParameters_(std::move(writeParameters)) {}

  void Cmd_ResumeParam_Click();
  void Cmd_SetDefault_Click();
  void cmdChnlEnable_Click(int16_t Index);

 private:
  AiFrame& ai_;
  RestoreFrame& restore_;
  const PanelServices& s_;
  std::function<void()> writeParameters_;
};

}  // namespace qlnf

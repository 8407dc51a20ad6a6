#pragma once
// The AI channels' set-up: sensor types edited one by one ("单独") or all
// alike from the first channel's list ("统一"); "设置" takes them into
// SysInfo and queues their write (the parameter write and the downloads run
// it too, after loading their own scripts); "校准" queues the write of the
// engineering values and their read-back.
#include <cstdint>
#include <functional>
#include <utility>

namespace qlnf {

struct AiFrame;
struct PanelServices;

class SensorPanel {
 public:
  // `sensorChosen(channel)` runs what the operator's choice in a channel's
  // sensor list runs (the zero/full view shows the kind's points); a list
  // set in common here that already showed the type calls it itself.
  SensorPanel(AiFrame& controls, const PanelServices& services, std::function<void(int16_t)> sensorChosen)
      : f_(controls), s_(services), sensorChosen_(std::move(sensorChosen)) {}

  void opSingle_Click();
  void opUnion_Click();
  void Command3_Click();
  void cmdWriteprj_Click();

 private:
  AiFrame& f_;
  const PanelServices& s_;
  std::function<void(int16_t)> sensorChosen_;
};

}  // namespace qlnf

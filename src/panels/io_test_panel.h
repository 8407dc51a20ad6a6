#pragma once
// The I/O test bench: the device's lamp-board test switched on and off, the
// lamps and the digital outputs switched by hand, and the SD-card test.
// The lamp and output states and the lamp-board switch are read when the
// queued command runs, so clicks made before then change what it sends.
#include <cstdint>

namespace qlnf {

struct TestFrame;
struct PanelServices;

class IoTestPanel {
 public:
  IoTestPanel(TestFrame& controls, const PanelServices& services) : f_(controls), s_(services) {}

  void cmdCheckLight_Click();
  void cmdStopCheck_Click();
  void LightState_Click(int16_t k);
  void ComdIO_Click(int16_t j);
  void SDtest_Click();

 private:
  void lampBoardCheck(const char* procedure, int32_t on);

  TestFrame& f_;
  const PanelServices& s_;
};

}  // namespace qlnf

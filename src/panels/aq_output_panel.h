#pragma once
// The AQ outputs: the set values ("设置", "统一") and their write with the I/O
// read that shows them, the engineering calibration ("校准设置"), the
// zero/full read and the four zero/full outputs and writes, and the AQ
// channels used as switching outputs ("DQ0".."DQ7", "刷新DQ"). A value the
// device cannot take is refused here, with the reason, before anything is
// queued.
#include <cstdint>
#include <optional>

namespace qlnf {

struct AqOutFrame;
struct RefusedDownloadValue;
struct AqAdjustFrame;
struct PanelServices;

class AqOutputPanel {
 public:
  AqOutputPanel(AqOutFrame& aqOut, AqAdjustFrame& aqAdjust, const PanelServices& services)
      : aqOut_(aqOut), aqAdjust_(aqAdjust), s_(services) {}

  void cmdSetAO_Click();
  void Cmd_AQ_Unit_Click();
  // Also the last step of the downloads' write scripts: command 10 on top.
  void bt_AQAdjust_Click();
  // The first engineering-calibration box (channels 0..AqMaxIndex) that
  // bt_AQAdjust_Click would refuse, as a download names it; none when all
  // are taken.
  std::optional<RefusedDownloadValue> refusedCalibration() const;
  void bt_ReadAQZeroFull_Click();
  // k = the mode: 0 output zero, 1 output full scale, 2 write zero, 3 write full scale.
  void bt_WriteOrOut_Click(int16_t k);
  void cmdDQ3_Click(int16_t i);
  void bt_FreshDQ_Click();

 private:
  // Channel i's engineering-calibration box as the device takes it; none
  // when it leaves the 16-bit range.
  std::optional<int16_t> calibrationOf(int i) const;

  AqOutFrame& aqOut_;
  AqAdjustFrame& aqAdjust_;
  const PanelServices& s_;
};

}  // namespace qlnf

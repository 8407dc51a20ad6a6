#pragma once
// Self-tests and maintenance actions on the device: the extended-RAM test,
// forced run and stop, the Profibus state, the internal AI calibration
// write, the AI alarm state and limits, the IO protection, stopping and
// clearing the device program, and the self-gain and self-offset
// calibrations (no control of their own). What a queued command sends
// (RequestIndex, SelfCalMode, IoProtection, the run button's colour, the
// Profibus box) is read when it runs, not when the button is pressed.
#include <QString>

namespace qlnf {

struct AiFrame;
struct ParamFrame;
struct PanelServices;

class DeviceTestPanel {
 public:
  DeviceTestPanel(AiFrame& ai, ParamFrame& param, const PanelServices& services)
      : ai_(ai), param_(param), s_(services) {}

  void bt_CheckRAM_Click();
  void bt_RunStop_Click();
  void btReadProfibus_Click();
  // On the release of a mouse button pressed on the box, never on a key.
  void ckProfibus_MouseUp();
  // Also queued by the downloads within their scripts.
  void Cmd_LeiCheck_Click();
  void cmdFreshAI_Click();
  void cmd_ReadAIWarning_Click();
  void cmd_WriteAIWarning_Click();
  void Cmd_Wtite_Temprature_Click();
  void cmdClearCode_Click();
  void CmdGainE_Click();
  void CmdGainD_Click();

 private:
  void selfCalibration(const char* procedure, const QString& question, int mode);

  AiFrame& ai_;
  ParamFrame& param_;
  const PanelServices& s_;
};

}  // namespace qlnf

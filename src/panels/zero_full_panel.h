#pragma once
// The zero/full calibration mode of the AI channels, worked from the
// keyboard: F8 (zero) or F9 (full scale) enters it with the live boxes on
// A/D codes, Enter copies the cursor channel's live code into its zero or
// full-scale box, Left and Right walk the cursor over the channel set, F2
// stores the boxes and queues their write and read-back, Esc leaves without
// writing. Also the whole-text selection of a number box that gets the
// focus, and the stored kind points shown when a sensor type is chosen.
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

class QLineEdit;

namespace qlnf {

struct AiFrame;
struct PanelServices;

// What the mode asks of the main window: its measurement display on
// temperatures (Option1_Click) or on A/D codes (Option2_Click), and its key
// handling (Form_KeyUp), through which Enter reaches the mode.
struct ZeroFullWindow {
  std::function<void()> Option1_Click;
  std::function<void()> Option2_Click;
  std::function<void(int16_t KeyCode, int16_t Shift)> Form_KeyUp;
};

class ZeroFullPanel {
 public:
  ZeroFullPanel(AiFrame& controls, const PanelServices& services, ZeroFullWindow window)
      : f_(controls), s_(services), window_(std::move(window)) {}

  void cmdSetZero_Click();
  void cmdSetFull_Click();
  void SetZFMode();
  void ZFChange();
  void cmdEnter_Click();
  void SendEnterKey();
  void cmdLeft_Click();
  void cmdRight_Click();
  void cmdZFSave_Click();
  void cmdZFCancel_Click();
  void ChnlDis_GotFocus(int16_t Index);
  void ChnlSensor_Click(int16_t Index);

 private:
  void enterMode(uint8_t mode, const QString& procedure);
  // The box the cursor is on: the full-scale box in full-scale calibration,
  // the zero box otherwise.
  QLineEdit* cursorBox() const;
  void highlightCursorBox();
  // One step of the cursor, repeated past channels outside the set.
  void moveCursor(int step, const QString& procedure);
  void paintCursorBoxesNormal();

  AiFrame& f_;
  const PanelServices& s_;
  ZeroFullWindow window_;
};

}  // namespace qlnf

#include "panels/zero_full_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "common/control_array.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "controls/window_frames.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

constexpr uint8_t kModeOff = 0, kZeroMode = 1, kFullMode = 2;
constexpr int kZeroColumn = 16, kFullColumn = 32;
constexpr int16_t kEnterKey = 13;

// The cursor's box stands out in blue with white text.
void paintBox(QLineEdit* box, bool highlighted) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, highlighted ? QColor(0, 0, 255) : QColor(255, 255, 255));
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  p.setColor(QPalette::Text, highlighted ? QColor(255, 255, 255) : QColor(0, 0, 0));
  box->setAutoFillBackground(true);
  box->setPalette(p);
}

void focusWholeText(QLineEdit* box) {
  box->setFocus();
  box->setSelection(0, static_cast<int>(box->text().size()));
}

// A calibration point as the device keeps it: a number (a fraction rounded
// to the nearest, a half to the even one) in the signed 32-bit range,
// written in decimal as the point builders read it.
std::optional<int32_t> pointOf(const QString& text) {
  if (!isDecimalNumber(text)) return std::nullopt;
  try {
    return toInt32(strictDecimal(text));
  } catch (const TrappedError&) {
    return std::nullopt;
  }
}

// Sensor kinds whose points are kept in the voltage and current tables as
// well; the save also files PT100 under the voltage table.
bool savedAsVoltage(uint8_t code) { return code == 1 || code == 13 || code == 24 || code == 26; }
bool isVoltageKind(int code) { return code == 1 || code == 24 || code == 26; }
bool isCurrentKind(int code) { return code == 2 || code == 25; }

}  // namespace

QLineEdit* ZeroFullPanel::cursorBox() const {
  const OperatorModes& modes = s_.device;
  return controlAt(f_.ChnlDis, (modes.ZfMode == kFullMode ? kFullColumn : kZeroColumn) + modes.ZfChannel);
}

void ZeroFullPanel::highlightCursorBox() {
  QLineEdit* box = cursorBox();
  focusWholeText(box);
  paintBox(box, true);
}

void ZeroFullPanel::paintCursorBoxesNormal() {
  const int channel = s_.device.ZfChannel;
  paintBox(controlAt(f_.ChnlDis, kZeroColumn + channel), false);
  paintBox(controlAt(f_.ChnlDis, kFullColumn + channel), false);
}

void ZeroFullPanel::enterMode(uint8_t mode, const QString& procedure) {
  trapErrors(procedure, [&] {
    DeviceState& d = s_.device;
    if (d.AiMaxIndex < 0) return;
    // From the next poll on the live boxes show the raw A/D codes.
    window_.Option2_Click();
    d.ZfMode = mode;
    SetZFMode();
    // After the mode is applied: the highlight went to the channel the
    // cursor was on, which is channel 0 whenever the mode was off.
    d.ZfChannel = 0;
  });
}

void ZeroFullPanel::cmdSetZero_Click() { enterMode(kZeroMode, QStringLiteral("cmdSetZero_Click(Form1)")); }
void ZeroFullPanel::cmdSetFull_Click() { enterMode(kFullMode, QStringLiteral("cmdSetFull_Click(Form1)")); }

void ZeroFullPanel::SetZFMode() {
  trapErrors(QStringLiteral("SetZFMode(Form1)"), [&] {
    DeviceState& d = s_.device;
    switch (d.ZfMode) {
      case kModeOff:
        for (QPushButton* b : {f_.cmdZFCancel, f_.cmdLeft, f_.cmdRight, f_.cmdEnter}) b->setEnabled(false);
        d.ZfChannel = 0;
        for (int i = 0; i <= d.AiMaxIndex && i < 16; ++i) {
          paintBox(controlAt(f_.ChnlDis, kZeroColumn + i), false);
          paintBox(controlAt(f_.ChnlDis, kFullColumn + i), false);
        }
        f_.Option1->setFocus();
        break;
      case kZeroMode:
        f_.cmdSetFull->setEnabled(false);
        highlightCursorBox();
        break;
      case kFullMode:
        f_.cmdSetZero->setEnabled(false);
        highlightCursorBox();
        break;
      default:
        break;
    }
  });
}

void ZeroFullPanel::ZFChange() {
  trapErrors(QStringLiteral("ZFChange(Form1)"), [&] {
    const DeviceState& d = s_.device;
    if (d.ZfMode != kZeroMode && d.ZfMode != kFullMode) return;
    cursorBox()->setText(controlAt(f_.ChnlDis, d.ZfChannel)->text());
  });
}

void ZeroFullPanel::cmdEnter_Click() { window_.Form_KeyUp(kEnterKey, 0); }
void ZeroFullPanel::SendEnterKey() { window_.Form_KeyUp(kEnterKey, 0); }

void ZeroFullPanel::moveCursor(int step, const QString& procedure) {
  trapErrors(procedure, [&] {
    DeviceState& d = s_.device;
    for (;;) {
      if (d.ZfMode == kModeOff || d.AiMaxIndex < 0) return;
      paintBox(cursorBox(), false);
      // At either end the cursor stays, and no box is highlighted.
      if (step > 0 ? d.ZfChannel >= 15 : d.ZfChannel == 0) return;
      d.ZfChannel = static_cast<uint8_t>(d.ZfChannel + step);
      if (d.inChannelSet(d.ZfChannel)) break;
    }
    highlightCursorBox();
  });
}

void ZeroFullPanel::cmdRight_Click() { moveCursor(+1, QStringLiteral("cmdRight_Click(Form1)")); }
void ZeroFullPanel::cmdLeft_Click() { moveCursor(-1, QStringLiteral("cmdLeft_Click(Form1)")); }

void ZeroFullPanel::cmdZFSave_Click() {
  trapErrors(QStringLiteral("cmdZFSave_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    if (d.AiMaxIndex < 0) return;
    if (d.ZfMode == kZeroMode || d.ZfMode == kFullMode) {
      const bool zero = d.ZfMode == kZeroMode;
      const QString question = zero ? QStringLiteral("确实要保存零点？") : QStringLiteral("确实要保存满度？");
      if (s_.dialogs.messageYesNo(applicationTitle(), question, MsgIcon::None) != MsgAnswer::Yes) return;

      // Every box of the channel set is checked before any table changes:
      // a box the device cannot take leaves the tables as they were.
      std::array<int32_t, 16> points{};
      const int column = zero ? kZeroColumn : kFullColumn;
      for (int i = 0; i < 16; ++i) {
        if (!d.inChannelSet(i)) continue;
        QLineEdit* box = controlAt(f_.ChnlDis, column + i);
        const std::optional<int32_t> v = pointOf(box->text());
        if (!v) {
          focusWholeText(box);
          s_.dialogs.messageOk(QStringLiteral("提示"), numbered(i, zero ? u"号零点数据错误！" : u"号满度数据错误！"),
                                 MsgIcon::Warning);
          return;
        }
        points[static_cast<size_t>(i)] = *v;
      }
      auto& all = zero ? d.ZeroPoints : d.FullPoints;
      auto& voltage = zero ? d.VoltageZero : d.VoltageFull;
      auto& current = zero ? d.CurrentZero : d.CurrentFull;
      for (int i = 0; i < 16; ++i) {
        if (!d.inChannelSet(i)) continue;
        const auto k = static_cast<size_t>(i);
        all[k] = points[k];
        const uint8_t code = d.SysInfo.SensorTypes[k];
        if (savedAsVoltage(code))
          voltage[k] = points[k];
        else if (isCurrentKind(code))
          current[k] = points[k];
      }
      // The write runs first, its read-back after it.
      if (zero)
        pushCommands(s_, {2, 6});
      else
        pushCommands(s_, {3, 7});
    }
    paintCursorBoxesNormal();
    d.ZfMode = kModeOff;
    SetZFMode();
  });
}

void ZeroFullPanel::cmdZFCancel_Click() {
  trapErrors(QStringLiteral("cmdZFCancel_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    if (d.AiMaxIndex < 0) return;
    paintCursorBoxesNormal();
    d.ZfMode = kModeOff;
    SetZFMode();
    window_.Option1_Click();
  });
}

void ZeroFullPanel::ChnlDis_GotFocus(int16_t Index) {
  // Typing replaces the whole value.
  if (QLineEdit* box = f_.ChnlDis.value(Index)) box->setSelection(0, static_cast<int>(box->text().size()));
}

void ZeroFullPanel::ChnlSensor_Click(int16_t Index) {
  trapErrors(QStringLiteral("ChnlSensor_Click(Form1)"), [&] {
    if (Index < 0 || Index > 12) return;
    const DeviceState& d = s_.device;
    const int type = controlAt(f_.ChnlSensor, Index)->currentIndex();
    const auto k = static_cast<size_t>(Index);
    std::optional<std::pair<int32_t, int32_t>> points;
    if (isVoltageKind(type))
      points = {d.VoltageZero[k], d.VoltageFull[k]};
    else if (isCurrentKind(type))
      points = {d.CurrentZero[k], d.CurrentFull[k]};
    if (!points) return;
    controlAt(f_.ChnlDis, kZeroColumn + Index)->setText(QString::number(points->first));
    controlAt(f_.ChnlDis, kFullColumn + Index)->setText(QString::number(points->second));
  });
}

}  // namespace qlnf

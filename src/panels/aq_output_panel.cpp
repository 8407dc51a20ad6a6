#include "panels/aq_output_panel.h"

#include <QLineEdit>
#include <optional>

#include "commands/download_check.h"
#include "common/control_array.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

constexpr int16_t kReadIoState = 13;
constexpr int16_t kWriteAqOutputs = 16;
constexpr int16_t kWriteAqCalibration = 10;  // the same number in both numberings

// A set value is a number from 0 to 20 (V or mA by the channel's type). An
// empty box and a text that is no number get the same answer as a value out
// of range: the operator is told and put into the box; nothing is queued.
std::optional<double> aqSetPointIn(const PanelServices& s, QLineEdit* box) {
  const QString text = box->text().trimmed();
  if (!text.isEmpty() && isNumeric(text)) {
    const double value = strictNumber(text);
    if (value >= 0 && value <= 20) return value;
  }
  s.dialogs.messageOk(applicationTitle(), QStringLiteral("数值范围为0～20之间"));
  box->setFocus();
  return std::nullopt;
}

}  // namespace

void AqOutputPanel::cmdSetAO_Click() {
  trapErrors(QStringLiteral("cmdSetAO_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    for (int i = 0; i <= d.AqMaxIndex; ++i) {
      const auto value = aqSetPointIn(s_, controlAt(aqOut_.txtAQ_Set, i));
      if (!value) return;
      d.AqSetPoints[static_cast<size_t>(i)] = *value;
    }
    // The write runs first; the I/O read after it shows the outputs.
    pushCommands(s_, {kReadIoState, kWriteAqOutputs});
  });
}

void AqOutputPanel::Cmd_AQ_Unit_Click() {
  trapErrors(QStringLiteral("Cmd_AQ_Unit_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    const auto value = aqSetPointIn(s_, controlAt(aqOut_.txtAQ_Set, 0));
    if (!value) return;
    const QString text = numText(*value);
    for (int i = 0; i <= d.AqMaxIndex; ++i) {
      controlAt(aqOut_.txtAQ_Set, i)->setText(text);
      d.AqSetPoints[static_cast<size_t>(i)] = *value;
    }
    // Queued on a device without AQ too: the sequencer skips the write and
    // the I/O read still runs.
    pushCommands(s_, {kReadIoState, kWriteAqOutputs});
  });
}

std::optional<int16_t> AqOutputPanel::calibrationOf(int i) const {
  // A text with no number is refused as the write refuses it, not sent as 0.
  const std::optional<double> number = leadingNumberIfAny(controlAt(aqAdjust_.txt_AQjust, i)->text().trimmed());
  if (!number) return std::nullopt;
  const double value = roundHalfEven(*number);
  if (!(value >= -32768 && value <= 32767)) return std::nullopt;
  return static_cast<int16_t>(value);
}

std::optional<RefusedDownloadValue> AqOutputPanel::refusedCalibration() const {
  for (int i = 0; i <= s_.device.AqMaxIndex; ++i) {
    std::optional<int16_t> value;
    // A number beyond a double is refused as one beyond the range.
    runTrapped([&] { value = calibrationOf(i); }, [](int, const QString&) {});
    if (!value) return RefusedDownloadValue{numbered(i, u"号AQ通道工程校准值"), controlAt(aqAdjust_.txt_AQjust, i)->text()};
  }
  return std::nullopt;
}

void AqOutputPanel::bt_AQAdjust_Click() {
  trapErrors(QStringLiteral("bt_AQAdjust_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    // As the parameter write refuses the same boxes: told, not logged.
    for (int i = 0; i <= d.AqMaxIndex; ++i) {
      const auto value = aqCalibrationIn(s_, controlAt(aqAdjust_.txt_AQjust, i), i);
      if (!value) return;
      d.SysInfo.AqCalibration[static_cast<size_t>(i)] = *value;
    }
    // No read-back: the type read brings the values back into the boxes.
    pushCommands(s_, {kWriteAqCalibration});
  });
}

void AqOutputPanel::bt_ReadAQZeroFull_Click() {
  trapErrors(QStringLiteral("bt_ReadAQZeroFull_Click(Form1)"), [&] {
    pushWithArgument(s_, 35, 15, 0);
  });
}

void AqOutputPanel::bt_WriteOrOut_Click(int16_t k) {
  trapErrors(QStringLiteral("bt_WriteOrOut_Click(Form1)"), [&] {
    // The mode travels with the command: a later click does not change it.
    pushWithArgument(s_, 34, 18, k);
  });
}

void AqOutputPanel::cmdDQ3_Click(int16_t i) {
  trapErrors(QStringLiteral("cmdDQ3_Click(Form1)"), [&] {
    if (i < 0 || i >= 16) throw TrappedError::subscript();
    uint8_t& state = s_.device.AqDqStates[static_cast<size_t>(i)];
    state = state == 0 ? 1 : 0;
    // The button's colour follows the write's reply, not the click.
    pushByTransport(s_, {41}, {31});
  });
}

void AqOutputPanel::bt_FreshDQ_Click() {
  trapErrors(QStringLiteral("bt_FreshDQ_Click(Form1)"), [&] { pushByTransport(s_, {42}, {30}); });
}

}  // namespace qlnf

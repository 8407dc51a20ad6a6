/*
 * Implements the panels' shared helpers: queueing commands on the link's stack by the chosen
 * transport, turning a radio option off despite its exclusive group, building channel-numbered
 * messages and reading an AQ calibration box. The push helpers throw the subscript error when the
 * stack is full, so the calling handler's trap ends that handler.
 */
#include "panels/panel_support.h"

#include <cmath>

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

#include "common/numbers.h"
#include "common/transport_choice.h"
#include "common/vberror.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "platform/dialogs.h"

namespace qlnf {

void pushCommands(const PanelServices& services, std::initializer_list<int16_t> commands) {
  // The span views the initializer list's own storage, which lives only for this call; a false
  // result is treated as a full stack.
  if (!services.link.pushCommands(std::span<const int16_t>(commands.begin(), commands.size()),
                                  QStringLiteral("PushCommand(Form1)")))
    throw TrappedError::subscript();
}

void pushByTransport(const PanelServices& services, std::initializer_list<int16_t> serial,
                     std::initializer_list<int16_t> network) {
  if (services.transport.serial)
    pushCommands(services, serial);
  else if (services.transport.network)
    pushCommands(services, network);
}

void pushWithArgument(const PanelServices& services, int16_t serial, int16_t network, int32_t argument) {
  // With neither transport chosen, nothing is queued and the full-stack check never runs.
  if (!services.transport.serial && !services.transport.network) return;
  if (services.link.commandStackFull()) throw TrappedError::subscript();
  services.link.pushCommand(services.transport.serial ? serial : network, argument);
}

void deselectOption(QRadioButton* option) {
  if (!option->isChecked()) return;
  QButtonGroup* group = option->group();
  // Qt's exclusive groups refuse to uncheck their checked button, so exclusivity is lifted around
  // the change.
  if (group) group->setExclusive(false);
  option->setChecked(false);
  if (group) group->setExclusive(true);
}

QString numbered(int index, const char16_t* text) { return QString::number(index) + QString::fromUtf16(text); }

std::optional<int16_t> aqCalibrationIn(const PanelServices& services, QLineEdit* box, int channel) {
  std::optional<double> value;
  try {
    value = leadingNumberIfAny(box->text().trimmed());
  } catch (const TrappedError&) {
    // Infinity fails the range test below, so an overflowing number gets the out-of-range message,
    // not the wrong-value one.
    value = INFINITY;  // a number too large for any field
  }
  const char16_t* wrong = nullptr;
  if (!value) wrong = u"号AQ工程校准值错误！";
  else if (const double v = roundHalfEven(*value); !(v >= -32768 && v <= 32767)) wrong = u"号AQ工程校准值超出范围!";
  if (wrong) {
    services.dialogs.messageOk(QStringLiteral("提示"), numbered(channel, wrong), MsgIcon::Warning);
    box->setFocus();
    return std::nullopt;
  }
  return static_cast<int16_t>(roundHalfEven(*value));
}

}  // namespace qlnf

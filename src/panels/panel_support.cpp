#include "panels/panel_support.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "common/transport_choice.h"
#include "common/vberror.h"
#include "link/link_control.h"
#include "panels/panel_services.h"

namespace qlnf {

void pushCommands(const PanelServices& services, std::initializer_list<int16_t> commands) {
  for (const int16_t command : commands) {
    if (services.link.commandStackFull()) throw TrappedError::subscript();
    services.link.pushCommand(command);
  }
}

void pushByTransport(const PanelServices& services, std::initializer_list<int16_t> serial,
                     std::initializer_list<int16_t> network) {
  if (services.transport.serial)
    pushCommands(services, serial);
  else if (services.transport.network)
    pushCommands(services, network);
}

void pushWithArgument(const PanelServices& services, int16_t serial, int16_t network, int32_t argument) {
  if (!services.transport.serial && !services.transport.network) return;
  if (services.link.commandStackFull()) throw TrappedError::subscript();
  services.link.pushCommand(services.transport.serial ? serial : network, argument);
}

void deselectOption(QRadioButton* option) {
  if (!option->isChecked()) return;
  QButtonGroup* group = option->group();
  if (group) group->setExclusive(false);
  option->setChecked(false);
  if (group) group->setExclusive(true);
}

QString numbered(int index, const char16_t* text) { return QString::number(index) + QString::fromUtf16(text); }

}  // namespace qlnf

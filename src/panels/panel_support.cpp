#include "panels/panel_support.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "common/vberror.h"
#include "connection/form1.h"
#include "link/device_link.h"

namespace qlnf {

void pushCommands(DeviceLink& link, std::initializer_list<int16_t> commands) {
  for (const int16_t command : commands) {
    if (link.state().CommandStackTop >= kCommandStackSlots - 1) throw TrappedError::subscript();
    link.pushCommand(command);
  }
}

void pushByTransport(Form1& form, std::initializer_list<int16_t> serial, std::initializer_list<int16_t> network) {
  if (form.serialChosen())
    pushCommands(form.link(), serial);
  else if (form.networkChosen())
    pushCommands(form.link(), network);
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

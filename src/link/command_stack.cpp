#include "link/command_stack.h"

#include <algorithm>

#include "common/errorlog.h"
#include "common/shared.h"

namespace qlnf {

namespace {
const QString kStackFull = QStringLiteral("命令栈已满，命令未加入");
}

bool pushCommand(int16_t command, const QString& procedure) {
  if (shared.CommandStackTop < 0 || shared.CommandStackTop >= kCommandStackSlots - 1) {
    appendErrorLog(kStackFull + QStringLiteral("(%1)").arg(command), procedure);
    return false;
  }
  ++shared.CommandStackTop;
  shared.CommandStack[shared.CommandStackTop] = command;
  return true;
}

bool replaceCommandStack(std::span<const int16_t> slots, const QString& procedure) {
  if (slots.empty() || slots.size() > static_cast<size_t>(kCommandStackSlots)) {
    appendErrorLog(kStackFull, procedure);
    return false;
  }
  std::copy(slots.begin(), slots.end(), shared.CommandStack.begin());
  shared.CommandStackTop = static_cast<int16_t>(slots.size() - 1);
  return true;
}

bool replaceCommandStack(std::initializer_list<int16_t> slots, const QString& procedure) {
  return replaceCommandStack(std::span<const int16_t>(slots.begin(), slots.size()), procedure);
}

void emptyCommandStack() { shared.CommandStackTop = 0; }

}  // namespace qlnf

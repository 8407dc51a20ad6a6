#pragma once
// A message box as a value: what a request builder or a reply decoder wants
// the operator to see, shown later by whoever owns the dialogs.
#include <QString>

namespace qlnf {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct OperatorMessage {
  QString title;
  QString text;
  MsgIcon icon = MsgIcon::None;
};

}  // namespace qlnf

#pragma once
// The editable system parameters as the main window holds them: the texts
// and list positions that ChangeParameter gathers into SysInfo and that the
// parameter records read when they are built.
#include "commands/sysparam_window.h"

namespace qlnf {

class Form1;

// The window's controls now; a list without a selection gives -1.
SysParamWindow sysParamWindowOf(const Form1& form);

}  // namespace qlnf

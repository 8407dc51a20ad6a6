#include "panels/parameter_panel.h"

namespace qlnf {

void ParameterPanel::cmdSetPara_Click() {}
void ParameterPanel::Cmd_SetDefault_Click() {}

}  // namespace qlnf

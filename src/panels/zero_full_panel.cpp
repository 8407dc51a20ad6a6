#include "panels/zero_full_panel.h"

namespace qlnf {

void ZeroFullPanel::ZFChange() {}
void ZeroFullPanel::cmdLeft_Click() {}
void ZeroFullPanel::cmdRight_Click() {}
void ZeroFullPanel::cmdZFSave_Click() {}
void ZeroFullPanel::cmdZFCancel_Click() {}
void ZeroFullPanel::cmdSetZero_Click() {}
void ZeroFullPanel::cmdSetFull_Click() {}

}  // namespace qlnf

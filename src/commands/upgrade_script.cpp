// The download script. It stands apart from the catalogue rows of the
// download so that the windows that queue a download need only the link.
#include "commands/upgrade_operations.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/operation_context.h"

namespace qlnf {

void SetUpdateCmd(OperationContext& link) {
  trapErrors(QStringLiteral("SetUpdateCmd(Form1)"), [&] {
    ProductionState& p = link.production();
    const int16_t n = p.ImageBlockCount;
    // Start, size and n blocks above the poll must fit the stack.
    if (n < 1 || n + 2 > kCommandStackSlots - 1) throw TrappedError::subscript();
    const bool serial = link.transport().serial;
    link.startProgress(static_cast<int16_t>(n + 3), 0);
    p.ImageBlockIndex = 0;
    // With neither transport chosen there is nothing to download over: the
    // stack stays as it was.
    if (!serial && !link.transport().network) return;
    link.resetUpgradeStepTimeouts();
    link.setCommandAt(0, serial ? 8 : 100);
    for (int16_t i = 1; i <= n; ++i) link.setCommandAt(i, serial ? 47 : 36);
    link.setCommandAt(n + 1, serial ? 46 : 35);
    link.setCommandAt(n + 2, serial ? 45 : 34);
    link.setCommandStackTop(static_cast<int16_t>(n + 2));
  }, LogFile::System);
}

}  // namespace qlnf

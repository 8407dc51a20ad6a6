// The firmware download's script. It stands apart from the catalogue rows
// of the download so that the windows that queue a download need only the
// link's control face.
#include <vector>

#include "commands/upgrade_operations.h"
#include "common/errorlog.h"
#include "common/production_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/link_progress.h"

namespace qlnf {

void SetUpdateCmd(LinkControl& link, LinkProgress& progress, ProductionState& p, const TransportChoice& transport) {
  trapErrors(QStringLiteral("SetUpdateCmd(Form1)"), [&] {
    const int16_t n = p.ImageBlockCount;
    // Start, size and n blocks above the poll must fit the stack.
    if (n < 1 || n + 2 > kCommandStackSlots - 1) throw TrappedError::subscript();
    const bool serial = transport.serial;
    progress.startProgress(static_cast<int16_t>(n + 3), 0);
    p.ImageBlockIndex = 0;
    // With neither transport chosen there is nothing to download over: the
    // stack stays as it was.
    if (!serial && !transport.network) return;
    link.resetUpgradeStepTimeouts();
    // Slot 0 the poll, then the blocks, the size and the start on top.
    std::vector<int16_t> script(static_cast<size_t>(n) + 3, serial ? 47 : 36);
    script.front() = serial ? 8 : 100;
    script[static_cast<size_t>(n) + 1] = serial ? 46 : 35;
    script[static_cast<size_t>(n) + 2] = serial ? 45 : 34;
    link.replaceCommandStack(script, QStringLiteral("SetUpdateCmd(Form1)"));
  }, LogFile::System);
}

}  // namespace qlnf

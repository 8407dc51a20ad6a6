#pragma once
// Network forms of the system-parameter write: the short (84-byte) or long
// (232-byte) block, built from SysInfo and the window; nothing when the
// build stopped (the window was told why).
#include <QByteArray>
#include <optional>

namespace qlnf {

class OperationContext;

std::optional<QByteArray> StoreSysInfo(OperationContext& link);
std::optional<QByteArray> StoreSysInfoFix(OperationContext& link);

}  // namespace qlnf

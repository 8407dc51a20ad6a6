#pragma once
// The parameter text uploaded to the production-record service: the order's
// keys, the upload time and the window's parameters under the upload's own
// key list (whole addresses, all three ports, all 16 AI and 8 AQ channels).
#include <QDateTime>
#include <QString>

namespace qlnf {

struct ParameterSnapshot;
struct ProductionState;

// Appends the upload lines to production.UploadParameterText, reading the
// order's strings from `production`. The time is the caller's clock.
void TransInfo(ProductionState& production, const ParameterSnapshot& s, const QDateTime& uploadTime);

}  // namespace qlnf

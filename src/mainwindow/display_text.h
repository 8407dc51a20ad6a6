#pragma once
// Texts of the progress and clock displays, as pure functions.
#include <QDateTime>
#include <QString>

namespace qlnf {

// The percentage label while a run advances: one blank, value / maximum in
// percent to the nearest tenth, without ".0" for a whole number, and "%":
// " 12.5%", " 50%".
QString progressPercentText(int value, int maximum);

// The clock label: "2024年03月05日    14:07:09".
QString clockText(const QDateTime& t);

}  // namespace qlnf

#pragma once
// The window's widget style: the portable Fusion look with a narrow combo-box
// arrow, so that the short lists of the dense channel grids can show their
// whole entry ("-10~10V", "0~20mA") in a narrow column. One instance serves
// every control, so the look and the metrics are the same on every desktop.
class QStyle;

namespace qlnf {

QStyle* windowStyle();

}  // namespace qlnf

#pragma once
// The colours the window paints its indicators with, as the tests expect
// them: bright green on, light grey off, red fault, white empty, the button
// face of a plain button (and of an AQ-as-DQ output that is off).
#include <QColor>

namespace qlnf::test {

inline const QColor kGreen(0, 255, 0);
inline const QColor kGrey(192, 192, 192);
inline const QColor kRed(255, 0, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlue(0, 0, 255);
inline const QColor kOn = kGreen;
inline const QColor kOff(212, 208, 200);

}  // namespace qlnf::test

#pragma once
// Background colours of buttons, lamps (shapes) and boxes, as the device
// states are shown: bright green for on, light grey for off, red for a fault,
// white for a lamp that shows nothing, the button face for a plain button;
// and the bold face that marks a caption or a text.
#include <QColor>

class QWidget;

namespace qlnf {

QColor buttonFaceColor();
void setBackColor(QWidget* widget, const QColor& color);
QColor backColor(const QWidget* widget);

void setBold(QWidget* widget, bool bold);

}  // namespace qlnf

#pragma once
// Background colours of buttons, lamps (shapes) and boxes, as the device
// states are shown: bright green for on, light grey for off, red for a fault,
// white for a lamp that shows nothing, the button face for a plain button;
// and the bold face that marks a caption or a text. The poll repeats the same
// colours and texts every few hundred milliseconds: a colour or a box's text
// is applied only when it changes, since applying it again costs a palette
// or a layout and a repaint each time and, over days of polling, memory.
#include <QColor>

class QLineEdit;
class QString;
class QWidget;

namespace qlnf {

// The lamp and button colours of a device state.
inline const QColor kStateOn(0, 255, 0);
inline const QColor kStateOff(192, 192, 192);
inline const QColor kStateFault(255, 0, 0);

QColor buttonFaceColor();
void setBackColor(QWidget* widget, const QColor& color);
QColor backColor(const QWidget* widget);
void setTextIfChanged(QLineEdit* box, const QString& text);

void setBold(QWidget* widget, bool bold);

}  // namespace qlnf

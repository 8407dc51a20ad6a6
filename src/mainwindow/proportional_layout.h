#pragma once
// The proportional layout of the main window: the geometry of every control
// at load is written into the control's tag text, and every resize lays the
// controls out again from it, scaled by the change of the client area.
#include <QString>
#include <array>

namespace qlnf {

// "left   top   width   height   ": each value in twips followed by three blanks.
QString layoutTag(int left, int top, int width, int height);

// Left, top, width and height read back from a tag text. A value is the
// number before the next three-blank separator (leading blanks ignored); a
// value whose separator is missing counts as 0, and so do those after it.
std::array<double, 4> parseLayoutTag(const QString& tag);

// Outer window size (twips) after the minimum-size rule of the normal
// window state: below 8400 twips the width becomes 16755 and the height
// 11730. A maximised or minimised window is left as it is.
struct OuterSize {
  int width, height;
};
OuterSize minimumOuterSize(OuterSize outer, bool normalState);

}  // namespace qlnf

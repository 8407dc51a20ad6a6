#pragma once
// Where every control of the main window sits at its designed size: one row
// per control or per run of a control array, in twips (15 twips a pixel),
// relative to the frame that holds it. The designed client area is
// 16485 x 11145 twips; the proportional layout scales from there.
#include <span>

namespace qlnf {

struct DesignPlace {
  const char* name;        // control or control-array name; frames too
  const char* parent;      // frame name, "" for the window itself
  int left, top, width, height;  // twips, of the first element placed
  int count = 1;           // array elements placed by this row ...
  int first = 0;           // ... starting at this index
  int perLine = 0;         // elements per line before wrapping (0: one line)
  int stepX = 0, stepY = 0;  // twips to the next element / the next line
  const char* captions = nullptr;  // a static caption per element, "a|b|c"
};

std::span<const DesignPlace> designLayout();

constexpr int kTwipsPerPixel = 15;
constexpr int kDesignClientWidth = 16485;   // twips
constexpr int kDesignClientHeight = 11145;

}  // namespace qlnf

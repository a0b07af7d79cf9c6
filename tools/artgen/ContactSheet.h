#pragma once
// Review sheets: every rig layer, item and thumbnail of a studio side by side, and the screens as the
// player sees them.

#include "Canvas.h"
#include "Doll.h"

namespace artgen {

// Tiles are drawn on `threads` threads.
Image contactSheet(Studio studio, unsigned threads);
Image screensSheet(unsigned threads);

} // namespace artgen

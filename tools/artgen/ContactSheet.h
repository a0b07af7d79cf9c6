#pragma once
// Review sheets: every rig layer, item and thumbnail of a studio side by side, and the screens as the
// player sees them.

#include "Canvas.h"
#include "Doll.h"

namespace artgen {

Image contactSheet(Studio studio);
Image screensSheet();

} // namespace artgen

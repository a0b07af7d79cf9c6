#pragma once
// The page arrows both studios flip their button pages with.

#include "base/Math.h"

namespace bl {
class Node;
} // namespace bl

namespace studio {

/// An arrow reacts from this opacity up; the arrow to the page on screen is dimmed below it.
inline constexpr uint8_t kArrowLive = 200;

/// Makes the arrow a control that takes taps while it is shown and bright enough.
void makeArrowControl(bl::Node* arrow);

/// True when a touch at a point (in the arrows' parent's space) turns the page with this arrow: it is
/// hit, shown, bright enough, and neither arrow is still locked by the last turn.
bool arrowTakesTouch(const bl::Node* arrow, const bl::Node* otherArrow, bl::Vec2 at);

} // namespace studio

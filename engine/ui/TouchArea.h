#pragma once
// Where a node lies on screen and where a tap acts on it there: axis-aligned
// boxes in window pixels (origin at the bottom left), for state dumps and
// tests that look at the screen as the player does.

#include "base/Math.h"

#include <optional>

namespace bl {

class Node;

/// The node's content rectangle through its world transform, as the axis-aligned box it covers.
Rect screenBounds(const Node& node);

/// The node's touch rectangle on screen, cut to the scroll views around it, when the node is a control
/// that takes a tap now and is shown (it and its parents visible, not flattened to scale 0); otherwise
/// nothing, also when the scroll views hide all of it.
std::optional<Rect> screenTouchArea(const Node& node);

} // namespace bl

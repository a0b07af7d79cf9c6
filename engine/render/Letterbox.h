#pragma once
// Showing a picture of a fixed size in a window of any size: scaled to the
// largest size of the same aspect that fits, centred, with bars on the other
// sides; and the way back from a point of the window to a pixel of the picture.

#include "base/Math.h"

namespace bl {

/// The largest factor that scales `content` to fit inside `room` (0 when either is empty).
float fitScale(Size content, Size room);

/// Where `content` is shown in a window of `window` pixels: the centred rectangle of its aspect that fits,
/// in whole pixels, origin bottom left.
Rect letterboxViewport(Size content, Size window);

/// A content pixel found from a window point.
struct ContentPoint {
    Vec2 pixel;          ///< origin bottom left, clamped to the content
    bool inside = false; ///< false on a bar or outside the window
};

/// The content pixel under a window point (origin top left) of a letterboxed window.
ContentPoint windowPointToContent(Size content, Size window, Vec2 point);

} // namespace bl

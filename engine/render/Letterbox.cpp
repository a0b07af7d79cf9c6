/*
 * Fits a fixed-size picture into a window and maps window points back through the same rectangle,
 * so drawing and input agree.
 */
#include "render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace bl {

float fitScale(Size content, Size room) {
    if (content.width <= 0 || content.height <= 0 || room.width <= 0 || room.height <= 0) {
        return 0;
    }
    return std::min(room.width / content.width, room.height / content.height);
}

// Content 800x600 in a 1001x600 window has scale 1 and starts at x = floor(100.5) = 100. An empty
// size gives scale 0 and an empty rectangle.
Rect letterboxViewport(Size content, Size window) {
    const float scale = fitScale(content, window);
    const float width = std::min(window.width, std::round(content.width * scale));
    const float height = std::min(window.height, std::round(content.height * scale));
    return {std::floor((window.width - width) / 2), std::floor((window.height - height) / 2), width, height};
}

ContentPoint windowPointToContent(Size content, Size window, Vec2 point) {
    const Rect shown = letterboxViewport(content, window);
    if (shown.size.width <= 0 || shown.size.height <= 0) {
        return {};
    }
    // Window points count y from the top, the viewport from the bottom.
    const Vec2 fromBottom(point.x, window.height - point.y);
    const bool inside = shown.containsPoint(fromBottom);
    const float x = (fromBottom.x - shown.minX()) * content.width / shown.size.width;
    const float y = (fromBottom.y - shown.minY()) * content.height / shown.size.height;
    // Points on a bar land on the nearest content edge.
    return {{std::clamp(x, 0.0f, content.width), std::clamp(y, 0.0f, content.height)}, inside};
}

} // namespace bl

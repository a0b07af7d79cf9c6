#include "ui/TouchArea.h"

#include "core/Node.h"
#include "ui/ScrollView.h"
#include "ui/Widget.h"

#include <algorithm>

namespace bl {

namespace {

// The overlap of two boxes; nothing when they only touch or lie apart.
std::optional<Rect> overlap(const Rect& a, const Rect& b) {
    float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    float bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
    if (right <= left || top <= bottom) {
        return std::nullopt;
    }
    return Rect(left, bottom, right - left, top - bottom);
}

} // namespace

Rect screenBounds(const Node& node) {
    Size size = node.contentSize();
    return node.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

std::optional<Rect> screenTouchArea(const Node& node) {
    Affine toWorld = node.nodeToWorldTransform();
    if (!node.takesTaps() || !Widget::isShownInTree(node) || toWorld.determinant() == 0) {
        return std::nullopt;
    }
    std::optional<Rect> area = toWorld.applyToRect(node.touchRect());
    for (const ScrollView* view = Widget::enclosingScrollView(node); view && area;
         view = Widget::enclosingScrollView(*view)) {
        area = overlap(*area, screenBounds(*view));
    }
    return area;
}

} // namespace bl

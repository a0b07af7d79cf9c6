#include "screens/TouchLayout.h"

#include "core/Node.h"

#include <algorithm>

namespace {

constexpr float kNarrowestPhone = 360; // CSS pixels across
constexpr float kSmallestTouch = 44;   // CSS pixels
constexpr float kGap = 1;              // window pixels left between two neighbours' areas
constexpr float kSpare = 1;            // window pixels over the side, so rounding never leaves it short

// The edges a control's area may reach.
struct Bounds {
    float left, bottom, right, top;
};

// One axis of a rectangle: its low and high ends.
struct Span {
    float low, high;
};

// The span grown to length (when shorter), kept inside the room where it fits, never cut inside itself.
Span grow(Span picture, Span room, float length) {
    float more = std::max(0.0f, length - (picture.high - picture.low)) / 2;
    Span grown{picture.low - more, picture.high + more};
    if (grown.low < room.low) {
        grown.high += room.low - grown.low;
        grown.low = room.low;
    }
    if (grown.high > room.high) {
        grown.low = std::max(room.low, grown.low - (grown.high - room.high));
        grown.high = room.high;
    }
    return {std::min(grown.low, picture.low), std::max(grown.high, picture.high)};
}

// The span of the area given, inside the room, and never less than the picture.
Span fill(Span picture, Span room, Span area) {
    return {std::min(picture.low, std::max(room.low, area.low)),
            std::max(picture.high, std::min(room.high, area.high))};
}

// The gap between two pictures along x (or y): negative when they overlap on that axis.
float gapX(const bl::Rect& a, const bl::Rect& b) {
    return std::max(b.minX() - a.maxX(), a.minX() - b.maxX());
}
float gapY(const bl::Rect& a, const bl::Rect& b) {
    return std::max(b.minY() - a.maxY(), a.minY() - b.maxY());
}

// The room each of two neighbours keeps: they share the gap between their pictures at its middle,
// along the axis that parts them most. Where the pictures overlap, each still keeps its own.
void share(const bl::Rect& p, Bounds& pRoom, const bl::Rect& q, Bounds& qRoom) {
    bool alongX = gapX(p, q) >= gapY(p, q);
    bool pLow = alongX ? p.midX() < q.midX() : p.midY() < q.midY();
    const bl::Rect& low = pLow ? p : q;
    const bl::Rect& high = pLow ? q : p;
    Bounds& lowRoom = pLow ? pRoom : qRoom;
    Bounds& highRoom = pLow ? qRoom : pRoom;
    float lowEnd = alongX ? low.maxX() : low.maxY();
    float highStart = alongX ? high.minX() : high.minY();
    float middle = (lowEnd + highStart) / 2;
    float& lowLimit = alongX ? lowRoom.right : lowRoom.top;
    float& highLimit = alongX ? highRoom.left : highRoom.bottom;
    lowLimit = std::min(lowLimit, std::max(lowEnd, middle - kGap / 2));
    highLimit = std::max(highLimit, std::min(highStart, middle + kGap / 2));
}

} // namespace

float TouchLayout::smallestSide(const WindowMetrics& metrics) {
    return metrics.W * kSmallestTouch / kNarrowestPhone + kSpare;
}

TouchLayout::TouchLayout(const WindowMetrics& metrics, const bl::Rect& room)
    : room_(room), side_(smallestSide(metrics)) {}

void TouchLayout::add(bl::Node* control, Pages pages, float pulsesTo) {
    addAt(control, control->touchBox(), pages);
    controls_.back().pulsesTo = pulsesTo;
}

void TouchLayout::addAt(bl::Node* control, const bl::Rect& picture, Pages pages) {
    controls_.push_back({control, picture, std::nullopt, control->touchBox().origin - picture.origin, pages});
}

void TouchLayout::addFilling(bl::Node* control, const bl::Rect& area, Pages pages) {
    controls_.push_back({control, control->touchBox(), area, {}, pages});
}

void TouchLayout::apply() const {
    std::vector<Bounds> rooms(controls_.size(), {room_.minX(), room_.minY(), room_.maxX(), room_.maxY()});
    for (size_t i = 0; i < controls_.size(); ++i) {
        for (size_t j = i + 1; j < controls_.size(); ++j) {
            const Control &a = controls_[i], &b = controls_[j];
            if ((a.pages & b.pages) != 0) {
                share(a.picture, rooms[i], b.picture, rooms[j]);
            }
        }
    }
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = controls_[i];
        const Bounds& r = rooms[i];
        Span x{c.picture.minX(), c.picture.maxX()}, y{c.picture.minY(), c.picture.maxY()};
        if (c.fill) {
            x = fill(x, {r.left, r.right}, {c.fill->minX(), c.fill->maxX()});
            y = fill(y, {r.bottom, r.top}, {c.fill->minY(), c.fill->maxY()});
        } else {
            // The margins shrink with a pulsing control's scale: it grows for its smallest.
            float side = side_ / c.pulsesTo;
            x = grow(x, {r.left, r.right}, side);
            y = grow(y, {r.bottom, r.top}, side);
        }
        bl::Rect area{x.low, y.low, x.high - x.low, y.high - y.low};
        // The area moves with the picture from where it was laid out to where the control stands now.
        area.origin = area.origin + c.offset;
        c.node->setTouchBox(area);
    }
}

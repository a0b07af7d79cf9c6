#pragma once
// Touch areas for small fingers: the controls of a screen grow where a tap
// counts into the empty space around their pictures, each to a square of the
// smallest side where the room allows it, or to a whole area given (a column
// of a tool page), and never into another control's area: two neighbours
// share the gap between their pictures at its middle. The pictures stay as
// they are.

#include "app/WindowMetrics.h"
#include "base/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bl {
class Node;
} // namespace bl

class TouchLayout {
  public:
    /// The pages (one bit each) on which a control takes taps; controls of no common page never stand
    /// on screen together.
    using Pages = uint32_t;
    static constexpr Pages kEveryPage = ~Pages{0};
    /// The bit of one page.
    static constexpr Pages page(int number) { return Pages{1} << number; }

    /// The side a touch area grows to where there is room: 44 CSS pixels on a phone 360 CSS pixels
    /// across (the narrowest), whatever its pixel ratio.
    static float smallestSide(const WindowMetrics& metrics);

    /// A layout of controls that share one space on screen, grown inside room (a rectangle of it).
    TouchLayout(const WindowMetrics& metrics, const bl::Rect& room);

    /// A control whose picture is its touch box in its parent now (as the picture, or a slider's strip);
    /// one that pulses down to a fraction of its scale grows so that its area still reaches the side then.
    void add(bl::Node* control, Pages pages = kEveryPage, float pulsesTo = 1);
    /// A control whose picture will stand at another box when it takes taps (an item that moves there).
    void addAt(bl::Node* control, const bl::Rect& picture, Pages pages = kEveryPage);
    /// A control that takes all of area, as far as its neighbours leave it.
    void addFilling(bl::Node* control, const bl::Rect& area, Pages pages);

    /// Gives every control its touch area (laid out with no touch margins yet).
    void apply() const;

  private:
    struct Control {
        bl::Node* node;
        bl::Rect picture;             // where its picture stands when it takes taps
        std::optional<bl::Rect> fill; // the area it takes as far as the room allows, if any
        bl::Vec2 offset;              // from where the picture was laid out to where it stands now
        Pages pages;
        float pulsesTo = 1; // the smallest fraction of its scale it shrinks to while it pulses
    };

    bl::Rect room_;
    float side_;
    std::vector<Control> controls_;
};

#pragma once
// Every screen is laid out in a 768 x 1024 portrait design space (origin bottom
// left) and stretched to the window: a design point (x, y) lands on the window
// point (x * fx, y * fy). A screen reads the metrics once when it is built.

#include "base/Math.h"

struct WindowMetrics {
    float W = 768;  ///< window width in pixels
    float H = 1024; ///< window height in pixels
    float fx = 1;   ///< horizontal factor, W / 768
    float fy = 1;   ///< vertical factor, H / 1024
    float fm = 1;   ///< mean factor, (fx + fy) / 2
    float fs = 1;   ///< smaller factor, min(fx, fy): keeps an element's shape and its room on a tall window

    /// The metrics of a window of that size.
    static WindowMetrics forSize(bl::Size window);

    /// The window point of a design point; products in double precision rounded to float.
    bl::Vec2 point(double x, double y) const;
    /// A design x as a window x.
    float x(double designX) const;
    /// A design y as a window y.
    float y(double designY) const;
    /// The middle of the window.
    bl::Vec2 centre() const { return {W / 2, H / 2}; }
};

/*
 * Finds which pixels of the 768 x 1024 frame a drawing covers, then scales and centres that
 * rectangle in a box; the overload without a source runs the drawing twice, once to measure it and
 * once for real.
 */
#include "Fit.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Bounds measure(const DesignDraw& draw) {
    // Half resolution is plenty to find the extent.
    Surface s(384, 512);
    cairo_scale(s.cr(), 0.5, 0.5);
    useDesignSpace(s.cr());
    draw(s.cr());
    const Bounds half = opaqueBounds(s.toImage(), 8);
    if (half.empty()) {
        return {0, 0, 768, 1024};
    }
    // Undoes the half scale and adds a pixel on each side for rounding: x 10 and w 20 become 19
    // and 42, a margin around 20..60.
    return {half.x * 2 - 1, half.y * 2 - 1, half.w * 2 + 2, half.h * 2 + 2};
}

void drawFitted(cairo_t* cr, const DesignDraw& draw, Bounds source, Box target, double maxScale) {
    const double scale = std::min({target.w / source.w, target.h / source.h, maxScale});
    cairo_save(cr);
    cairo_translate(cr, target.x + target.w / 2, target.y + target.h / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(source.x + source.w / 2.0), -(source.y + source.h / 2.0));
    useDesignSpace(cr);
    draw(cr);
    cairo_restore(cr);
}

void drawFitted(cairo_t* cr, const DesignDraw& draw, Box target, double maxScale) {
    drawFitted(cr, draw, measure(draw), target, maxScale);
}

Bounds designRect(double x, double y, double w, double h) {
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(1024 - y - h)),
            static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

} // namespace artgen

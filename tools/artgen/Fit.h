#pragma once
// Drawing a full-window layer small: measuring what it covers and fitting it into a box.

#include "Canvas.h"

#include <functional>

namespace artgen {

// A drawing in the design space of a full-window picture (cr already set up with useDesignSpace).
using DesignDraw = std::function<void(cairo_t*)>;

struct Box {
    double x, y, w, h; // pixels, y down
};

// Pixel bounds (y down, in the 768 x 1024 frame) of what `draw` covers.
Bounds measure(const DesignDraw& draw);
// Draws `draw` so that `source` (pixel bounds in the frame) is centred in `target`, as large as fits
// (but at most maxScale).
void drawFitted(cairo_t* cr, const DesignDraw& draw, Bounds source, Box target, double maxScale = 8);
// Both steps at once.
void drawFitted(cairo_t* cr, const DesignDraw& draw, Box target, double maxScale = 8);
// A pixel rectangle of the frame from design coordinates (left, bottom, width, height; y up).
Bounds designRect(double x, double y, double w, double h);

} // namespace artgen

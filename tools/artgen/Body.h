#pragma once
// The doll's bodies: the full figure of the dress-up frame (its design space) and the bust of the make-up
// close-up (head space), with the outlines other layers are cut against.

#include <cairo.h>
#include <functional>
#include <vector>

namespace artgen::body {

using PathFn = std::function<void(cairo_t*)>;

// A closed outline around a polyline of (x, y, half width) triples, with round ends.
void limbPath(cairo_t* cr, const std::vector<double>& xyw);

// Dress-up frame, design space.
void drawDressupBody(cairo_t* cr);
void torsoPath(cairo_t* cr);
void legPath(cairo_t* cr, bool right);
void footPath(cairo_t* cr, bool right);
void armPath(cairo_t* cr, bool right);  // arm without the hand
void handPath(cairo_t* cr, bool right); // the hand (several sub-paths)
// Every part of the figure, for cutting other layers out of it.
std::vector<PathFn> silhouette();
std::vector<PathFn> arms(); // arms and hands

// Make-up close-up, head space; the chest runs down to `bottom` (the close-up's lower edge by default).
void drawMakeupBust(cairo_t* cr, double bottom = -30);
void bustPath(cairo_t* cr, double bottom = -30); // neck, shoulders and chest
void drawMakeupCloth(cairo_t* cr, double bottom = -30);
std::vector<PathFn> bustSilhouette(); // with the face and ears

// Removes everything inside the shapes (grown by `grow` units) from what is drawn so far in the
// current group.
void erase(cairo_t* cr, const std::vector<PathFn>& shapes, double grow);
// Fills shapes as one figure: outlines first, then the fills, so that only the outer outline shows.
void fillUnion(cairo_t* cr, const std::vector<PathFn>& shapes, const std::function<void()>& setFill,
               double outlineWidth);

} // namespace artgen::body

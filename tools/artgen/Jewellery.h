#pragma once
// Earrings and necklaces, in head space (see Doll.h), so both studios show the same piece.

#include <cairo.h>

namespace artgen::jewellery {

inline constexpr int kEarrings = 15;
inline constexpr int kNecklaces = 15;

// Both earrings of pair n, hanging from the two ear lobes.
void drawEarrings(cairo_t* cr, int n);
// One earring of pair n hanging from (x, y).
void drawEarring(cairo_t* cr, int n, double x, double y);
void drawNecklace(cairo_t* cr, int n);

} // namespace artgen::jewellery

#pragma once
// Thumbnails: each shows exactly the item its press applies, drawn by the same code as the doll's layer.

#include <cairo.h>

namespace artgen::thumbs {

inline constexpr int kTallW = 112, kTallH = 140; // hair styles and garments
inline constexpr int kW = 104, kH = 100;         // everything else

void hair(cairo_t* cr, int style);
void eyeColour(cairo_t* cr, int colour);
void lashes(cairo_t* cr, int mascara, int shape);
void eyeShadow(cairo_t* cr, int shadow);
void cheek(cairo_t* cr, int blush);
void lips(cairo_t* cr, int lips); // 1..20
void earring(cairo_t* cr, int n); // 0 = none
void necklace(cairo_t* cr, int n);
void dress(cairo_t* cr, int n);
void top(cairo_t* cr, int n);
void bottom(cairo_t* cr, int n);
void sandal(cairo_t* cr, int n);
void bracelet(cairo_t* cr, int n);
void socks(cairo_t* cr, int n);
void gloves(cairo_t* cr, int n);
void background(cairo_t* cr, int n);

} // namespace artgen::thumbs

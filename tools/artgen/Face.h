#pragma once
// The doll's face and its make-up, drawn in head space (see Doll.h). Every function draws both sides.

#include <cairo.h>

namespace artgen::face {

// Skin of the face with ears and nose; no eyes, brows or lips (those are rig layers).
void drawBase(cairo_t* cr);
// Adds the face outline (chin to forehead) to the path.
void outlinePath(cairo_t* cr);
// Adds the two ears to the path.
void earsPath(cairo_t* cr);

void drawEyeWhites(cairo_t* cr);
void drawIris(cairo_t* cr, int colour);
void drawLashesOpen(cairo_t* cr, int mascara, int shape);
void drawLashesClosed(cairo_t* cr, int mascara, int shape);
void drawBrows(cairo_t* cr, int brow);
void drawLips(cairo_t* cr, int lips); // 1..10 lipstick, 11..20 gloss
void drawBlush(cairo_t* cr, int blush);
void drawCheekShine(cairo_t* cr);
void drawEyeShadow(cairo_t* cr, int shadow);
void drawEyeGlow(cairo_t* cr);

// Extents of the features, in head space (x, y of the lower left corner, width, height).
struct Box {
    double x, y, w, h;
};
Box eyesBox();   // both eyes with lashes and shadow
Box cheeksBox(); // both cheeks
Box lipsBox();   // the mouth

} // namespace artgen::face

#pragma once
// Full screens and their large pictures: backgrounds, the splash, the title, the main menu's doll and the
// mode selection's face. Pixels, y down.

#include <cairo.h>

namespace artgen::scenes {

inline constexpr int kBackgrounds = 10;

void drawBackground(cairo_t* cr, int n); // 768 x 1024, the studios' backgrounds
void drawMenuBackground(cairo_t* cr);    // 768 x 1024
void drawModeBackground(cairo_t* cr);    // 768 x 1024
void drawSplash(cairo_t* cr);            // 768 x 1024
void drawTitle(cairo_t* cr, int w, int h);

// The main menu's doll: the figure without eyes, or only the eyes (open or closed).
enum class DollPart { Body, EyesOpen, EyesClosed };
void drawMenuDoll(cairo_t* cr, int w, int h, DollPart part);
void drawOptionFace(cairo_t* cr, int w, int h);
// The doll's head in its default look, in head space, for pictures that need a face.
void drawDefaultHead(cairo_t* cr);

} // namespace artgen::scenes

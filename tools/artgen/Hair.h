#pragma once
// The fifteen hair styles in head space. Each has a front (cap, bangs, locks and accessories in front of
// the face) and most a back (the mass behind the head and body).

#include "Doll.h"

#include <cairo.h>

namespace artgen::hair {

inline constexpr int kStyles = 15;

bool hasBack(int style);
// Whether the dress-up back picture lies behind the body (all other backs are drawn over the clothes,
// so they are cut out around the figure).
bool backBehindBody(int style);

// The back mass; for style 2 without its two tails, which the dress-up studio shows in a layer of their own.
void drawBack(cairo_t* cr, int style, bool withTails = true);
void drawTails(cairo_t* cr); // style 2 only
void drawFront(cairo_t* cr, int style);

// A whole layer in the studio's frame (cr in design space): front, back or style 2's tails.
enum class Part { Front, Back, Tails };
void drawLayer(cairo_t* cr, Studio studio, int style, Part part);

} // namespace artgen::hair

#pragma once
// Clothes and accessories of the dress-up doll, in the design space of the dress-up frame.

#include <cairo.h>

namespace artgen::outfit {

inline constexpr int kDresses = 10, kTops = 20, kBottoms = 15, kSandals = 10, kSocks = 10, kGloves = 10,
                     kBracelets = 15;

void drawDress(cairo_t* cr, int n);
void drawDressFront(cairo_t* cr); // the overlay of dress 10
void drawTop(cairo_t* cr, int n);
void drawTopFront(cairo_t* cr, int n); // sleeves and trimmings over the top
void drawBottom(cairo_t* cr, int n);
// A bottom as it shows under a top whose hem is at design y `topHem`, with a waistband there: its
// thumbnail, which then has the proportions the player sees on the doll.
void drawBottomUnderTop(cairo_t* cr, int n, double topHem);
void drawSandals(cairo_t* cr, int n);
void drawSocks(cairo_t* cr, int n);
void drawGloves(cairo_t* cr, int n);
void drawGlove(cairo_t* cr, int n, bool raisedHand); // one glove of the pair
void drawBracelet(cairo_t* cr, int n);

// Bracelets worn on the waving hand (the others sit on the other wrist).
bool braceletOnRaisedWrist(int n);

} // namespace artgen::outfit

#pragma once
// Buttons, panels and tools. Each function draws a whole picture of size w x h (pixels, y down).

#include "Canvas.h"
#include "Fit.h"

namespace artgen::ui {

enum class Icon {
    Play,
    Star,
    MusicOn,
    MusicOff,
    More,
    Home,
    Settings,
    Save,
    Share,
    Preview,
    Next,
    Undo,
    Redo,
    Surprise
};

// A round glossy button with a white symbol.
void roundButton(cairo_t* cr, int w, int h, Rgb colour, Icon icon);
// A rounded square badge showing a drawing of the frame (see Fit.h) inside.
void badge(cairo_t* cr, int w, int h, Rgb colour, const DesignDraw& content, Bounds source);
// A card for a thumbnail: background, then the content fitted inside.
void card(cairo_t* cr, int w, int h, Rgb tint);
// The "no item" mark on a card.
void noneMark(cairo_t* cr, int w, int h);

void bottomPanel(cairo_t* cr, int w, int h);
void sidePanel(cairo_t* cr, int w, int h);
void hueSlider(cairo_t* cr, int w, int h);
void sliderKnob(cairo_t* cr, int w, int h);
void pointingHand(cairo_t* cr, int w, int h);
void modeCard(cairo_t* cr, int w, int h, bool dressup);

// Make-up tools.
void toolPlate(cairo_t* cr, int w, int h, Rgb colour);
void hairTool(cairo_t* cr, int w, int h);
void eyeColourTool(cairo_t* cr, int w, int h);
void cleanerTool(cairo_t* cr, int w, int h, bool empty);
void pencil(cairo_t* cr, int w, int h, Rgb colour);
void mascara(cairo_t* cr, int w, int h, int style);
void shadowPalette(cairo_t* cr, int w, int h);
void blushCompact(cairo_t* cr, int w, int h);
void glowPuff(cairo_t* cr, int w, int h, bool empty);
void lipstick(cairo_t* cr, int w, int h, bool gloss);
void earringsTool(cairo_t* cr, int w, int h);
void necklaceTool(cairo_t* cr, int w, int h);
void removerSponge(cairo_t* cr, int w, int h);
void glowSpongeInHand(cairo_t* cr, int w, int h);
void guide(cairo_t* cr, int w, int h, Rgb colour);
void yellowBox(cairo_t* cr, int w, int h);

// Particle pictures.
void particleStar(cairo_t* cr, int w, int h);
void particleDot(cairo_t* cr, int w, int h);
void particleHeart(cairo_t* cr, int w, int h);

} // namespace artgen::ui

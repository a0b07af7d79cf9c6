/*
 * Paints the small picker cards: a tinted card first, then one item drawn by the face, hair,
 * jewellery, outfit or scene code and scaled into it. Make-up goes through faceCard, which clips a
 * close-up of the face; worn items are drawn alone and fitted into the box from inner. Other
 * features in a close-up keep fixed variants, so two cards of one set differ just in the item on
 * offer. The card has to come first because its fill would cover the item. Where index 0 gets a
 * crossed-out mark, the function returns before the item's own drawing code is called.
 */
#include "Thumbs.h"

#include "Body.h"
#include "Doll.h"
#include "Face.h"
#include "Fit.h"
#include "Hair.h"
#include "Jewellery.h"
#include "Outfit.h"
#include "Palette.h"
#include "Scenes.h"
#include "Ui.h"

namespace artgen::thumbs {
namespace {

const Rgb kCard = hex(0xff9ccb);
// On the doll a top covers every bottom from about here up, so its thumbnail shows what is below.
constexpr double kTopHem = 548;

// The box sits a little high because the card keeps its shadow at the bottom. For a 112 by 140
// card and margin 12 it is 88 by 114 at (12, 10), leaving 10 above and 16 below.
Box inner(int w, int h, double margin = 9) {
    return {margin, margin - 2, w - 2 * margin, h - 2 * margin - 2};
}

// A face close-up behind a make-up item, clipped to the card.
void faceCard(cairo_t* cr, int w, int h, Bounds crop, const DesignDraw& makeup) {
    ui::card(cr, w, h, kCard);
    isolated(cr, [&] {
        // The clip is 4 units smaller on each side than the box the face is fitted to, so the cut
        // edges of the crop stay hidden behind the rounded corners.
        roundRect(cr, 10, 8, w - 20, h - 20, 12);
        cairo_clip(cr);
        drawFitted(
            cr,
            [&](cairo_t* c) {
                face::drawBase(c);
                makeup(c);
            },
            crop, {6, 4, w - 12.0, h - 12.0}, 20);
    });
}

Bounds leftEye() {
    return designRect(306, 578, 104, 110);
}

} // namespace

void hair(cairo_t* cr, int style) {
    ui::card(cr, kTallW, kTallH, kCard);
    isolated(cr, [&] {
        roundRect(cr, 10, 8, kTallW - 20, kTallH - 20, 12);
        cairo_clip(cr);
        drawFitted(cr,
                   [style](cairo_t* c) {
                       // The back hair has to go under the face and the front hair over it, so the
                       // style is drawn in two passes around the same face.
                       hair::drawBack(c, style);
                       face::drawBase(c);
                       face::drawBrows(c, 1);
                       face::drawEyeWhites(c);
                       face::drawIris(c, 1);
                       face::drawLashesOpen(c, 1, 1);
                       face::drawLips(c, 1);
                       hair::drawFront(c, style);
                   },
                   designRect(170, 330, 484, 580), {4, 4, kTallW - 8.0, kTallH - 12.0});
    });
}

void eyeColour(cairo_t* cr, int colour) {
    faceCard(cr, kW, kH, leftEye(), [colour](cairo_t* c) {
        face::drawBrows(c, 1);
        face::drawEyeWhites(c);
        face::drawIris(c, colour);
        face::drawLashesOpen(c, 1, 1);
    });
}

void lashes(cairo_t* cr, int mascara, int shape) {
    faceCard(cr, kW, kH, leftEye(), [mascara, shape](cairo_t* c) {
        face::drawEyeWhites(c);
        face::drawIris(c, 1);
        face::drawLashesOpen(c, mascara, shape);
    });
}

void eyeShadow(cairo_t* cr, int shadow) {
    faceCard(cr, kW, kH, leftEye(), [shadow](cairo_t* c) {
        // Shadow goes on before the brows, eye whites and lashes, which then cover whatever part
        // of it they overlap.
        face::drawEyeShadow(c, shadow);
        face::drawBrows(c, 1);
        face::drawEyeWhites(c);
        face::drawIris(c, 1);
        face::drawLashesOpen(c, 1, 1);
    });
}

void cheek(cairo_t* cr, int blush) {
    faceCard(cr, kW, kH, designRect(284, 490, 130, 125), [blush](cairo_t* c) {
        face::drawEyeWhites(c);
        face::drawIris(c, 1);
        face::drawLashesOpen(c, 1, 1);
        // Blush comes last here, so it tints over the lashes where the two meet.
        face::drawBlush(c, blush);
    });
}

void lips(cairo_t* cr, int n) {
    faceCard(cr, kW, kH, designRect(362, 470, 100, 96), [n](cairo_t* c) { face::drawLips(c, n); });
}

void earring(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0xffc84a));
    if (n == 0) {
        ui::noneMark(cr, kW, kH);
        return;
    }
    drawFitted(
        cr, [n](cairo_t* c) { jewellery::drawEarring(c, n, 300, 600); }, inner(kW, kH, 18), 3);
}

void necklace(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0x8ad4ff));
    if (n == 0) {
        ui::noneMark(cr, kW, kH);
        return;
    }
    drawFitted(
        cr, [n](cairo_t* c) { jewellery::drawNecklace(c, n); }, inner(kW, kH, 12), 2);
}

void dress(cairo_t* cr, int n) {
    ui::card(cr, kTallW, kTallH, kCard);
    drawFitted(
        cr,
        [n](cairo_t* c) {
            outfit::drawDress(c, n);
            // Dress 10 alone has a second layer that is drawn over its main part.
            if (n == 10) {
                outfit::drawDressFront(c);
            }
        },
        inner(kTallW, kTallH, 12));
}

void top(cairo_t* cr, int n) {
    ui::card(cr, kTallW, kTallH, hex(0xb0a0ff));
    drawFitted(
        cr,
        [n](cairo_t* c) {
            outfit::drawTop(c, n);
            outfit::drawTopFront(c, n);
        },
        inner(kTallW, kTallH, 12));
}

void bottom(cairo_t* cr, int n) {
    ui::card(cr, kTallW, kTallH, hex(0x9ad8ff));
    drawFitted(
        cr, [n](cairo_t* c) { outfit::drawBottomUnderTop(c, n, kTopHem); }, inner(kTallW, kTallH, 12));
}

void sandal(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0xffb08a));
    drawFitted(
        cr, [n](cairo_t* c) { outfit::drawSandals(c, n); }, inner(kW, kH, 14));
}

void bracelet(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0xffd070));
    if (n == 0) {
        ui::noneMark(cr, kW, kH);
        return;
    }
    drawFitted(
        cr, [n](cairo_t* c) { outfit::drawBracelet(c, n); }, inner(kW, kH, 16), 4);
}

void socks(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0xc0a0ff));
    if (n == 0) {
        ui::noneMark(cr, kW, kH);
        return;
    }
    drawFitted(
        cr, [n](cairo_t* c) { outfit::drawSocks(c, n); }, inner(kW, kH, 12));
}

void gloves(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0xffa0c0));
    if (n == 0) {
        ui::noneMark(cr, kW, kH);
        return;
    }
    drawFitted(
        cr, [n](cairo_t* c) { outfit::drawGlove(c, n, true); }, inner(kW, kH, 14));
}

void background(cairo_t* cr, int n) {
    ui::card(cr, kW, kH, hex(0x9ad0ff));
    isolated(cr, [&] {
        roundRect(cr, 10, 8, kW - 20, kH - 20, 10);
        cairo_clip(cr);
        // With kH at 100 the scale is 84 / 1024 * 1.35, about 0.111. Scene x 384 lands on the
        // card's centre line and scene y 140 on the top of the clip, so the window shows roughly y
        // 140 to 862.
        const double s = (kH - 16.0) / 1024.0 * 1.35;
        cairo_translate(cr, kW / 2.0 - 384 * s, 8 - 140 * s);
        cairo_scale(cr, s, s);
        scenes::drawBackground(cr, n);
    });
    // The frame is stroked after the clipped block has ended: its line is centred on the clip
    // edge, so inside the clip the outer half would be cut off.
    roundRect(cr, 10, 8, kW - 20, kH - 20, 10);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace artgen::thumbs

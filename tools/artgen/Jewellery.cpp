/*
 * Draws numbered earrings and necklaces with cairo, layering each design from back to front out of
 * small shared shapes. Here y grows upwards, so parts that hang lower have smaller y. Earrings are
 * placed relative to an attachment point passed in for each ear, while necklaces use fixed
 * coordinates centred on x = 412. Chains, beads and several hanging ornaments follow one curve,
 * which is stroked as a path in one place and evaluated point by point in another, so both forms
 * must agree.
 */
#include "Jewellery.h"

#include "Canvas.h"
#include "Doll.h"

#include <cmath>

namespace artgen::jewellery {
namespace {

const Rgb kGold = hex(0xf2b42c), kRose = hex(0xf08a8a);

void gem(cairo_t* cr, double x, double y, double r, Rgb c) {
    ellipse(cr, x, y, r, r);
    // The gradient starts at a point up and to the left of the centre and ends on the full circle,
    // which puts the white highlight off centre and makes the disc look round.
    setRadial2(cr, x - r * 0.35, y + r * 0.35, 0, x, y, r,
               {{0, hex(0xffffff)}, {0.35, lighter(c, 0.35)}, {1, darker(c, 0.15)}});
    fillOutline(cr, darker(c, 0.45), 1.6);
}

// The tip sits exactly at (x, top) and the body hangs below it, so callers pass the point it hangs
// from. Control points reach 1.05 h down but the curve itself stops at about 0.99 h: with h = 34
// the lowest point is some 33.6 below the tip.
void drop(cairo_t* cr, double x, double top, double h, Rgb c) {
    const double w = h * 0.42;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, top);
    cairo_curve_to(cr, x + w * 0.3, top - h * 0.35, x + w, top - h * 0.55, x + w * 0.9, top - h * 0.8);
    cairo_curve_to(cr, x + w * 0.7, top - h * 1.05, x - w * 0.7, top - h * 1.05, x - w * 0.9, top - h * 0.8);
    cairo_curve_to(cr, x - w, top - h * 0.55, x - w * 0.3, top - h * 0.35, x, top);
    cairo_close_path(cr);
    setRadial2(cr, x - w * 0.3, top - h * 0.6, 0, x, top - h * 0.7, h * 0.6,
               {{0, hex(0xffffff)}, {0.3, lighter(c, 0.3)}, {1, darker(c, 0.2)}});
    fillOutline(cr, darker(c, 0.45), 1.6);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double w = 2) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c);
    cairo_set_line_width(cr, lineWidth(cr, w));
    cairo_stroke(cr);
}

void ring(cairo_t* cr, double x, double y, double r, Rgb c, double w) {
    // cairo_arc would otherwise draw a line from any current point to the start of the circle.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, darker(c, 0.45));
    cairo_set_line_width(cr, lineWidth(cr, w + 2.2));
    // Keeping the path lets the narrower coloured stroke run over the same circle, so the dark one
    // shows only as a rim, nominally 1.1 on each side.
    cairo_stroke_preserve(cr);
    setLinear(cr, x - r, y + r, x + r, y - r, {{0, lighter(c, 0.5)}, {0.5, c}, {1, darker(c, 0.1)}});
    cairo_set_line_width(cr, lineWidth(cr, w));
    cairo_stroke(cr);
}

// Paints the path that the caller has already built, so it must come directly after the shape.
void filled(cairo_t* cr, Rgb c) {
    setColor(cr, c);
    fillOutline(cr, darker(c, 0.45), 1.6);
}

} // namespace

// (x, y) is where the piece meets the ear. Numbers 1 to 14 have their own design, and every other
// value, zero included, falls to the default fan.
void drawEarring(cairo_t* cr, int n, double x, double y) {
    switch (n) {
    case 1:
        // The centre lies one radius below the ear, so the top of the hoop passes through (x, y).
        ring(cr, x, y - 20, 20, kGold, 4.2);
        break;
    case 2:
        gem(cr, x, y, 7, hex(0xf6eef2));
        line(cr, x, y - 6, x, y - 20, kGold);
        gem(cr, x, y - 28, 9, hex(0xf6eef2));
        break;
    case 3:
        line(cr, x, y, x, y - 14, kGold);
        heart(cr, x, y - 28, 30);
        filled(cr, hex(0xff4f8a));
        break;
    case 4:
        line(cr, x, y, x, y - 12, kGold);
        star(cr, x, y - 28, 17, 7.5, 5);
        setLinear(cr, x, y - 12, x, y - 44, {{0, hex(0xfff08a)}, {1, kGold}});
        fillOutline(cr, darker(kGold, 0.45), 1.6);
        break;
    case 5:
        gem(cr, x, y, 5, kGold);
        drop(cr, x, y - 4, 34, hex(0x3a9cf2));
        break;
    case 6:
        // Both stems go into one path, each with its own move, and are stroked once. The gems come
        // afterwards and cover the stem ends: they reach up to y - 27 while the stems stop at y -
        // 30.
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x - 4, y - 10, x - 10, y - 20, x - 11, y - 30);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 10, x + 10, y - 20, x + 11, y - 30);
        setColor(cr, hex(0x3a8a3c));
        cairo_set_line_width(cr, lineWidth(cr, 2.4));
        cairo_stroke(cr);
        gem(cr, x - 11, y - 36, 9, hex(0xe8243c));
        gem(cr, x + 11, y - 36, 9, hex(0xe8243c));
        break;
    case 7:
        gem(cr, x, y, 6, kGold);
        roundRect(cr, x - 6, y - 12, 12, 6, 2);
        filled(cr, kGold);
        for (int i = 0; i < 7; ++i) {
            // The threads leave the cap 2 apart and end 3 apart, so the tassel widens from x -
            // 6..x + 6 at the top to x - 9..x + 9 at the bottom.
            line(cr, x - 6 + i * 2, y - 12, x - 9 + i * 3, y - 46, hex(0x9c3ce6), 2.2);
        }
        break;
    case 8:
        flower(cr, x, y - 6, 13, 5);
        setRadial(cr, x, y - 6, 1, 13, {{0, hex(0xffd0e4)}, {1, hex(0xff5fa0)}});
        fillOutline(cr, hex(0xb02a60), 1.6);
        gem(cr, x, y - 6, 4, hex(0xffd54a));
        break;
    case 9:
        line(cr, x, y, x, y - 10, kGold);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y - 30, 18, 0, 2 * M_PI);
        // Starting a new subpath keeps cairo from joining the two circles with a line.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x + 8, y - 26, 15, 2 * M_PI, 0);
        // With even-odd, the area covered by both circles counts as outside and stays empty. The
        // rule is part of cairo's state, so it goes back to winding afterwards or later fills
        // would inherit it.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setLinear(cr, x - 18, y - 12, x + 18, y - 48, {{0, hex(0xfff4b0)}, {1, kGold}});
        fillOutline(cr, darker(kGold, 0.45), 1.6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case 10:
        for (int i = 0; i < 3; ++i) {
            // Centre and radius change by the same 6, so the hoops of radius 10, 16 and 22 all
            // touch at the top, at y.
            ring(cr, x, y - 10 - i * 6, 10 + i * 6, kRose, 2.6);
        }
        break;
    case 11:
        for (const double s : {-1.0, 1.0}) {
            ellipse(cr, x + s * 9, y - 14, 9, 12);
            setLinear(cr, x, y, x, y - 26, {{0, hex(0x8fd8ff)}, {1, hex(0x2a7ce6)}});
            fillOutline(cr, hex(0x1a4c9a), 1.6);
            ellipse(cr, x + s * 7, y - 29, 6, 7);
            setColor(cr, hex(0x5ab4ff));
            fillOutline(cr, hex(0x1a4c9a), 1.6);
        }
        // The body is drawn last so that it covers the seam where the mirrored wings meet.
        line(cr, x, y - 6, x, y - 34, hex(0x2a2a44), 3);
        break;
    case 12: {
        const Rgb colours[] = {hex(0xff4a4a), hex(0xffa53a), hex(0xffe04a),
                               hex(0x5ad06a), hex(0x4a9cff), hex(0xa86aff)};
        for (int i = 0; i < 6; ++i) {
            // The spacing of 9.5 is just over the diameter of 9.2, so the gems sit almost edge to
            // edge, the last one centred at y - 49.5.
            gem(cr, x, y - 2 - i * 9.5, 4.6, colours[i]);
        }
        break;
    }
    case 13:
        isolated(cr, [&] {
            // The bow is built around the origin with s mirroring the loops. The shift must not
            // outlast this block, since the other ear and all later shapes use absolute positions.
            cairo_translate(cr, x, y - 6);
            for (const double s : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, s * 8, 10, s * 18, 9, s * 17, 0);
                cairo_curve_to(cr, s * 16, -8, s * 8, -9, 0, 0);
                cairo_close_path(cr);
                setColor(cr, hex(0xe8203c));
                fillOutline(cr, hex(0x8c1024), 1.6);
            }
            ellipse(cr, 0, 0, 4, 4.5);
            setColor(cr, hex(0xff5a6a));
            fillOutline(cr, hex(0x8c1024), 1.6);
        });
        break;
    case 14:
        gem(cr, x, y, 4.5, kGold);
        line(cr, x, y - 4, x, y - 12, kGold);
        isolated(cr, [&] {
            cairo_translate(cr, x, y - 24);
            cairo_rotate(cr, M_PI / 4);
            // Turned by 45 degrees, the square has a half diagonal of about 12.7, so its top
            // corner reaches y - 11.3 and meets the link ending at y - 12. The gradient turns with
            // it and runs from the bottom corner to the top one.
            cairo_rectangle(cr, -9, -9, 18, 18);
            setLinear(cr, -9, -9, 9, 9, {{0, hex(0x9af0c0)}, {1, hex(0x10a060)}});
            fillOutline(cr, hex(0x0a5c38), 1.8);
        });
        break;
    default:
        gem(cr, x, y, 5, kGold);
        cairo_move_to(cr, x - 16, y - 14);
        cairo_curve_to(cr, x - 10, y - 4, x + 10, y - 4, x + 16, y - 14);
        setColor(cr, kGold);
        cairo_set_line_width(cr, lineWidth(cr, 3));
        cairo_stroke(cr);
        for (int i = -2; i <= 2; ++i) {
            // Strands are longest in the middle: they end at y - 24, y - 30 and y - 36 for |i| =
            // 2, 1 and 0. Each drop's tip starts 2 above the strand's end, so the two overlap
            // without a gap.
            line(cr, x + i * 8, y - 12 + std::abs(i), x + i * 8, y - 24 - (2 - std::abs(i)) * 6, kGold, 1.6);
            drop(cr, x + i * 8, y - 22 - (2 - std::abs(i)) * 6, 12, hex(0x26c0b8));
        }
        break;
    }
}

void drawEarrings(cairo_t* cr, int n) {
    // The design is not mirrored between the ears, so a lopsided one such as number 9 faces the
    // same way on both sides.
    drawEarring(cr, n, head::kEarLeftX, head::kEarY);
    drawEarring(cr, n, head::kEarRightX, head::kEarY);
}

namespace {

// The chain from the back of the neck down to `dropY` and up again.
void drape(cairo_t* cr, double dropY, double spread) {
    // Only builds the path; the caller strokes it. Two cubics, symmetrical about x = 412, meet at
    // (412, dropY), and their control points at 342 and 482 share that height, which keeps the
    // bottom smooth. A larger spread bows the sides further out.
    cairo_move_to(cr, 374, 404);
    cairo_curve_to(cr, 374 - spread, 404 - 58, 412 - 70, dropY, 412, dropY);
    cairo_curve_to(cr, 412 + 70, dropY, 450 + spread, 404 - 58, 450, 404);
}

struct Pt {
    double x, y;
};

// Points along the drape curve.
Pt drapeAt(double dropY, double spread, double t) {
    // The constants repeat those in drape with the sums worked out (404 - 58 = 346, 412 - 70 =
    // 342), so a change to one must be made in both. t is a curve parameter and not a distance, so
    // equal steps are not equally spaced. For dropY 300 and spread 40, t = 0.25 gives u = 0.5 and
    // the point (351.75, 330.25).
    const auto bez = [](double a, double b, double c, double d, double u) {
        const double v = 1 - u;
        return v * v * v * a + 3 * v * v * u * b + 3 * v * u * u * c + u * u * u * d;
    };
    if (t <= 0.5) {
        const double u = t * 2;
        return {bez(374, 374 - spread, 342, 412, u), bez(404, 346, dropY, dropY, u)};
    }
    const double u = (t - 0.5) * 2;
    return {bez(412, 482, 450 + spread, 450, u), bez(dropY, dropY, 346, 404, u)};
}

void chain(cairo_t* cr, double dropY, double spread, Rgb c, double w = 3) {
    drape(cr, dropY, spread);
    setColor(cr, darker(c, 0.45));
    cairo_set_line_width(cr, lineWidth(cr, w + 2));
    // The preserved path is stroked again in the plain colour, leaving the wider dark stroke
    // visible as an edge.
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, lineWidth(cr, w));
    cairo_stroke(cr);
}

void beads(cairo_t* cr, double dropY, double spread, int count, double r, const Rgb* colours, int ncol) {
    for (int i = 0; i < count; ++i) {
        // The half step keeps beads off both ends of the curve: with 22 beads t runs from about
        // 0.023 to 0.977. Colours repeat after ncol entries, so ncol must be above zero and no
        // larger than the array.
        const Pt p = drapeAt(dropY, spread, (i + 0.5) / count);
        gem(cr, p.x, p.y, r, colours[i % ncol]);
    }
}

// The upper edge is fixed and h extends the band downwards. At x = 412 the upper edge dips to
// 421.5, so a band of height 12 covers 409.5 to 421.5 there; ornaments on the band are placed by
// these numbers.
void choker(cairo_t* cr, Rgb c, double h) {
    cairo_move_to(cr, 372, 432);
    cairo_curve_to(cr, 390, 418, 434, 418, 452, 432);
    cairo_line_to(cr, 452, 432 - h);
    cairo_curve_to(cr, 434, 418 - h, 390, 418 - h, 372, 432 - h);
    cairo_close_path(cr);
    setLinear(cr, 0, 432, 0, 432 - h - 14, {{0, lighter(c, 0.25)}, {1, darker(c, 0.2)}});
    fillOutline(cr, darker(c, 0.5), 1.8);
}

} // namespace

// Numbers 1 to 14 are separate designs and every other value takes the default. The chain comes
// first in each design that has one, so pendants and chokers lie over it; a pendant's height has
// to follow the chain's dropY by hand.
void drawNecklace(cairo_t* cr, int n) {
    switch (n) {
    case 1:
        chain(cr, 270, 40, kGold);
        heart(cr, 412, 254, 34);
        filled(cr, hex(0xff4f8a));
        break;
    case 2: {
        const Rgb pearl[] = {hex(0xf8f0f4)};
        beads(cr, 280, 44, 22, 6.4, pearl, 1);
        break;
    }
    case 3:
        chain(cr, 262, 44, kGold, 1.6);
        gem(cr, 412, 258, 5, hex(0xff5fb0));
        choker(cr, hex(0x8c3ce6), 12);
        gem(cr, 412, 412, 8, hex(0xff5fb0));
        break;
    case 4:
        chain(cr, 286, 36, kGold, 2.4);
        star(cr, 412, 266, 24, 10, 5);
        setLinear(cr, 412, 290, 412, 242, {{0, hex(0xfff08a)}, {1, kGold}});
        fillOutline(cr, darker(kGold, 0.45), 1.8);
        break;
    case 5:
        chain(cr, 290, 34, hex(0xd8dce8), 2.4);
        // The tip is placed at the chain's dropY, so the stone hangs from its lowest point.
        drop(cr, 412, 290, 40, hex(0x2f7cf0));
        break;
    case 6: {
        const Rgb colours[] = {hex(0xff5a5a), hex(0xffb43a), hex(0xffe04a),
                               hex(0x5ad06a), hex(0x4a9cff), hex(0xb46aff)};
        beads(cr, 296, 40, 16, 8, colours, 6);
        break;
    }
    case 7:
        chain(cr, 262, 44, hex(0xe4e8f4), 1.6);
        heart(cr, 412, 252, 16);
        filled(cr, hex(0xff4f95));
        choker(cr, hex(0xff6fa8), 14);
        // Each loop starts and ends at (412, 410), and the gem drawn after them hides the join as
        // a knot.
        for (const double s : {-1.0, 1.0}) {
            cairo_move_to(cr, 412, 410);
            cairo_curve_to(cr, 412 + s * 10, 426, 412 + s * 24, 424, 412 + s * 22, 410);
            cairo_curve_to(cr, 412 + s * 20, 398, 412 + s * 10, 398, 412, 410);
            cairo_close_path(cr);
            setColor(cr, hex(0xff4f95));
            fillOutline(cr, hex(0xa01f55), 1.8);
        }
        gem(cr, 412, 410, 5, hex(0xff7fb0));
        break;
    case 8:
        chain(cr, 276, 38, kGold, 2.4);
        // The locket's top is at 254 + 24 = 278, which overlaps the chain's lowest point at 276.
        ellipse(cr, 412, 254, 20, 24);
        setLinear(cr, 392, 278, 432, 230, {{0, hex(0xfff0a0)}, {1, darker(kGold, 0.1)}});
        fillOutline(cr, darker(kGold, 0.5), 2);
        heart(cr, 412, 254, 16);
        setColor(cr, darker(kGold, 0.3));
        cairo_fill(cr);
        break;
    case 9:
        chain(cr, 300, 38, hex(0x5cbf5a), 2.2);
        for (int i = 0; i < 7; ++i) {
            // The 300 and 38 must match the chain call above, or the flowers leave the chain. The
            // fourth one has t = 0.5 and sits exactly at (412, 300).
            const Pt p = drapeAt(300, 38, (i + 0.5) / 7);
            flower(cr, p.x, p.y, 11, 5, i * 0.4);
            setColor(cr, hex(0xffffff));
            fillOutline(cr, hex(0xc0b0c8), 1.4);
            gem(cr, p.x, p.y, 3.5, hex(0xffd040));
        }
        break;
    case 10:
        // A larger dropY means a shorter necklace: this chain ends at 330, above the one at 262
        // that carries the pendant, whose outer circle tops out at 246 + 16 = 262.
        chain(cr, 330, 30, kGold, 2);
        chain(cr, 262, 46, kGold, 2.4);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 412, 246, 16, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 420, 250, 13, 2 * M_PI, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColor(cr, hex(0xfff0a0));
        fillOutline(cr, darker(kGold, 0.45), 1.6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case 11:
        chain(cr, 330, 26, hex(0xe4e8f4), 2.4);
        for (int i = 0; i < 9; ++i) {
            const Pt p = drapeAt(330, 26, 0.1 + 0.8 * i / 8);
            // t goes from 0.1 to 0.9 in steps of 0.1. Lengths grow towards the middle as 18, 20,
            // 22, 24, and the centre drop jumps to 30.
            drop(cr, p.x, p.y, i == 4 ? 30 : 18 + (4 - std::abs(i - 4)) * 2, hex(0xb0e8ff));
        }
        break;
    case 12:
        chain(cr, 300, 34, hex(0xff9f7a), 2.2);
        isolated(cr, [&] {
            cairo_translate(cr, 412, 276);
            // The seven ribs fan out from the hinge at the bottom and stay in the path, so they
            // are outlined together with the shell. As single segments they enclose no area and do
            // not affect the fill.
            for (int i = 0; i < 7; ++i) {
                cairo_move_to(cr, 0, -16);
                cairo_line_to(cr, -15 + i * 5, 6);
            }
            cairo_move_to(cr, 0, -18);
            cairo_curve_to(cr, -30, -8, -22, 16, 0, 14);
            cairo_curve_to(cr, 22, 16, 30, -8, 0, -18);
            setRadial(cr, 0, 4, 2, 26, {{0, hex(0xffe0d0)}, {1, hex(0xff7a5a)}});
            fillOutline(cr, hex(0xb0402a), 2);
        });
        break;
    case 13:
        chain(cr, 290, 36, hex(0xd0d8f0), 2.2);
        for (const double s : {-1.0, 1.0}) {
            ellipse(cr, 412 + s * 12, 282, 12, 14);
            setLinear(cr, 412, 300, 412, 266, {{0, hex(0x8fd8ff)}, {1, hex(0x2a7ce6)}});
            fillOutline(cr, hex(0x1a4c9a), 1.8);
            ellipse(cr, 412 + s * 9, 262, 8, 9);
            setColor(cr, hex(0x5ab4ff));
            fillOutline(cr, hex(0x1a4c9a), 1.8);
        }
        line(cr, 412, 296, 412, 256, hex(0x2a2a44), 3);
        break;
    case 14:
        chain(cr, 262, 44, kGold, 1.6);
        drop(cr, 412, 262, 22, hex(0x3ae08a));
        choker(cr, hex(0x108a56), 16);
        for (int i = -2; i <= 2; ++i) {
            // The gems stand at x = 382, 397, 412, 427 and 442, inside the band's span of 372 to
            // 452.
            gem(cr, 412 + i * 15, 407 - std::abs(i) * 0.6, i == 0 ? 7 : 4.5, hex(0x3ae08a));
        }
        break;
    default: {
        chain(cr, 300, 40, kGold, 2.2);
        const Rgb colours[] = {hex(0xff5a5a), hex(0xffb43a), hex(0xffe04a),
                               hex(0x5ad06a), hex(0x4a9cff), hex(0xb46aff)};
        for (int i = 0; i < 6; ++i) {
            // Six gems from t = 0.2 to 0.8 put the middle pair at 0.44 and 0.56, which leaves the
            // centre of the chain free above the sparkle.
            const Pt p = drapeAt(300, 40, 0.2 + 0.6 * i / 5);
            gem(cr, p.x, p.y, 6, colours[i]);
        }
        sparkle(cr, 412, 272, 18);
        setColor(cr, hex(0xfff2a0));
        fillOutline(cr, darker(kGold, 0.4), 1.6);
        break;
    }
    }
}

} // namespace artgen::jewellery

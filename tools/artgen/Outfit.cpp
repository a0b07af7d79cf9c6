/*
 * Draws the doll's clothes, shoes, socks, gloves and bracelets with cairo, as fixed outlines in
 * one body space where y grows upwards, x 401 is the middle, the waist is near 598 and the shoes
 * sit near 184 before they are lifted. The numbered draw functions use n directly as an index into
 * a table whose row 0 is an empty filler, so n starts at 1. Torso garments go through clothing,
 * which paints them in a group of their own so that the arms can be cut out. Within a garment the
 * usual order is outline, fabric, pattern clipped to the same outline built again, then trims,
 * because later paint covers earlier paint. A top is split in two: drawTop gives the base, and
 * drawTopFront adds decoration and sleeves over it.
 */
#include "Outfit.h"

#include "Body.h"
#include "Canvas.h"
#include "Doll.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace artgen::outfit {
namespace {

using Pts = std::vector<double>;
using Fn = std::function<void()>;

// Plain makes patternIn return at once. Stripes and Checks are built from long bars, and the
// remaining values are small motifs stamped on a staggered grid.
enum class Pattern { Plain, Dots, Stripes, Hearts, Stars, Flowers, Checks, Sparkles };

// Fills the current path as fabric of colour c, shaded across the body.
void fabric(cairo_t* cr, Rgb c, double outline = 1.6) {
    // The gradient is tied to body x from 340 to 465 and not to the shape being filled, so a
    // bodice, a skirt and a waistband filled one after another share the same light. Its brightest
    // point is at 0.62, about x 417, a little right of the middle.
    setLinear(cr, 340, 0, 465, 0,
              {{0, darker(c, 0.18)}, {0.3, c}, {0.62, lighter(c, 0.18)}, {1, darker(c, 0.2)}});
    // The gradient set above is the fill, and the edge is the same colour darkened, so a garment
    // needs only one colour to get its shading and its outline.
    fillOutline(cr, darker(c, 0.45), outline);
}

// Lays a pattern over fabric that is already painted. The path callback must only build an
// outline, without painting, because the result becomes the clip; give it the same outline as the
// fabric, or the pattern will spill over the edge or stop short of it.
void patternIn(cairo_t* cr, const Fn& path, Pattern pattern, Rgb accent, double alpha = 0.9) {
    if (pattern == Pattern::Plain) {
        return;
    }
    isolated(cr, [&] {
        path();
        cairo_clip(cr);
        cairo_new_path(cr);
        setColor(cr, accent, alpha);
        // The grid is fixed in body space: x runs from 250 to 579 and y from 150 to 799, with odd
        // rows shifted by 7, half a column. A garment reaching outside that area would be left
        // without motifs there.
        for (int row = 0; row < 60; ++row) {
            for (int col = 0; col < 24; ++col) {
                const double x = 250 + col * 14 + (row % 2) * 7, y = 150 + row * 11;
                // Motifs are only added to the path here. They are filled together after the
                // loops, so the translucent accent is applied once for the whole pattern.
                switch (pattern) {
                case Pattern::Dots:
                    ellipse(cr, x, y, 2.6, 2.6);
                    break;
                case Pattern::Hearts:
                    // Larger motifs use every second grid position to leave room between them. In
                    // row 0 that means columns 0, 2, 4 and in row 1 columns 1, 3, 5.
                    if ((row + col) % 2 == 0) {
                        heart(cr, x, y, 8);
                    }
                    break;
                case Pattern::Stars:
                    if ((row + col) % 2 == 0) {
                        star(cr, x, y, 4.5, 2, 5);
                    }
                    break;
                case Pattern::Flowers:
                    if ((row + col) % 3 == 0) {
                        flower(cr, x, y, 6, 5);
                    }
                    break;
                case Pattern::Sparkles:
                    // Keeps one position in five and moves one column along with each row: row 0
                    // takes columns 0, 5, 10 and row 1 takes columns 1, 6, 11, which gives a loose
                    // diagonal scatter.
                    if ((row * 7 + col * 3) % 5 == 0) {
                        sparkle(cr, x, y, 3.4);
                    }
                    break;
                // Stripes and Checks add nothing in the grid; their bars are added once, after it.
                default:
                    break;
                }
            }
        }
        if (pattern == Pattern::Stripes) {
            for (int i = 0; i < 70; ++i) {
                cairo_rectangle(cr, 250, 150 + i * 9, 300, 4);
            }
        } else if (pattern == Pattern::Checks) {
            for (int i = 0; i < 40; ++i) {
                cairo_rectangle(cr, 250 + i * 12, 150, 5, 700);
                cairo_rectangle(cr, 250, 150 + i * 12, 400, 5);
            }
            // The bars of a check cover much more cloth than the motifs do, so the accent is
            // thinned to 0.45 of its alpha. With the default 0.9 that gives about 0.4. It replaces
            // the colour set before the loops.
            setColor(cr, accent, alpha * 0.45);
        }
        cairo_fill(cr);
    });
}

// A garment over the torso: the body part is cut away where the arms hang in front of it; `over`
// (sleeves, trims on the arms) is drawn afterwards.
void clothing(cairo_t* cr, const Fn& body, const Fn& over = {}) {
    // The group starts out transparent and holds only this garment, so erasing the arms below
    // removes cloth and leaves what was painted earlier, such as the doll, untouched.
    cairo_push_group(cr);
    body();
    // The parameter named body does not get in the way here: a name in front of :: is looked up
    // among namespaces and types only, so this still finds the namespace.
    body::erase(cr, body::arms(), 0.6);
    // Calling an empty std::function throws, so garments without an over layer, which is the
    // default, must skip the call.
    if (over) {
        over();
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Skirt from the waist (waistY) to a hem at hemY, hem half width w, with `bumps` scallops. It always
// stands a little clear of the hips.
Pts skirt(double waistY, double hemY, double w, int bumps, double bump, double waistHalf = 35) {
    // The hip line is fixed while the waist and hem vary. waistY and hemY must differ, because the
    // next line divides by their distance.
    const double cx = 401, hipY = 532;
    // Finds where a straight side from waist to hem crosses the hip line, but never less than 55
    // from the middle. For waist 598, hem 405 and w 84 the straight side gives about 51.8, so 55
    // is used; for hem 385 and w 110 it gives about 58.2, which is kept.
    const double hipHalf = std::max(55.0, waistHalf + (w - waistHalf) * (waistY - hipY) / (waistY - hemY));
    // The points are x, y pairs in outline order: down the left side, along the hem from left to
    // right, then up the right side. The middle point of each side is pushed out by 4 so the skirt
    // curves over the hip.
    Pts p = {cx - waistHalf,      waistY,       cx - (waistHalf + hipHalf) / 2 - 4,
             (waistY + hipY) / 2, cx - hipHalf, hipY};
    // Each scallop needs a high and a low point, hence twice bumps. The minimum of 2 gives a plain
    // hem its left, middle and right points and keeps the division by n valid.
    const int n = std::max(2, bumps * 2);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const double x = cx - w + 2 * w * t;
        // Lets the hem hang in a shallow arc: the sag is 0 at both ends and 8 in the middle, so a
        // plain hem at 405 reaches 397 at the centre.
        const double sag = 8 * (1 - std::pow(2 * t - 1, 2));
        // Odd points are the low ones. With bumps at 6, n is 12 and points 1, 3, 5, 7, 9 and 11
        // drop by bump, which makes six scallops.
        const double b = (bumps > 0 && i % 2 == 1) ? bump : 0;
        p.insert(p.end(), {x, hemY - sag - b});
    }
    p.insert(p.end(), {cx + hipHalf, hipY, cx + (waistHalf + hipHalf) / 2 + 4, (waistY + hipY) / 2,
                       cx + waistHalf, waistY});
    return p;
}

// Draws one sleeve from the shoulder downwards, meant for the over part of clothing so that it
// lies on the arm and is not cut away with it. A puff sleeve has a fixed size and ignores length,
// which is why dresses can pass 0. Otherwise length sets how far the cuff hangs below 694: 30 ends
// at 664 and 50 at 644.
void sleeve(cairo_t* cr, bool right, bool puff, double length, Rgb c) {
    const double sx = right ? 443 : 359, ex = right ? 451 : 349;
    const double ey = 694 - length;
    if (puff) {
        ellipse(cr, (sx + ex) / 2, 684, 17, 15);
    } else {
        body::limbPath(cr, {sx, 696, 13.5, ex, ey, 12.2});
    }
    fabric(cr, c);
}

// Straps and Strapless share one bodice outline, and dressBodice adds the straps as separate
// pieces. OffShoulder likewise gets its ruffle from drawDress.
enum class Neck { Straps, Strapless, Halter, Round, OffShoulder };

// Only builds the outline, so dressBodice can use it once for the fabric and again as the clip for
// the pattern. The necklines keep the same lower edge at 594, which is 4 below the skirt's top at
// 598; that overlap keeps a gap from opening at the waist.
void bodicePath(cairo_t* cr, Neck neck) {
    switch (neck) {
    case Neck::Straps:
    case Neck::Strapless:
        smoothClosed(cr, {351, 664, 355, 640, 363, 616, 366, 594, 436, 594, 439, 616, 447,
                          640, 451, 664, 434, 671, 416, 665, 401, 659, 386, 665, 368, 671});
        break;
    case Neck::Halter:
        smoothClosed(cr, {351, 664, 355, 640, 363, 616, 366, 594, 436, 594, 439, 616, 447, 640, 451,
                          664, 436, 684, 418, 708, 410, 722, 401, 690, 392, 722, 384, 708, 366, 684});
        break;
    case Neck::Round:
        smoothClosed(cr,
                     {349, 664, 355, 640, 363, 616, 366, 594, 436, 594, 439, 616, 447, 640, 453, 664, 457,
                      690, 448, 707, 428, 717, 416, 713, 401, 705, 386, 713, 374, 717, 354, 707, 345, 690});
        break;
    case Neck::OffShoulder:
        smoothClosed(cr, {349, 664, 355, 640, 363, 616, 366, 594, 436, 594, 439,
                          616, 447, 640, 453, 664, 456, 682, 401, 678, 346, 682});
        break;
    }
}

// Both straps start at 666, inside the top edge of the bodice, and run up to 714. They go into one
// path and are painted together, with a thinner outline to suit their size.
void straps(cairo_t* cr, Rgb c) {
    body::limbPath(cr, {369, 666, 3.6, 374, 714, 3.2});
    body::limbPath(cr, {433, 666, 3.6, 428, 714, 3.2});
    fabric(cr, c, 1.2);
}

// A ruffle: a band with a scalloped lower edge.
void frillBand(cairo_t* cr, double x0, double x1, double y, double r, Rgb c) {
    // Fits whole scallops of roughly 1.6 r into the width, with at least three. From 340 to 462
    // with r 8 the division gives 9.5, so there are 9 scallops, each stretched to about 13.6 wide
    // to fill the band exactly.
    const int n = std::max(3, static_cast<int>((x1 - x0) / (r * 1.6)));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y + r * 0.8);
    cairo_line_to(cr, x1, y + r * 0.8);
    // The top edge was drawn from left to right, so the scallops run back from right to left to
    // keep one continuous outline. The control points lie 1.1 r below y, but the curve itself only
    // reaches about 0.9 r below it.
    for (int i = n; i > 0; --i) {
        const double a = x0 + (x1 - x0) * i / n, b = x0 + (x1 - x0) * (i - 1) / n;
        cairo_curve_to(cr, a, y - r * 1.1, b, y - r * 1.1, b, y - r * 0.2);
    }
    cairo_close_path(cr);
    fabric(cr, c, 1.2);
    // Short creases rise from the points where two scallops meet. The two ends are left out
    // because the outline already runs there.
    for (int i = 1; i < n; ++i) {
        const double x = x0 + (x1 - x0) * i / n;
        cairo_move_to(cr, x, y + r * 0.7);
        cairo_line_to(cr, x, y - r * 0.1);
    }
    setColor(cr, darker(c, 0.3), 0.45);
    cairo_set_line_width(cr, lineWidth(cr, 1));
    cairo_stroke(cr);
}

// Soft folds from the waist down a skirt.
void folds(cairo_t* cr, double waistY, double hemY, double w, Rgb c) {
    for (int i = -2; i <= 2; ++i) {
        if (i == 0) {
            continue;
        }
        // The folds spread from 12 apart at the waist to 0.38 w apart at the hem. The outer pair
        // ends at 0.76 w, so it stays inside the skirt's side edges, and the middle is left free.
        // With w 84 the right-hand folds end near x 433 and 465.
        const double top = 401 + i * 12, bottom = 401 + i * w * 0.38;
        cairo_move_to(cr, top, waistY - 14);
        cairo_curve_to(cr, top + i * 2, (waistY + hemY) / 2, bottom - i * 4, hemY + 30, bottom, hemY + 6);
    }
    setColor(cr, darker(c, 0.3), 0.28);
    cairo_set_line_width(cr, lineWidth(cr, 1.6));
    cairo_stroke(cr);
}

// Draws a bow centred on its knot, where s is roughly the reach of one loop. Each side gets a loop
// and then a tail hanging to 1.15 s below the centre; side is -1 or 1 and mirrors the shape.
void bowAt(cairo_t* cr, double x, double y, double s, Rgb c) {
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + side * s * 0.5, y + s * 0.65, x + side * s * 1.1, y + s * 0.55,
                       x + side * s * 1.05, y);
        cairo_curve_to(cr, x + side * s, y - s * 0.5, x + side * s * 0.45, y - s * 0.55, x, y);
        cairo_close_path(cr);
        setLinear(cr, x, y + s, x, y - s, {{0, lighter(c, 0.35)}, {1, c}});
        fillOutline(cr, darker(c, 0.45), 1.2);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + side * s * 0.55, y - s * 1.1);
        cairo_line_to(cr, x + side * s * 0.2, y - s * 1.15);
        cairo_close_path(cr);
        setColor(cr, c);
        fillOutline(cr, darker(c, 0.45), 1.2);
    }
    // The knot comes last because it has to cover the point where both loops and both tails meet.
    ellipse(cr, x, y, s * 0.25, s * 0.28);
    setColor(cr, lighter(c, 0.2));
    fillOutline(cr, darker(c, 0.45), 1.2);
}

// Places n buttons downwards from top. With top 684, n 4 and step 16 they sit at 684, 668, 652 and
// 636.
void buttons(cairo_t* cr, double x, double top, int n, double step, Rgb c) {
    for (int i = 0; i < n; ++i) {
        ellipse(cr, x, top - i * step, 2.6, 2.6);
        setColor(cr, c);
        fillOutline(cr, darker(c, 0.5), 1);
    }
}

// Dresses --------------------------------------------------------------------------------------------

enum class SkirtCut { ALine, Tiered, Flared, Mermaid, Tulle };
// Lace is drawn by dressSkirt because it sits on the hem; the other trims belong to dressBodice,
// where Lace and None fall through to the default.
enum class Trim { None, Bow, Belt, Collar, Sailor, Lace, Sash };

// hem is a y position and width is half the hem's width, both in body space. Some combinations
// leave fields unread: the Mermaid outline ignores width, and the Tiered skirt ignores pattern.
struct DressSpec {
    Rgb colour, accent;
    Neck neck;
    SkirtCut cut;
    double hem, width;
    Pattern pattern;
    Trim trim;
    bool puffSleeves;
};

// Rows are matched to the dress number, so inserting one in the middle renumbers those after it.
// Row 10 is also read directly by drawDressFront, whose overskirt takes its hem, width and colour
// from there.
const DressSpec kDressSpecs[kDresses + 1] = {
    {},
    {hex(0xff78ae), hex(0xffffff), Neck::Straps, SkirtCut::ALine, 405, 84, Pattern::Dots, Trim::Bow, false},
    {hex(0x4a9af2), hex(0xbfe3ff), Neck::Strapless, SkirtCut::Tiered, 410, 92, Pattern::Plain, Trim::Lace,
     false},
    {hex(0xffcc3a), hex(0xff7f50), Neck::Straps, SkirtCut::ALine, 400, 80, Pattern::Flowers, Trim::Belt,
     false},
    {hex(0x9a56e6), hex(0xfff4a8), Neck::Strapless, SkirtCut::Flared, 385, 110, Pattern::Stars, Trim::Sash,
     false},
    {hex(0x3ccf9e), hex(0xffffff), Neck::Halter, SkirtCut::ALine, 400, 86, Pattern::Plain, Trim::Lace, false},
    {hex(0xe8384a), hex(0xffffff), Neck::Round, SkirtCut::ALine, 410, 82, Pattern::Plain, Trim::Collar, true},
    {hex(0x14b2b6), hex(0xa8fff0), Neck::Straps, SkirtCut::Mermaid, 372, 92, Pattern::Sparkles, Trim::None,
     false},
    {hex(0xff8a34), hex(0x24407e), Neck::Round, SkirtCut::ALine, 412, 80, Pattern::Plain, Trim::Sailor,
     false},
    {hex(0xc28af2), hex(0xffffff), Neck::Round, SkirtCut::Tulle, 398, 104, Pattern::Sparkles, Trim::Bow,
     true},
    {hex(0xff9cc8), hex(0xffffff), Neck::OffShoulder, SkirtCut::Tiered, 395, 100, Pattern::Plain, Trim::None,
     false},
};

// Paints the skirt before the bodice goes over its top edge. Each outline that takes a pattern is
// built twice, once to fill and once as the clip, so a change to the skirt arguments of a cut has
// to be made in both calls.
void dressSkirt(cairo_t* cr, const DressSpec& d) {
    switch (d.cut) {
    case SkirtCut::ALine:
        smoothClosed(cr, skirt(598, d.hem, d.width, 0, 0));
        fabric(cr, d.colour);
        patternIn(
            cr, [&] { smoothClosed(cr, skirt(598, d.hem, d.width, 0, 0)); }, d.pattern, d.accent);
        folds(cr, 598, d.hem, d.width, d.colour);
        break;
    case SkirtCut::Flared:
        smoothClosed(cr, skirt(598, d.hem, d.width, 6, 9));
        fabric(cr, d.colour);
        patternIn(
            cr, [&] { smoothClosed(cr, skirt(598, d.hem, d.width, 6, 9)); }, d.pattern, d.accent);
        folds(cr, 598, d.hem, d.width, d.colour);
        break;
    case SkirtCut::Tiered:
        // The longest tier is painted first and each shorter one covers its upper part. For hem
        // 410 and width 92 the hems are 410, about 473 and about 535, with half widths 92, 74 and
        // 56.
        for (int tier = 2; tier >= 0; --tier) {
            const double hem = 598 - (598 - d.hem) * (tier + 1) / 3.0;
            const double w = 38 + (d.width - 38) * (tier + 1) / 3.0;
            smoothClosed(cr, skirt(598, hem, w, 5 + tier, 6));
            // Only the middle tier is lightened, so neighbouring tiers stay distinct.
            fabric(cr, tier % 2 ? lighter(d.colour, 0.18) : d.colour);
        }
        break;
    case SkirtCut::Mermaid:
        // The body of this outline is fixed: it narrows at 420 and flares at 380, and only the
        // bottom edge follows hem. The hem therefore has to stay a little below 380; 372 puts the
        // lowest points at 376 and 368.
        smoothClosed(cr, {367,       598, 346,       532, 362, 470, 374, 420, 346, 380, 376, d.hem + 4, 401,
                          d.hem - 4, 426, d.hem + 4, 456, 380, 428, 420, 440, 470, 456, 532, 435,       598});
        fabric(cr, d.colour);
        patternIn(
            cr,
            [&] {
                smoothClosed(cr, {367,       598, 346, 532, 362, 470, 374, 420, 346, 380, 401,
                                  d.hem - 4, 456, 380, 428, 420, 440, 470, 456, 532, 435, 598});
            },
            d.pattern, d.accent);
        break;
    case SkirtCut::Tulle:
        // An opaque skirt, shorter by 8 and narrower by 10 on each side, goes underneath so that
        // the translucent layer has something to show through it and a sheer rim beyond it.
        smoothClosed(cr, skirt(598, d.hem + 8, d.width - 10, 0, 0));
        fabric(cr, d.colour);
        smoothClosed(cr, skirt(598, d.hem, d.width, 8, 7));
        setColor(cr, lighter(d.colour, 0.5), 0.55);
        fillOutline(cr, d.colour, 1.2, 0.8);
        // The sheer layer is patterned in white whatever the accent is; for this cut the accent
        // only reaches the bodice and trims.
        patternIn(
            cr, [&] { smoothClosed(cr, skirt(598, d.hem, d.width, 8, 7)); }, d.pattern, hex(0xffffff));
        break;
    }
    if (d.trim == Trim::Lace) {
        // The band is straight although the hem sags. Around hem - 3 with r 6 it hangs to about 8
        // below the hem, close to the sag of a plain hem in the middle. It is pulled in by 4 at
        // each end to stay within the skirt's corners.
        frillBand(cr, 401 - d.width + 4, 401 + d.width - 4, d.hem - 3, 6, d.accent);
    }
}

void dressBodice(cairo_t* cr, const DressSpec& d) {
    bodicePath(cr, d.neck);
    fabric(cr, d.colour);
    // Flowers are kept to the skirt, leaving a plain bodice above it. Plain is listed too, though
    // patternIn would return for it anyway.
    if (d.pattern != Pattern::Flowers && d.pattern != Pattern::Plain) {
        patternIn(
            cr, [&] { bodicePath(cr, d.neck); }, d.pattern, d.accent);
    }
    if (d.neck == Neck::Straps) {
        straps(cr, d.colour);
    }
    switch (d.trim) {
    case Trim::Bow:
        // The waistband spans 590 to 599 and so hides the seam, where the bodice ends at 594 and
        // the skirt begins at 598. It must be painted after both and before the bow.
        roundRect(cr, 364, 590, 74, 9, 3);
        fabric(cr, d.accent);
        bowAt(cr, 401, 596, 13, d.accent);
        break;
    case Trim::Belt:
        roundRect(cr, 364, 590, 74, 9, 2);
        fabric(cr, d.accent);
        roundRect(cr, 395, 589, 12, 11, 2);
        setColor(cr, hex(0xffe68a));
        fillOutline(cr, hex(0xa08020), 1.2);
        break;
    case Trim::Sash:
        roundRect(cr, 364, 588, 74, 12, 4);
        fabric(cr, d.accent);
        break;
    case Trim::Collar:
        // s mirrors one collar half about x 401, so the two halves meet exactly on the middle
        // line.
        for (const double s : {-1.0, 1.0}) {
            cairo_move_to(cr, 401, 704);
            cairo_curve_to(cr, 401 + s * 8, 708, 401 + s * 20, 712, 401 + s * 24, 710);
            cairo_curve_to(cr, 401 + s * 26, 700, 401 + s * 16, 688, 401, 696);
            cairo_close_path(cr);
            fabric(cr, d.accent, 1.2);
        }
        buttons(cr, 401, 684, 4, 16, d.accent);
        break;
    case Trim::Sailor:
        // The collar is a V-shaped band: the first three points are its inner edge and the next
        // three its outer edge, running back the other way. The white line that follows lies
        // between the two, and the bow covers the tip of the V.
        cairo_move_to(cr, 376, 716);
        cairo_line_to(cr, 401, 668);
        cairo_line_to(cr, 426, 716);
        cairo_line_to(cr, 448, 704);
        cairo_line_to(cr, 401, 650);
        cairo_line_to(cr, 354, 704);
        cairo_close_path(cr);
        fabric(cr, d.accent, 1.2);
        cairo_move_to(cr, 360, 700);
        cairo_line_to(cr, 401, 656);
        cairo_line_to(cr, 442, 700);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, lineWidth(cr, 1.6));
        cairo_stroke(cr);
        bowAt(cr, 401, 664, 9, hex(0xe8384a));
        break;
    default:
        break;
    }
}

// Tops -----------------------------------------------------------------------------------------------

enum class Cut { Tee, Tank, Crop, Blouse, Hoodie, Sweater, OffShoulder, VNeck };
enum class Deco { None, Heart, Star, Pocket, Buttons, Bow, Stripe, Flower };

// puff is read only for cuts that take ordinary sleeves in drawTopFront. Tank, OffShoulder,
// Sweater and Hoodie ignore it.
struct TopSpec {
    Rgb colour, accent;
    Cut cut;
    Pattern pattern;
    Deco deco;
    bool puff;
};

const TopSpec kTopSpecs[kTops + 1] = {
    {},
    {hex(0xff6fa8), hex(0xffffff), Cut::Tee, Pattern::Plain, Deco::Heart, false},
    {hex(0x4aa8f0), hex(0xffffff), Cut::Tee, Pattern::Stripes, Deco::None, false},
    {hex(0xffd23a), hex(0xff6f4f), Cut::Tank, Pattern::Plain, Deco::Flower, false},
    {hex(0x9c5ae6), hex(0xfff08a), Cut::Crop, Pattern::Stars, Deco::None, true},
    {hex(0x3cc89a), hex(0xffffff), Cut::Blouse, Pattern::Plain, Deco::Buttons, true},
    {hex(0xff7a3a), hex(0xffffff), Cut::Hoodie, Pattern::Plain, Deco::Pocket, false},
    {hex(0xe8384a), hex(0xffffff), Cut::Sweater, Pattern::Hearts, Deco::None, false},
    {hex(0x2ac0c8), hex(0xfff4a0), Cut::OffShoulder, Pattern::Plain, Deco::None, false},
    {hex(0xf25ad0), hex(0xffffff), Cut::VNeck, Pattern::Dots, Deco::Bow, false},
    {hex(0x6a7ef2), hex(0xffd54a), Cut::Tee, Pattern::Plain, Deco::Star, false},
    {hex(0x8ad04a), hex(0xffffff), Cut::Tank, Pattern::Checks, Deco::None, false},
    {hex(0xffa0c0), hex(0xff4f8a), Cut::Blouse, Pattern::Plain, Deco::Bow, true},
    {hex(0x3a6ad8), hex(0xffffff), Cut::Sweater, Pattern::Stripes, Deco::None, false},
    {hex(0xffb020), hex(0x8a4a10), Cut::Crop, Pattern::Plain, Deco::Heart, false},
    {hex(0xb04ae0), hex(0xffffff), Cut::Hoodie, Pattern::Stars, Deco::Pocket, false},
    {hex(0x1ab890), hex(0xffffff), Cut::VNeck, Pattern::Plain, Deco::Stripe, false},
    {hex(0xff5a5a), hex(0xffffff), Cut::OffShoulder, Pattern::Dots, Deco::None, false},
    {hex(0x5ac8f0), hex(0xffffff), Cut::Tee, Pattern::Flowers, Deco::None, true},
    {hex(0xe0c040), hex(0xffffff), Cut::Blouse, Pattern::Checks, Deco::Buttons, false},
    {hex(0xff70d0), hex(0xfff4a8), Cut::Crop, Pattern::Sparkles, Deco::Star, true},
};

// The one place where a top's hem height is decided. The outline, the ribbed band and the
// stitching all ask here, so they move together when it changes.
double topHem(Cut cut) {
    return cut == Cut::Crop ? 604 : 548;
}

// Builds a top's outline from a neckline part that depends on the cut and a lower part shared by
// all cuts. It paints nothing, so the same path serves as fabric, pattern clip and decoration
// clip.
void topPath(cairo_t* cr, Cut cut) {
    const double hem = topHem(cut);
    // The shared part continues down the right side, along the hem and up the left side. Each
    // neckline must therefore run from the left underarm across to (448, 640) on the right, or the
    // joined outline would cross itself.
    Pts lower = {442, 616,     440, 594, 448, std::max(hem + 24, 566.0), 453, hem,
                 401, hem - 3, 349, hem, 354, std::max(hem + 24, 566.0), 362, 594,
                 360, 616,     354, 640};
    Pts upper;
    switch (cut) {
    case Cut::Tank:
        upper = {351, 664, 370, 680, 376, 712, 388, 712, 401, 676,
                 414, 712, 426, 712, 432, 680, 451, 664, 448, 640};
        break;
    case Cut::OffShoulder:
        upper = {349, 664, 344, 684, 401, 680, 458, 684, 453, 664, 448, 640};
        break;
    case Cut::VNeck:
        upper = {349, 664, 345, 690, 354, 707, 374, 717, 390, 714, 401, 684,
                 412, 714, 428, 717, 448, 707, 457, 690, 453, 664, 448, 640};
        break;
    // Tee, Crop, Blouse, Hoodie and Sweater share the round neckline; their differences come from
    // the hem, the sleeves and the parts added in drawTopFront.
    default:
        upper = {349, 664, 345, 690, 354, 707, 374, 717, 386, 713, 401, 705,
                 416, 713, 428, 717, 448, 707, 457, 690, 453, 664, 448, 640};
        break;
    }
    Pts all = upper;
    all.insert(all.end(), lower.begin(), lower.end());
    smoothClosed(cr, all, 1.0);
}

// Bottoms --------------------------------------------------------------------------------------------

enum class BottomCut { Skirt, Pleated, Tutu, Shorts, Bubble, Pencil, Culottes };

// hem is a y position. width is half the hem's width and is read only for Skirt, Pleated and Tutu;
// the other cuts have fixed side outlines and use hem alone.
struct BottomSpec {
    Rgb colour, accent;
    BottomCut cut;
    double hem, width;
    Pattern pattern;
};

const BottomSpec kBottomSpecs[kBottoms + 1] = {
    {},
    {hex(0x4a7ad8), hex(0xffffff), BottomCut::Shorts, 470, 0, Pattern::Plain},
    {hex(0xff5a9a), hex(0xffffff), BottomCut::Skirt, 440, 78, Pattern::Dots},
    {hex(0xe03a4a), hex(0xffffff), BottomCut::Pleated, 430, 76, Pattern::Checks},
    {hex(0xc68af2), hex(0xffffff), BottomCut::Tutu, 450, 96, Pattern::Sparkles},
    {hex(0x38b8e8), hex(0xfff08a), BottomCut::Skirt, 420, 82, Pattern::Stars},
    {hex(0x3ec88e), hex(0xffffff), BottomCut::Shorts, 478, 0, Pattern::Stripes},
    {hex(0xffb43a), hex(0xffffff), BottomCut::Bubble, 450, 70, Pattern::Plain},
    {hex(0x7a48c8), hex(0xffd0f0), BottomCut::Pencil, 420, 52, Pattern::Plain},
    {hex(0xff7ac8), hex(0xffffff), BottomCut::Pleated, 435, 80, Pattern::Plain},
    {hex(0x1aa8a0), hex(0xffffff), BottomCut::Culottes, 430, 0, Pattern::Dots},
    {hex(0xff6a3a), hex(0xffffff), BottomCut::Skirt, 425, 88, Pattern::Flowers},
    {hex(0x5a6ae8), hex(0xffffff), BottomCut::Tutu, 445, 100, Pattern::Plain},
    {hex(0xe84a8a), hex(0xffe0f0), BottomCut::Bubble, 455, 74, Pattern::Hearts},
    {hex(0x48c04a), hex(0xfff8a0), BottomCut::Pencil, 425, 54, Pattern::Checks},
    {hex(0xd8a030), hex(0xffffff), BottomCut::Shorts, 474, 0, Pattern::Plain},
};

// Both legs form one outline that rises to (401, 490) between them. The hem has to stay well below
// that point, or the legs disappear. Culottes follow the same scheme with wider legs and the point
// at 484.
void shortsPath(cairo_t* cr, double hem) {
    smoothClosed(cr, {366,     606, 436, 606, 446,     562, 450, 520, 448, hem, 402,
                      hem - 4, 401, 490, 400, hem - 4, 352, hem, 352, 520, 356, 562},
                 0.8);
}

void culottesPath(cairo_t* cr, double hem) {
    smoothClosed(cr, {366,     606, 436, 606, 448,     562, 458, 500, 466, hem, 404,
                      hem - 4, 401, 484, 398, hem - 4, 336, hem, 344, 500, 354, 562},
                 0.8);
}

// Covers 597 to 608, where the garment's upper edge lies at 604 or 606. It has to be painted last,
// since it also hides the upper ends of pleat and seam lines.
void waistband(cairo_t* cr, const BottomSpec& b) {
    roundRect(cr, 364, 597, 74, 11, 3);
    fabric(cr, darker(b.colour, 0.08), 1.4);
}

} // namespace

// n must be from 1 to kDresses, as the table is indexed without a check. The lambdas capture by
// reference, which holds because clothing runs both of them before it returns.
void drawDress(cairo_t* cr, int n) {
    const DressSpec& d = kDressSpecs[n];
    clothing(
        cr,
        [&] {
            dressSkirt(cr, d);
            dressBodice(cr, d);
        },
        [&] {
            // Sleeves and ruffle go in the over part: they lie on the arms, so they have to be
            // painted after the arms have been cut out of the dress.
            if (d.puffSleeves) {
                sleeve(cr, false, true, 0, d.colour);
                sleeve(cr, true, true, 0, d.colour);
            }
            if (d.neck == Neck::OffShoulder) {
                frillBand(cr, 340, 462, 684, 8, lighter(d.colour, 0.2));
            }
        });
}

void drawDressFront(cairo_t* cr) {
    // This layer belongs to one dress only and takes no number, so it is meant to go over the
    // result of drawDress for row 10.
    const DressSpec& d = kDressSpecs[10];
    clothing(cr, [&] {
        // A sheer overskirt with a big sash bow at the waist.
        smoothClosed(cr, skirt(596, d.hem - 12, d.width + 10, 7, 8));
        setColor(cr, hex(0xffffff), 0.42);
        fillOutline(cr, lighter(d.colour, 0.1), 1.2, 0.9);
        patternIn(
            cr, [&] { smoothClosed(cr, skirt(596, d.hem - 12, d.width + 10, 7, 8)); }, Pattern::Sparkles,
            hex(0xffffff));
        // The sash spans 588 to 602 and covers the overskirt's top edge at 596. The hanging tail
        // comes next and the bow last, so that its knot hides where the tail begins.
        roundRect(cr, 363, 588, 76, 14, 5);
        fabric(cr, darker(d.colour, 0.15));
        cairo_move_to(cr, 392, 592);
        cairo_curve_to(cr, 384, 560, 376, 530, 366, 506);
        cairo_line_to(cr, 380, 500);
        cairo_curve_to(cr, 388, 530, 396, 560, 400, 590);
        cairo_close_path(cr);
        fabric(cr, darker(d.colour, 0.15), 1.2);
        bowAt(cr, 401, 596, 24, darker(d.colour, 0.15));
    });
}

// Paints only fabric, pattern and, for Sweater and Hoodie, the ribbed hem. The sleeves are in
// drawTopFront, so a top drawn with this alone has bare arms.
void drawTop(cairo_t* cr, int n) {
    const TopSpec& t = kTopSpecs[n];
    clothing(cr, [&] {
        topPath(cr, t.cut);
        fabric(cr, t.colour);
        patternIn(
            cr, [&] { topPath(cr, t.cut); }, t.pattern, t.accent, 0.85);
        if (t.cut == Cut::Sweater || t.cut == Cut::Hoodie) {
            const double hem = topHem(t.cut);
            roundRect(cr, 348, hem - 3, 106, 12, 4);
            fabric(cr, darker(t.colour, 0.1), 1.2);
        }
    });
}

// Adds what belongs over the base from drawTop and must be called with the same n. It has its own
// group, so cutting out the arms here affects only these additions; the base has already been cut
// in the same way.
void drawTopFront(cairo_t* cr, int n) {
    const TopSpec& t = kTopSpecs[n];
    clothing(
        cr,
        [&] {
            const double hem = topHem(t.cut);
            cairo_move_to(cr, 352, hem + 5);
            cairo_curve_to(cr, 380, hem + 2, 422, hem + 2, 450, hem + 5);
            setColor(cr, lighter(t.colour, 0.45));
            cairo_set_line_width(cr, lineWidth(cr, 2.4));
            // The dash pattern stays set in the context until it is changed, so it is cleared
            // right after this stroke. Otherwise later lines, such as the hood strings, would be
            // dashed as well.
            cairo_set_dash(cr, (const double[]){5, 3}, 2, 0);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            // Prints and trimmings stay on the garment.
            cairo_save(cr);
            // The top's outline becomes the clip, so a wide shape such as the stripe, from x 350
            // to 454, ends at the side seams. The save and restore pair limits the clip to the
            // decoration; collar, hood and sleeves must not be cut by it.
            topPath(cr, t.cut);
            cairo_clip(cr);
            cairo_new_path(cr);
            switch (t.deco) {
            case Deco::Heart:
                heart(cr, 401, 642, 26);
                setColor(cr, t.accent);
                fillOutline(cr, darker(t.accent, 0.3), 1.2);
                break;
            case Deco::Star:
                star(cr, 401, 640, 15, 6.5, 5);
                setColor(cr, t.accent);
                fillOutline(cr, darker(t.accent, 0.35), 1.2);
                break;
            case Deco::Pocket:
                // The pocket spans 566 to 590, which suits the long hem at 548. On a Crop top,
                // whose hem is at 604, the clip would remove it.
                roundRect(cr, 376, 566, 50, 24, 6);
                fabric(cr, darker(t.colour, 0.08), 1.2);
                break;
            case Deco::Buttons:
                buttons(cr, 401, 690, 6, 22, t.accent);
                break;
            case Deco::Bow:
                bowAt(cr, 401, 700, 11, t.accent);
                break;
            case Deco::Stripe:
                roundRect(cr, 350, 620, 104, 9, 2);
                setColor(cr, t.accent);
                cairo_fill(cr);
                break;
            case Deco::Flower:
                flower(cr, 388, 652, 12, 5);
                setColor(cr, t.accent);
                fillOutline(cr, darker(t.accent, 0.35), 1.2);
                ellipse(cr, 388, 652, 4, 4);
                setColor(cr, hex(0xffffff));
                cairo_fill(cr);
                break;
            case Deco::None:
                break;
            }
            cairo_restore(cr);
            // The collar is painted after the decoration and outside its clip, so it lies over the
            // upper part of a bow placed at 700.
            if (t.cut == Cut::Blouse) {
                for (const double s : {-1.0, 1.0}) {
                    cairo_move_to(cr, 401, 705);
                    cairo_curve_to(cr, 401 + s * 8, 710, 401 + s * 20, 714, 401 + s * 25, 712);
                    cairo_curve_to(cr, 401 + s * 27, 700, 401 + s * 16, 688, 401, 698);
                    cairo_close_path(cr);
                    fabric(cr, hex(0xffffff), 1.2);
                }
            }
            if (t.cut == Cut::Hoodie) {
                smoothClosed(
                    cr, {372, 718, 401, 700, 430, 718, 446, 708, 430, 694, 401, 686, 372, 694, 356, 708});
                fabric(cr, darker(t.colour, 0.12), 1.2);
                cairo_move_to(cr, 394, 694);
                cairo_line_to(cr, 392, 664);
                cairo_move_to(cr, 408, 694);
                cairo_line_to(cr, 410, 664);
                setColor(cr, t.accent);
                cairo_set_line_width(cr, lineWidth(cr, 1.6));
                cairo_stroke(cr);
            }
        },
        [&] {
            // Sleeves follow the cut: none for Tank, a ruffle across both arms for OffShoulder,
            // long ones for Sweater and Hoodie. A new cut that is not listed gets short or puffed
            // sleeves by default.
            switch (t.cut) {
            case Cut::Tank:
                break;
            case Cut::OffShoulder:
                frillBand(cr, 340, 462, 684, 8, lighter(t.colour, 0.15));
                break;
            case Cut::Sweater:
            case Cut::Hoodie:
                sleeve(cr, false, false, 50, t.colour);
                sleeve(cr, true, false, 50, t.colour);
                break;
            default:
                sleeve(cr, false, t.puff, 30, t.colour);
                sleeve(cr, true, t.puff, 30, t.colour);
                break;
            }
        });
}

void drawBottom(cairo_t* cr, int n) {
    const BottomSpec& b = kBottomSpecs[n];
    clothing(cr, [&] {
        // The outline is kept as a callback because it is needed once for the fabric and again as
        // the clip for the pattern. Each cut must set it: calling an empty std::function throws
        // std::bad_function_call.
        Fn path;
        switch (b.cut) {
        case BottomCut::Shorts:
            path = [&] { shortsPath(cr, b.hem); };
            break;
        case BottomCut::Culottes:
            path = [&] { culottesPath(cr, b.hem); };
            break;
        case BottomCut::Pleated:
            path = [&] { smoothClosed(cr, skirt(604, b.hem, b.width, 0, 0)); };
            break;
        case BottomCut::Tutu:
            path = [&] { smoothClosed(cr, skirt(604, b.hem, b.width, 9, 8)); };
            break;
        case BottomCut::Bubble:
            path = [&] {
                smoothClosed(cr, {366, 604, 436, 604, 452, 560, 466, 500, 460, b.hem + 8, 401, b.hem - 2, 342,
                                  b.hem + 8, 336, 500, 350, 560});
            };
            break;
        case BottomCut::Pencil:
            path = [&] {
                smoothClosed(
                    cr, {366, 604, 436, 604, 448, 540, 452, b.hem, 401, b.hem - 4, 350, b.hem, 354, 540});
            };
            break;
        case BottomCut::Skirt:
            path = [&] { smoothClosed(cr, skirt(604, b.hem, b.width, 0, 0)); };
            break;
        }
        // A tutu is two layers: an opaque darker skirt, shorter by 10 and narrower by 14 on each
        // side, and a lighter translucent one with nine scallops over it. For hem 450 and width 96
        // the inner one ends at 460 with half width 82.
        if (b.cut == BottomCut::Tutu) {
            smoothClosed(cr, skirt(604, b.hem + 10, b.width - 14, 0, 0));
            fabric(cr, darker(b.colour, 0.1));
            path();
            setColor(cr, lighter(b.colour, 0.35), 0.75);
            fillOutline(cr, b.colour, 1.2);
        } else {
            path();
            fabric(cr, b.colour);
        }
        patternIn(cr, path, b.pattern, b.accent, 0.85);
        if (b.cut == BottomCut::Pleated) {
            // Seven pleats fan out from 9 apart at the waist to width / 3.6 apart at the hem, so
            // the outer ones end at about 0.83 of the half width. For width 76 the spacing grows
            // from 9 to about 21.
            for (int i = -3; i <= 3; ++i) {
                cairo_move_to(cr, 401 + i * 9, 600);
                cairo_line_to(cr, 401 + i * b.width / 3.6, b.hem - 6);
            }
            setColor(cr, darker(b.colour, 0.35), 0.7);
            cairo_set_line_width(cr, lineWidth(cr, 1.2));
            cairo_stroke(cr);
        }
        // Marks the centre seam from the waist to 492, just above the point where the legs part at
        // 490 or 484.
        if (b.cut == BottomCut::Shorts || b.cut == BottomCut::Culottes) {
            cairo_move_to(cr, 401, 604);
            cairo_line_to(cr, 401, 492);
            setColor(cr, darker(b.colour, 0.35), 0.8);
            cairo_set_line_width(cr, lineWidth(cr, 1.2));
            cairo_stroke(cr);
        }
        waistband(cr, b);
    });
}

// Draws a bottom as seen below an untucked top: everything above topHem is dropped, and a new band
// replaces the waistband lost that way. Inside this function topHem is the parameter and hides the
// function of the same name.
void drawBottomUnderTop(cairo_t* cr, int n, double topHem) {
    // The group is needed for the band: it is painted only where this group already has pixels.
    // Without the group, the doll and anything else drawn before would count as pixels and take
    // the band too.
    cairo_push_group(cr);
    isolated(cr, [&] {
        // Keeps the part from 0 up to the hem of the top. With topHem 548, the waistband at 597 to
        // 608 is cut off.
        cairo_rectangle(cr, 0, 0, 768, topHem);
        cairo_clip(cr);
        drawBottom(cr, n);
    });
    // The band, outlined along both edges, only where the garment is.
    isolated(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        // The band fills the 10 units below the hem, for example 538 to 548. It runs far past the
        // garment on both sides, so only its upper and lower outlines can show, and the ATOP
        // operator trims it to the garment's shape.
        cairo_rectangle(cr, -10, topHem - 10, 788, 10);
        fabric(cr, darker(kBottomSpecs[n].colour, 0.08), 1.4);
    });
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Shoes, socks, gloves, bracelets ------------------------------------------------------------------------

namespace {
struct ShoeSpec {
    Rgb colour, accent;
    int kind; // 0 flats, 1 strappy sandal, 2 sneaker, 3 mary jane, 4 platform
    int deco; // 0 none, 1 bow, 2 flower, 3 gem, 4 glitter
};

// The row number is the shoe number, and kind and deco combine freely in shoeAsLaidOut, so a new
// shoe usually needs only a new row.
const ShoeSpec kShoeSpecs[kSandals + 1] = {
    {},
    {hex(0xff5a9a), hex(0xffffff), 1, 2},
    {hex(0xf2f2f8), hex(0x4a9cf2), 2, 0},
    {hex(0xe83a4a), hex(0xffffff), 3, 0},
    {hex(0x9c5ae6), hex(0xffe070), 0, 1},
    {hex(0xffc83a), hex(0xffffff), 4, 2},
    {hex(0x30c0d0), hex(0xffffff), 1, 3},
    {hex(0xff8ac8), hex(0xffffff), 0, 4},
    {hex(0x3a6ad8), hex(0xffffff), 3, 1},
    {hex(0x48c07a), hex(0xfff080), 4, 3},
    {hex(0xff7a3a), hex(0xfff4c0), 2, 2},
};

// A shoe on a foot where the feet were first laid out.
void shoeAsLaidOut(cairo_t* cr, bool right, const ShoeSpec& s) {
    // ax is the middle of the ankle and tx the middle of the toes. The feet turn outwards, so the
    // formulas below slide from ax to tx as y falls, to keep each part centred on the slanting
    // foot.
    const double ax = right ? 402 : 362, tx = right ? 409 : 353;
    const Rgb line = darker(s.colour, 0.45);
    const auto shade = [&] {
        setLinear(cr, ax - 12, 0, ax + 12, 0,
                  {{0, darker(s.colour, 0.15)}, {0.5, lighter(s.colour, 0.25)}, {1, darker(s.colour, 0.15)}});
    };
    // The sole under the toes.
    ellipse(cr, tx, s.kind == 4 ? 181 : 184, 10.8, s.kind == 4 ? 7.5 : 5);
    setColor(cr, s.kind == 2 ? hex(0xffffff) : darker(s.colour, 0.3));
    fillOutline(cr, line, 1.2);
    if (s.kind == 1) {
        // Straps over the bare foot.
        for (const double y : {222.0, 207.0}) {
            // Centres the strap on the foot at its height. For the right foot, y 222 gives x 402.7
            // and y 207 gives about 405.3.
            const double x = ax + (tx - ax) * (226 - y) / 40;
            roundRect(cr, x - 10.5, y - 3.5, 21, 7, 3);
            shade();
            fillOutline(cr, line, 1.2);
        }
    } else {
        // The upper, cut open over the instep (sneakers reach the ankle).
        const double top = s.kind == 2 ? 228 : 213;
        isolated(cr, [&] {
            // The upper is drawn as a limb that begins at 236, and the clip removes everything
            // above top. That leaves a straight cut without an outline, which the curve drawn
            // after it closes.
            cairo_rectangle(cr, ax - 30, 150, 60, top - 150);
            cairo_clip(cr);
            body::limbPath(cr, {ax, 236, 10.2, (ax + tx) / 2, 206, 11.4, tx, 188, 9.4});
            shade();
            fillOutline(cr, line, 1.3);
        });
        // 48 is the drop from the ankle at 236 to the toes at 188, the ends of the limb above. The
        // rim is stroked outside the clip, so its line keeps its full width, and it bends down to
        // look like an opening.
        const double x = ax + (tx - ax) * (236 - top) / 48;
        cairo_move_to(cr, x - 10, top);
        cairo_curve_to(cr, x - 5, top - 4, x + 5, top - 4, x + 10, top);
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth(cr, 1.4));
        cairo_stroke(cr);
    }
    if (s.kind == 2) {
        for (int i = 0; i < 3; ++i) {
            const double y = 222 - i * 7, x = ax + (tx - ax) * (236 - y) / 48;
            cairo_move_to(cr, x - 5, y + 1);
            cairo_line_to(cr, x + 5, y - 1);
        }
        setColor(cr, s.accent);
        cairo_set_line_width(cr, lineWidth(cr, 2));
        cairo_stroke(cr);
        ellipse(cr, tx, 191, 8.5, 5);
        setColor(cr, hex(0xffffff));
        fillOutline(cr, line, 1);
    }
    if (s.kind == 3) {
        // The strap of a Mary Jane across the instep, with its button.
        const double x = ax + (tx - ax) * 0.25;
        roundRect(cr, x - 10, 218, 20, 5, 2);
        setColor(cr, darker(s.colour, 0.1));
        fillOutline(cr, line, 1);
        // The button goes on the outer side of each foot, to the right on the right foot and to
        // the left on the left one.
        ellipse(cr, x + (right ? 7 : -7), 220.5, 2, 2);
        setColor(cr, hex(0xfff0a0));
        cairo_fill(cr);
    }
    const double dx = ax + (tx - ax) * 0.55, dy = 200;
    switch (s.deco) {
    case 1:
        bowAt(cr, dx, dy + 6, 6, s.accent);
        break;
    case 2:
        flower(cr, dx, dy + 6, 7, 5);
        setColor(cr, s.accent);
        fillOutline(cr, darker(s.accent, 0.4), 1);
        ellipse(cr, dx, dy + 6, 2, 2);
        setColor(cr, hex(0xffd040));
        cairo_fill(cr);
        break;
    case 3:
        ellipse(cr, dx, dy + 6, 3.6, 3.6);
        setRadial(cr, dx - 1, dy + 7, 0, 3.6, {{0, hex(0xffffff)}, {1, s.accent}});
        fillOutline(cr, darker(s.colour, 0.4), 1);
        break;
    case 4:
        // The remainders scatter the six sparkles without random numbers, so the shoe looks the
        // same at each draw. The heights are 192, 195, 198, 201, 204 and 207, and the sideways
        // offsets vary from -5 to 4.
        for (int i = 0; i < 6; ++i) {
            const double y = 192 + (i * 23) % 20;
            sparkle(cr, ax + (tx - ax) * (236 - y) / 48 - 5 + (i * 37) % 11, y, 2.4);
        }
        setColor(cr, hex(0xffffff), 0.9);
        cairo_fill(cr);
        break;
    default:
        break;
    }
}

// The feet are drawn higher than laid out; the shoe goes with them.
void shoe(cairo_t* cr, bool right, const ShoeSpec& s) {
    isolated(cr, [&] {
        // The move comes before the shoe sets its gradients and clip, so these shift with it and
        // the layout numbers stay as they are.
        cairo_translate(cr, 0, body::kFeetLift);
        shoeAsLaidOut(cr, right, s);
    });
}

// top is a height in the original leg layout. It goes through body::shinY before drawing, so it is
// not the y at which the sock ends on the page.
struct SockSpec {
    Rgb colour, accent;
    double top;
    Pattern pattern;
    int cuff; // 0 plain band, 1 frill, 2 bow, 3 fluffy
};

const SockSpec kSockSpecs[kSocks + 1] = {
    {},
    {hex(0xffb0d4), hex(0xffffff), 252, Pattern::Plain, 1},
    {hex(0xff6fa8), hex(0xffffff), 326, Pattern::Stripes, 0},
    {hex(0x4a9cf2), hex(0xffffff), 320, Pattern::Dots, 0},
    {hex(0xffd23a), hex(0xff5a7a), 300, Pattern::Hearts, 2},
    {hex(0x9c5ae6), hex(0xfff08a), 326, Pattern::Stars, 0},
    {hex(0xd4b0ff), hex(0xffffff), 290, Pattern::Dots, 1},
    {hex(0xff5a5a), hex(0xffd23a), 326, Pattern::Stripes, 0},
    {hex(0x44d0a8), hex(0xffffff), 310, Pattern::Plain, 2},
    {hex(0xe8384a), hex(0xffffff), 320, Pattern::Checks, 0},
    {hex(0xc8a0f4), hex(0xffffff), 330, Pattern::Plain, 3},
};

// Builds a sock from just above the foot up to top, using the leg's middle and half width at 230,
// 300 and 352 and interpolating between them. A top below 230 would extrapolate, while above 352
// the clamp holds the last values.
void sockPath(cairo_t* cr, bool right, double top) {
    const double x300 = right ? 407 : 366, x230 = right ? 402 : 362, x352 = right ? 409 : 367;
    const double t = std::clamp((top - 300) / 52, 0.0, 1.0);
    // Both branches meet at 300, where they give x300 and 12.5, so there is no jump. For the right
    // leg, top 326 gives t 0.5, x 408 and half width 12; top 252 gives about x 403.6 and 8.9.
    const double xt = top > 300 ? x300 + (x352 - x300) * t : x230 + (x300 - x230) * (top - 230) / 70;
    const double wt = top > 300 ? 12.5 + (11.5 - 12.5) * t : 7.2 + (12.5 - 7.2) * (top - 230) / 70;
    using body::shinY;
    // A sock ending above 300 needs an extra point at the calf, or its side would run straight
    // past the widest part of the leg. The added 1.6 makes the sock stand slightly clear of the
    // skin.
    if (top > 300) {
        body::limbPath(cr, {xt, shinY(top), wt + 1.6, x300, shinY(300), 14.2, x230, shinY(232), 8.8});
    } else {
        body::limbPath(cr, {xt, shinY(top), wt + 1.6, x230, shinY(232), 8.8});
    }
}

struct GloveSpec {
    Rgb colour, accent;
    bool longCuff;
    int deco; // 0 none, 1 lace frill, 2 bow, 3 fur, 4 heart, 5 dots
};

const GloveSpec kGloveSpecs[kGloves + 1] = {
    {},
    {hex(0xffa8d0), hex(0xffffff), false, 1},
    {hex(0xff6fa8), hex(0xffffff), true, 0},
    {hex(0x7a48d0), hex(0xffd0ff), false, 2},
    {hex(0xe8384a), hex(0xffffff), false, 3},
    {hex(0x5ab4f2), hex(0xffffff), false, 2},
    {hex(0xffd23a), hex(0xff7a3a), false, 5},
    {hex(0x3ccf9e), hex(0xffffff), true, 1},
    {hex(0xc08af0), hex(0xff5a9a), false, 4},
    {hex(0xff8a3a), hex(0xffffff), false, 0},
    {hex(0xf2c040), hex(0xffffff), true, 5},
};

// Paints the hand and the cuff as separate parts in one flat colour, with a stroke that widens
// each part by grow on every side. The parts overlap and share the colour, so they merge into one
// shape with no line between them.
void gloveShapes(cairo_t* cr, bool right, bool longCuff, double grow, Rgb fill, bool fillIt) {
    std::vector<body::PathFn> parts = {[right](cairo_t* c) { body::handPath(c, right); }};
    if (right) {
        parts.push_back([longCuff](cairo_t* c) {
            if (longCuff) {
                body::limbPath(c, {468, 612, 8.4, 488, 629, 7.6, 507, 655, 6.8});
            } else {
                body::limbPath(c, {493, 636, 7.2, 507, 655, 6.6});
            }
        });
    } else {
        parts.push_back([longCuff](cairo_t* c) {
            if (longCuff) {
                body::limbPath(c, {327, 616, 9, 315, 578, 7.6, 305, 548, 6.8});
            } else {
                body::limbPath(c, {311, 568, 7.2, 305, 548, 6.6});
            }
        });
    }
    for (const auto& p : parts) {
        cairo_new_path(cr);
        p(cr);
        if (fillIt) {
            setColor(cr, fill);
            cairo_fill_preserve(cr);
        }
        setColor(cr, fill);
        // Half of a stroke lies outside the path, hence twice grow. The width is not passed
        // through lineWidth, so the growth stays a fixed distance in drawing units.
        cairo_set_line_width(cr, 2 * grow);
        cairo_stroke(cr);
    }
}

void glove(cairo_t* cr, bool right, const GloveSpec& g) {
    // The order makes the outline: first a dark stroke 2.6 beyond the shape, then the glove's
    // colour over it, 1.5 beyond. What remains is a dark rim 1.1 wide around hand and cuff
    // together, and the second pass covers dark lines inside.
    gloveShapes(cr, right, g.longCuff, 2.6, darker(g.colour, 0.45), false);
    gloveShapes(cr, right, g.longCuff, 1.5, g.colour, true);
    // The trim sits at the open end of the cuff. These points repeat the first point of the
    // matching limb in gloveShapes and have to change with it.
    const double cx = right ? (g.longCuff ? 468 : 493) : (g.longCuff ? 327 : 311);
    const double cy = right ? (g.longCuff ? 612 : 636) : (g.longCuff ? 616 : 568);
    switch (g.deco) {
    case 1:
        for (int i = -2; i <= 2; ++i) {
            // The row of frills is tilted to lie across the arm: it slopes down to the right on
            // the raised right arm and only slightly up on the left one.
            ellipse(cr, cx + i * 4, cy + (right ? -i * 3 : i * 1), 3.6, 3);
        }
        setColor(cr, g.accent);
        fillOutline(cr, darker(g.accent, 0.3), 1);
        break;
    case 2:
        bowAt(cr, cx, cy, 6, g.accent);
        break;
    case 3:
        for (int i = -3; i <= 3; ++i) {
            ellipse(cr, cx + i * 3, cy + (right ? -i * 2.4 : 0), 4.6, 4.2);
        }
        setColor(cr, g.accent);
        fillOutline(cr, hex(0xd8d0d8), 1);
        break;
    case 4: {
        const double hx = right ? 514 : 301, hy = right ? 673 : 527;
        heart(cr, hx, hy, 10);
        setColor(cr, g.accent);
        cairo_fill(cr);
        break;
    }
    case 5:
        // Dots only on the glove: drawn atop its own pixels.
        cairo_push_group(cr);
        // The glove is painted again inside the group so that ATOP has its pixels to draw on; dots
        // that miss the glove vanish. The group's state is restored when it is popped, so the
        // operator does not affect the final paint.
        gloveShapes(cr, right, g.longCuff, 1.5, g.colour, true);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        for (int i = 0; i < 40; ++i) {
            // Multiplying by 23 and 37 and taking remainders spreads the dots over an area 80 wide
            // and 160 high in a fixed, irregular order. Dot 1, for instance, lands 17 to the left
            // of the cuff point and 23 below it.
            ellipse(cr, cx - 40 + (i * 23) % 80, cy - 60 + (i * 37) % 160, 1.8, 1.8);
        }
        setColor(cr, g.accent, 0.9);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        break;
    default:
        break;
    }
}

// Draws a rounded bar centred on (x, y), where half is half its length and h its thickness. The
// context is moved and turned first, so the gradient runs across the thickness at whatever angle
// the bar has.
void band(cairo_t* cr, double x, double y, double angle, double half, double h, Rgb c) {
    isolated(cr, [&] {
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        roundRect(cr, -half, -h / 2, 2 * half, h, h / 2);
        setLinear(cr, 0, -h / 2, 0, h / 2,
                  {{0, darker(c, 0.15)}, {0.5, lighter(c, 0.3)}, {1, darker(c, 0.1)}});
        fillOutline(cr, darker(c, 0.45), 1.1);
    });
}

} // namespace

void drawSandals(cairo_t* cr, int n) {
    shoe(cr, false, kShoeSpecs[n]);
    shoe(cr, true, kShoeSpecs[n]);
}

void drawSocks(cairo_t* cr, int n) {
    const SockSpec& s = kSockSpecs[n];
    for (const bool right : {false, true}) {
        sockPath(cr, right, s.top);
        // Each leg has its own gradient range, 32 wide, because the shared range in fabric spans
        // both legs and would leave each with only part of the shading.
        setLinear(cr, right ? 390 : 350, 0, right ? 422 : 382, 0,
                  {{0, darker(s.colour, 0.12)}, {0.5, lighter(s.colour, 0.15)}, {1, darker(s.colour, 0.14)}});
        fillOutline(cr, darker(s.colour, 0.4), 1.3);
        patternIn(
            cr, [&] { sockPath(cr, right, s.top); }, s.pattern, s.accent, 0.85);
        // Approximates the middle of the leg at the sock's top, with the same split at 300 as
        // sockPath. The cuff is drawn after the pattern so that it covers the upper edge.
        const double x = right ? (s.top > 300 ? 408 : 404) : (s.top > 300 ? 367 : 364),
                     top = body::shinY(s.top);
        switch (s.cuff) {
        case 1:
            for (int i = -2; i <= 2; ++i) {
                ellipse(cr, x + i * 5, top - 1, 4, 3.2);
            }
            setColor(cr, s.accent);
            fillOutline(cr, darker(s.accent, 0.3), 1);
            break;
        case 2:
            roundRect(cr, x - 14, top - 6, 28, 6, 2);
            setColor(cr, s.accent);
            fillOutline(cr, darker(s.accent, 0.35), 1);
            bowAt(cr, x + 8, top - 4, 6, hex(0xff5a8a));
            break;
        case 3:
            for (int i = -3; i <= 3; ++i) {
                ellipse(cr, x + i * 4.4, top - 3, 5, 5);
            }
            setColor(cr, lighter(s.colour, 0.4));
            fillOutline(cr, darker(s.colour, 0.25), 1);
            break;
        default:
            roundRect(cr, x - 14, top - 7, 28, 7, 2);
            setColor(cr, darker(s.colour, 0.1));
            fillOutline(cr, darker(s.colour, 0.4), 1);
            break;
        }
    }
}

void drawGloves(cairo_t* cr, int n) {
    glove(cr, false, kGloveSpecs[n]);
    glove(cr, true, kGloveSpecs[n]);
}

// Draws a single glove; the raised hand is the one called right elsewhere, with its forearm
// leading up to the hand.
void drawGlove(cairo_t* cr, int n, bool raisedHand) {
    glove(cr, raisedHand, kGloveSpecs[n]);
}

// Bit n of the mask tells whether bracelet n goes on the raised wrist: bit 3 is set, so 3 does,
// and bit 4 is clear, so 4 does not. The range test comes first because shifting by a negative or
// too large count is undefined; numbers outside it get the other wrist.
bool braceletOnRaisedWrist(int n) {
    return n >= 0 && n <= 14 && ((0x5F2Cu >> n) & 1u) != 0;
}

// The style repeats with n % 5 while the colour comes from the row for n, so 2, 7 and 12 are the
// same charm bracelet in different colours. n must be from 1 to 15, as the colour table is indexed
// without a check.
void drawBracelet(cairo_t* cr, int n) {
    const bool raised = braceletOnRaisedWrist(n);
    const double x = raised ? body::kWristRightX : body::kWristLeftX,
                 y = raised ? body::kWristRightY : body::kWristLeftY;
    // Across the forearm.
    const double angle =
        raised ? std::atan2(655 - 629, 507 - 488) + M_PI / 2 : std::atan2(548 - 578, 305 - 315) + M_PI / 2;
    static const Rgb colours[] = {{},
                                  hex(0xf2b42c),
                                  hex(0xff5a9a),
                                  hex(0x4a9cf2),
                                  hex(0x9c5ae6),
                                  hex(0x3ccf9e),
                                  hex(0xff8a3a),
                                  hex(0xe8384a),
                                  hex(0x2ac0c8),
                                  hex(0xf2b42c),
                                  hex(0xff70d0),
                                  hex(0x7a7ae8),
                                  hex(0xffd23a),
                                  hex(0x48c04a),
                                  hex(0xc08af0),
                                  hex(0xf08a8a)};
    const Rgb c = colours[n];
    // (ca, sa) points across the forearm and (-sa, ca) along it. The cases below use the first to
    // line up beads and the second to move a part up or down the arm.
    const double ca = std::cos(angle), sa = std::sin(angle);
    switch (n % 5) {
    case 0: // beads
        for (int i = -2; i <= 2; ++i) {
            // Five beads sit 3.6 apart, so their centres reach 7.2 to each side. The hue turns by
            // 40 degrees per bead, and the middle one keeps the base colour.
            const double bx = x + ca * i * 3.6, by = y + sa * i * 3.6;
            ellipse(cr, bx, by, 2.8, 2.8);
            setRadial(cr, bx - 0.8, by + 0.8, 0, 2.8, {{0, hex(0xffffff)}, {1, rotateHue(c, i * 40)}});
            fillOutline(cr, darker(c, 0.45), 0.9);
        }
        break;
    case 1: // bangle
        band(cr, x, y, angle, 10, 4.6, c);
        break;
    case 2: // charm bracelet
        band(cr, x, y, angle, 9.5, 3, c);
        // The charm is moved 5 along the arm and then 6 straight down, so it hangs downwards
        // whatever the angle of the wrist.
        heart(cr, x - sa * 5, y + ca * 5 - 6, 8);
        setColor(cr, lighter(c, 0.2));
        fillOutline(cr, darker(c, 0.45), 0.9);
        break;
    case 3: // gem cuff
        band(cr, x, y, angle, 10, 6.4, c);
        ellipse(cr, x, y, 2.8, 2.8);
        setRadial(cr, x - 0.8, y + 0.8, 0, 2.8, {{0, hex(0xffffff)}, {1, hex(0x8af0ff)}});
        fillOutline(cr, darker(c, 0.5), 0.9);
        break;
    default: // double band with a star
        // The two bands are shifted 2.2 in opposite directions along the arm. Each is 2.6 thick,
        // which leaves a gap of 1.8 between them, and the star is drawn last to bridge it.
        band(cr, x - sa * 2.2, y + ca * 2.2, angle, 9.5, 2.6, c);
        band(cr, x + sa * 2.2, y - ca * 2.2, angle, 9.5, 2.6, lighter(c, 0.2));
        star(cr, x, y, 4.2, 1.8, 5);
        setColor(cr, hex(0xfff08a));
        fillOutline(cr, darker(c, 0.45), 0.8);
        break;
    }
}

} // namespace artgen::outfit

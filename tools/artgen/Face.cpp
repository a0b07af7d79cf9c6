/*
 * Draws the face with cairo, one function for each layer: bare skin, eye whites, iris, lashes,
 * brows, lips, blush, eye shadow and shine. Coordinates are head space with y up, and paired
 * features are described only for the left of the picture, then repeated mirrored by bothSides or,
 * enlarged, by eyeSides. The path helpers only append shapes to the current path, and the draw
 * functions then choose a colour and fill. The lids are Bezier curves shared by the whites, the
 * iris clip and the lashes, so these stay aligned when a control point moves. The whites are
 * opaque, so on one picture they must go beneath the iris. Style numbers index the palette tables
 * and are not range-checked here.
 */
#include "Face.h"

#include "Canvas.h"
#include "Doll.h"
#include "Palette.h"

#include <cmath>
#include <functional>
#include <vector>

namespace artgen::face {
namespace {

// Serves both as a position and as a direction; directions handed to lash or band are expected to
// have length 1, because lengths are multiplied onto them.
struct P {
    double x, y;
};

// Cubic Bezier in Bernstein form: t = 0 gives a, t = 1 gives d, and b and c only pull the curve
// towards themselves.
P bez(P a, P b, P c, P d, double t) {
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// The curve's derivative scaled to length 1. It must not vanish: at t = 0 it is 3(b - a), so an
// end point and its neighbouring control point have to differ, or the division is by zero.
P bezTangent(P a, P b, P c, P d, double t) {
    const double u = 1 - t;
    P v{3 * u * u * (b.x - a.x) + 6 * u * t * (c.x - b.x) + 3 * t * t * (d.x - c.x),
        3 * u * u * (b.y - a.y) + 6 * u * t * (c.y - b.y) + 3 * t * t * (d.y - c.y)};
    const double len = std::hypot(v.x, v.y);
    return {v.x / len, v.y / len};
}

// Positive degrees turn counterclockwise, as y points up. Turning {0, 1} by 90 gives {-1, 0},
// which for the left eye is outwards.
P rotate(P v, double degrees) {
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The left eye (the one on the left of the picture); the right one is its mirror image.
const P kOuter{325, 630}, kInner{389, 621};
const P kUpper1{333, 657}, kUpper2{373, 661};
// Numbered in the order eyeWhitePath uses them, running back from the inner to the outer corner,
// so kLower1 is the one near the nose.
const P kLower1{386, 596}, kLower2{336, 588};
// The shut eye has its own corners: the outer one is 7 lower than when open, and the lid between
// them sags downwards.
const P kClosedOuter{325, 623}, kClosedInner{389, 619};
const P kClosed1{339, 603}, kClosed2{374, 602};

// t runs from the outer corner (0) to the inner one (1) on each of the three lid curves, so a
// small t means the outer end.
P upperLid(double t) {
    return bez(kOuter, kUpper1, kUpper2, kInner, t);
}
// Tangents run left to right here, so a quarter turn counterclockwise points up, away from the
// eyeball: {1, 0} becomes {0, 1}.
P upperLidNormal(double t) {
    const P tan = bezTangent(kOuter, kUpper1, kUpper2, kInner, t);
    return {-tan.y, tan.x};
}
// Takes kLower2 before kLower1 to reverse the direction of eyeWhitePath, so that t starts at the
// outer corner as on the upper lid.
P lowerLid(double t) {
    return bez(kOuter, kLower2, kLower1, kInner, t);
}
// Turned the other way from the upper lid's normal, so that it points down, again away from the
// eyeball.
P lowerLidNormal(double t) {
    const P tan = bezTangent(kOuter, kLower2, kLower1, kInner, t);
    return {tan.y, -tan.x};
}
P closedLid(double t) {
    return bez(kClosedOuter, kClosed1, kClosed2, kClosedInner, t);
}
P closedLidNormal(double t) {
    const P tan = bezTangent(kClosedOuter, kClosed1, kClosed2, kClosedInner, t);
    return {tan.y, -tan.x};
}

void eyeWhitePath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, kOuter.x, kOuter.y);
    cairo_curve_to(cr, kUpper1.x, kUpper1.y, kUpper2.x, kUpper2.y, kInner.x, kInner.y);
    cairo_curve_to(cr, kLower1.x, kLower1.y, kLower2.x, kLower2.y, kOuter.x, kOuter.y);
    cairo_close_path(cr);
}

// Draws `left` for the left side, then mirrored about the face's middle for the right side.
void bothSides(cairo_t* cr, const std::function<void(bool right)>& left) {
    isolated(cr, [&] { left(false); });
    isolated(cr, [&] {
        // Together these map x to 824 - x, so the left eye's middle at 357 lands on 467, the right
        // eye's. The callback keeps using left-side coordinates.
        cairo_translate(cr, 2 * head::kCenterX, 0);
        cairo_scale(cr, -1, 1);
        left(true);
    });
}

// The eyes are drawn large: the left eye's geometry scaled about its middle.
constexpr double kEyeScale = 1.16;

// The enlargement is applied inside the mirroring, so each eye grows about its own middle and
// their distance stays. The outer corner at x 325 is drawn at 357 - 32 * 1.16, about 319.9, so
// coordinates in the callbacks are not final head-space positions.
void eyeSides(cairo_t* cr, const std::function<void(bool right)>& left) {
    bothSides(cr, [&](bool right) {
        cairo_translate(cr, head::kEyeLeftX, head::kEyeY);
        cairo_scale(cr, kEyeScale, kEyeScale);
        cairo_translate(cr, -head::kEyeLeftX, -head::kEyeY);
        left(right);
    });
}

// A band along a curve, `thickness(t)` thick on the side of `normal(t)`.
void band(cairo_t* cr, const std::function<P(double)>& curve, const std::function<P(double)>& normal,
          const std::function<double(double)>& thickness, double inset = 0.8) {
    // Straight pieces replace the curve: 25 points out along the normal side, then 25 back on the
    // other side, closed into one outline.
    const int steps = 24;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const P p = curve(t), n = normal(t);
        const double th = thickness(t);
        cairo_line_to(cr, p.x + n.x * th, p.y + n.y * th);
    }
    for (int i = steps; i >= 0; --i) {
        const double t = double(i) / steps;
        const P p = curve(t), n = normal(t);
        // The way back runs slightly past the curve, on the side away from the normal, so the band
        // overlaps what borders it there instead of leaving a hairline gap.
        cairo_line_to(cr, p.x - n.x * inset, p.y - n.y * inset);
    }
    cairo_close_path(cr);
}

// One lash: a curved tapered spike from root in direction dir, bending by curl degrees.
void lash(cairo_t* cr, P root, P dir, double length, double width, double curl) {
    const P side{-dir.y, dir.x};
    // Only the tip follows the bent direction; the middle stays on the original one, so the lash
    // leaves the root straight along dir and curves towards its end. A positive curl bends
    // counterclockwise.
    const P bent = rotate(dir, curl);
    const P tip{root.x + bent.x * length, root.y + bent.y * length};
    const P mid{root.x + dir.x * length * 0.55, root.y + dir.y * length * 0.55};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, root.x + side.x * width / 2, root.y + side.y * width / 2);
    // The last control point equals the tip, and so does the first of the curve back, which draws
    // both sides into a sharp point.
    cairo_curve_to(cr, mid.x + side.x * width * 0.3, mid.y + side.y * width * 0.3, tip.x, tip.y, tip.x,
                   tip.y);
    cairo_curve_to(cr, tip.x, tip.y, mid.x - side.x * width * 0.2, mid.y - side.y * width * 0.2,
                   root.x - side.x * width / 2, root.y - side.y * width / 2);
    cairo_close_path(cr);
}

// lashStyle fills this by position, so the order of the fields matters. The draw functions scale
// lid and width in their own copy; length stays in design units.
struct LashStyle {
    double lid;    // thickness of the lash line at the outer corner
    int count;     // lashes on the upper lid
    double length; // of the longest lash
    double width;  // at the root
    double curl;   // degrees the tips bend outwards
    double fan;    // degrees between the outer and the inner lash directions
    bool wing;     // liner flick at the outer corner
    int lower;     // lashes on the lower lid
    int deco;      // 0 none, 1 gems on the lid, 2 glitter, 3 light tips
};

// Shape counts from 1 and k from 0. A mascara other than 1, 2 or 3 falls into the last case, so
// there is a style for every number.
LashStyle lashStyle(int mascara, int shape) {
    const int k = shape - 1;
    switch (mascara) {
    case 1: // natural: soft lines, a few lashes
        return {6.0 + 0.5 * (k % 3), 4 + k, 16.0 + 2 * k, 4.2, 18.0 + 4 * (k % 2), 70, k == 3,
                k % 2 == 0 ? 3 : 0,  0};
    case 2: // volume: bold and many
        return {8.0 + 0.6 * (k % 2), 6 + k, 20.0 + 1.5 * k, 5.4, 20.0 + 3 * (k % 3), 74, k >= 3, 4, 0};
    case 3: // colour: bright lashes with light tips
        return {7.0, 5 + (k % 3), 19.0 + 1.3 * k, 5.0, 22, 74, k % 2 == 1, 3, 3};
    default: // glam: long, winged, with gems or glitter
        // Mascara 4 with shape 3 has k = 2: lid 9.3, 9 lashes, length 26, curl 28, a wing, and
        // deco 1 + 2 = 3, so the light tips turn up here as well as in the colour style.
        return {8.5 + 0.4 * (k % 3), 7 + (k % 4), 23.0 + 1.5 * (k % 5), 5.4, 24.0 + 2 * (k % 3), 78,
                k % 2 == 0,          4,           1 + (k % 3)};
    }
}

Rgb lashTip(Rgb c) {
    return lighter(c, 0.45);
}

} // namespace

void outlinePath(cairo_t* cr) {
    // Points go clockwise from the crown, and each one off the middle has a partner mirrored about
    // x = 412 (481 and 343, for example). Move both together to keep the face symmetrical.
    smoothClosed(cr, {412, 772, 481, 759, 521, 714, 531, 652, 525, 592, 509, 541, 481, 497, 447, 468,
                      412, 459, 377, 468, 343, 497, 315, 541, 299, 592, 293, 652, 303, 714, 343, 759});
}

// Repeats the ear ellipse of drawBase with its mirror image at 534; the numbers have to be changed
// in both places.
void earsPath(cairo_t* cr) {
    ellipse(cr, 290, 600, 17, 31);
    ellipse(cr, 2 * head::kCenterX - 290, 600, 17, 31);
}

void drawBase(cairo_t* cr) {
    using namespace palette;
    // Ears first, so the face covers their inner side.
    bothSides(cr, [&](bool) {
        ellipse(cr, 290, 600, 17, 31);
        setLinear(cr, 273, 600, 306, 600, {{0, kSkinShade}, {1, kSkin}});
        fillOutline(cr, kSkinLine, 3);
        // Starts from an empty path, so that only the inner ear line is stroked whatever
        // fillOutline leaves behind.
        cairo_new_path(cr);
        cairo_move_to(cr, 287, 620);
        cairo_curve_to(cr, 280, 612, 281, 592, 289, 584);
        setColor(cr, kSkinLine, 0.6);
        cairo_set_line_width(cr, lineWidth(cr, 2.4));
        cairo_stroke(cr);
    });
    outlinePath(cr);
    // The inner circle sits up and to the left of the outer one, which moves the bright spot off
    // centre and makes the face look round.
    setRadial2(cr, 400, 640, 30, 412, 610, 200, {{0, lighter(kSkin, 0.35)}, {0.7, kSkin}, {1, kSkinShade}});
    fillOutline(cr, kSkinLine, 3.2);
    // A faint natural blush keeps the bare face friendly.
    bothSides(cr, [&](bool) {
        ellipse(cr, head::kCheekLeftX, head::kCheekY, 34, 20);
        setRadial(cr, head::kCheekLeftX, head::kCheekY, 0, 34,
                  {{0, kBlushNatural, 0.35}, {1, kBlushNatural, 0}});
        cairo_fill(cr);
    });
    // Nose: a small shadow and a highlight.
    cairo_move_to(cr, 415, 572);
    cairo_curve_to(cr, 421, 566, 420, 558, 412, 557);
    setColor(cr, kSkinLine, 0.75);
    cairo_set_line_width(cr, lineWidth(cr, 2.6));
    cairo_stroke(cr);
    ellipse(cr, 407, 566, 4, 3);
    setColor(cr, kWhite, 0.55);
    cairo_fill(cr);
}

void drawEyeWhites(cairo_t* cr) {
    eyeSides(cr, [&](bool) {
        eyeWhitePath(cr);
        // The gradient runs downwards from y 660, so the bluish tone lies under the upper lid and
        // the lower part is white.
        setLinear(cr, 0, 660, 0, 590, {{0, hex(0xc9d3ea)}, {0.35, hex(0xf4f6fc)}, {1, palette::kWhite}});
        cairo_fill_preserve(cr);
        setColor(cr, palette::kSkinLine, 0.7);
        cairo_set_line_width(cr, lineWidth(cr, 2));
        cairo_stroke(cr);
        // Lower lash line.
        cairo_move_to(cr, kOuter.x + 2, kOuter.y - 6);
        cairo_curve_to(cr, kLower2.x + 2, kLower2.y + 4, kLower1.x - 4, kLower1.y + 2, kInner.x - 3,
                       kInner.y - 3);
        setColor(cr, palette::kInk, 0.45);
        cairo_set_line_width(cr, lineWidth(cr, 1.6));
        cairo_stroke(cr);
    });
}

void drawIris(cairo_t* cr, int colour) {
    const Rgb c = palette::kEye[colour];
    eyeSides(cr, [&](bool right) {
        // Clipping to the same path as the whites lets the lids cut off the round iris. The clip
        // has to be set before anything is drawn, and it also confines the lid shadow's rectangle
        // below.
        eyeWhitePath(cr);
        cairo_clip(cr);
        // Highlights on the same side of both eyes, as from one light (the right eye is drawn mirrored).
        const double side = right ? -1 : 1;
        const double cx = 359, cy = 617, r = 26;
        ellipse(cr, cx, cy, r, r + 1.5);
        // Dark at the top and light at the bottom, as if the lid shaded the upper half of the
        // iris.
        setLinear(cr, 0, cy + r, 0, cy - r, {{0, darker(c, 0.6)}, {0.45, c}, {1, lighter(c, 0.4)}});
        fillOutline(cr, darker(c, 0.65), 2.2);
        ellipse(cr, cx, cy - 3, r * 0.74, r * 0.7);
        setRadial(cr, cx, cy - 8, 2, r * 0.8, {{0, lighter(c, 0.3), 0}, {1, lighter(c, 0.6), 0.6}});
        cairo_fill(cr);
        ellipse(cr, cx, cy + 1, 11, 13);
        setColor(cr, darker(c, 0.85));
        cairo_fill(cr);
        // On the right eye side is -1, so this lands at 359 + 9 = 368 before mirroring, which is 9
        // left of the mirrored centre, just as on the left eye.
        ellipse(cr, cx - side * 9, cy + 10, 8.5, 9.5);
        setColor(cr, palette::kWhite, 0.97);
        cairo_fill(cr);
        ellipse(cr, cx + side * 9, cy - 10, 4, 4);
        setColor(cr, palette::kWhite, 0.85);
        cairo_fill(cr);
        ellipse(cr, cx + side * 2, cy - 16, 6, 2.5);
        setColor(cr, palette::kWhite, 0.35);
        cairo_fill(cr);
        // Shadow of the upper lid.
        cairo_rectangle(cr, cx - 40, cy + 8, 80, 40);
        setLinear(cr, 0, cy + 40, 0, cy + 14, {{0, hex(0x2a1830), 0.45}, {1, hex(0x2a1830), 0}});
        cairo_fill(cr);
    });
}

void drawLashesOpen(cairo_t* cr, int mascara, int shape) {
    LashStyle s = lashStyle(mascara, shape);
    const Rgb c = palette::lashColor(mascara, shape);
    // Lines keep their weight when the face is drawn small.
    const double weight = lineWidth(cr, 1.0);
    // Only thicknesses are adjusted. Scaling the length too would make the lashes reach further
    // over the face at small sizes.
    s.lid *= weight;
    s.width *= weight;
    eyeSides(cr, [&](bool) {
        if (s.wing) {
            cairo_move_to(cr, kOuter.x + 6, kOuter.y + 6);
            cairo_curve_to(cr, kOuter.x - 6, kOuter.y + 4, kOuter.x - 14, kOuter.y + 8, kOuter.x - 20,
                           kOuter.y + 17);
            cairo_curve_to(cr, kOuter.x - 10, kOuter.y + 6, kOuter.x - 2, kOuter.y - 1, kOuter.x + 8,
                           kOuter.y - 1);
            cairo_close_path(cr);
            setColor(cr, c);
            cairo_fill(cr);
        }
        // Thickest at the outer corner: an unscaled lid of 6 gives 6.8 there and 3.2 at the inner
        // corner.
        band(cr, upperLid, upperLidNormal, [&](double t) { return s.lid * (1.0 - 0.6 * t) + 0.8; });
        setLinear(cr, kOuter.x, 0, kInner.x, 0, {{0, c}, {1, lighter(c, 0.12)}});
        cairo_fill(cr);
        for (int i = 0; i < s.count; ++i) {
            // Along the outer part of the lid, sweeping outwards, the outer ones longest.
            const double u = s.count == 1 ? 0.3 : double(i) / (s.count - 1);
            // Lashes grow from t = 0.01 to 0.57, leaving the inner part of the lid with the lash
            // line alone.
            const double t = 0.01 + 0.56 * u;
            const P p = upperLid(t), n = upperLidNormal(t);
            const double th = s.lid * (1.0 - 0.6 * t);
            // Roots start a little over halfway into the lash line, so its colour hides their
            // blunt ends.
            const P root{p.x + n.x * th * 0.55, p.y + n.y * th * 0.55};
            // Directions measured from straight up: outwards at the corner, nearly up inwards.
            const double angle = s.fan * (1 - u) * 0.8 + 6;
            const double len = s.length * (1.0 - 0.38 * u);
            // The angle leans outwards and the negative curl turns the tip back up. For natural
            // shape 1 the outermost lash starts 70 * 0.8 + 6 = 62 degrees from upright, and its
            // tip lies at 62 - 18 = 44.
            lash(cr, root, rotate({0, 1}, angle), len, s.width * (1.0 - 0.25 * u), -s.curl);
        }
        if (s.deco == 3) {
            // One gradient in face coordinates serves the whole row, because the lashes are still
            // a single unfilled path at this point.
            setLinear(cr, 0, kInner.y, 0, kInner.y + 30, {{0, c}, {1, lashTip(c)}});
        } else {
            setColor(cr, c);
        }
        cairo_fill(cr);
        for (int i = 0; i < s.lower; ++i) {
            const double t = 0.08 + 0.11 * i;
            const P p = lowerLid(t), n = lowerLidNormal(t);
            // The first lower lash leans 30 degrees outwards from the lid's normal, and each
            // further one 8 degrees less.
            lash(cr, {p.x + n.x * 0.5, p.y + n.y * 0.5}, rotate(n, -30 + 8 * i), s.length * 0.32,
                 s.width * 0.45, -8);
        }
        // The lower lashes are filled as one path, so the slight transparency does not build up
        // where they overlap.
        setColor(cr, c, 0.85);
        cairo_fill(cr);
        if (s.deco == 1) {
            for (int i = 0; i < 3; ++i) {
                const P p = upperLid(0.12 + 0.22 * i), n = upperLidNormal(0.12 + 0.22 * i);
                const double r = 2.6 - 0.4 * i;
                ellipse(cr, p.x + n.x * (s.lid + 3.5), p.y + n.y * (s.lid + 3.5), r, r);
                setRadial(cr, p.x + n.x * (s.lid + 3.5) - 0.8, p.y + n.y * (s.lid + 3.5) + 0.8, 0, r,
                          {{0, palette::kWhite}, {0.5, lighter(c, 0.55)}, {1, lighter(c, 0.2)}});
                cairo_fill(cr);
            }
        } else if (s.deco == 2) {
            for (int i = 0; i < 7; ++i) {
                const double t = 0.05 + 0.13 * i;
                const P p = upperLid(t), n = upperLidNormal(t);
                // 37 leaves 1 when divided by 3, so the distances cycle through 1.5, 5 and 8.5
                // beyond the lash line and scatter the glitter in three rows, the same on every
                // run.
                const double off = s.lid + 1.5 + 3.5 * ((i * 37) % 3);
                sparkle(cr, p.x + n.x * off, p.y + n.y * off, 2.2 + (i % 2));
            }
            setColor(cr, lighter(c, 0.7));
            cairo_fill(cr);
        }
    });
}

// Uses the same style and colour as the open eye, so a blink keeps the look, but draws no lower
// lashes, gems, glitter or light tips.
void drawLashesClosed(cairo_t* cr, int mascara, int shape) {
    LashStyle s = lashStyle(mascara, shape);
    const Rgb c = palette::lashColor(mascara, shape);
    const double weight = lineWidth(cr, 1.0);
    s.lid *= weight;
    s.width *= weight;
    eyeSides(cr, [&](bool) {
        // The closed lid: a soft skin crease and the lash line.
        band(
            cr, closedLid, closedLidNormal, [&](double t) { return s.lid * 0.75 * (1.0 - 0.5 * t) + 1.0; },
            1.0);
        setColor(cr, c);
        cairo_fill(cr);
        // Two thirds of the open lashes, rounded down: 10 become 6, and 4 would become 2 but are
        // raised to 3. The minimum also keeps count - 1 below from being zero.
        const int count = std::max(3, s.count * 2 / 3);
        for (int i = 0; i < count; ++i) {
            const double u = double(i) / (count - 1);
            const double t = 0.03 + 0.5 * u;
            const P p = closedLid(t), n = closedLidNormal(t);
            // Measured from straight down; negative leans outwards on the left eye. The positive
            // curl in the lash call then bends the tip back towards straight down.
            const double angle = -(s.fan * 0.75 * (1 - u) + 8);
            lash(cr, {p.x + n.x * 1.5, p.y + n.y * 1.5}, rotate({0, -1}, angle),
                 s.length * 0.62 * (1 - 0.3 * u), s.width * 0.85, s.curl * 0.6);
        }
        setColor(cr, c);
        cairo_fill(cr);
        if (s.wing) {
            // cairo_fill emptied the path but kept the colour, so the flick needs no colour of its
            // own.
            cairo_move_to(cr, kClosedOuter.x + 6, kClosedOuter.y - 1);
            cairo_line_to(cr, kClosedOuter.x - 16, kClosedOuter.y + 9);
            cairo_line_to(cr, kClosedOuter.x + 6, kClosedOuter.y + 4);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    });
}

void drawBrows(cairo_t* cr, int brow) {
    struct Shape {
        double innerX, innerY, peakX, peakY, outerX, outerY, thick;
    };
    // The blank first entry makes the table match brow numbers that start at 1. Valid numbers are
    // 1 to 5, and a new brow needs a row here as well as a palette colour.
    static const Shape shapes[] = {{},
                                   {392, 683, 354, 696, 318, 682, 8.4},
                                   {394, 682, 354, 693, 315, 683, 10.4},
                                   {391, 683, 354, 703, 319, 683, 7.4},
                                   {390, 684, 352, 697, 321, 683, 5.6},
                                   {388, 683, 356, 698, 328, 686, 9.6}};
    const Shape& sh = shapes[brow];
    const Rgb c = palette::kBrow[brow];
    bothSides(cr, [&](bool) {
        const P a{sh.innerX, sh.innerY}, d{sh.outerX, sh.outerY};
        // The peak is not on the curve: the two control points stand on either side of it, so the
        // drawn arch stays lower than peakY suggests.
        const P b{sh.peakX + 14, sh.peakY + 2}, cc{sh.peakX - 12, sh.peakY + 1};
        const auto curve = [&](double t) { return bez(a, b, cc, d, t); };
        const auto normal = [&](double t) {
            const P tan = bezTangent(a, b, cc, d, t);
            // A brow runs from the inner end outwards, that is leftwards, so this turn points up,
            // although the same formula points down on the lower lid.
            return P{tan.y, -tan.x};
        };
        // For a thick of 8.4 the part above the curve tapers from 9.0 at the inner end to about
        // 2.4 at the outer; the part below stays 2.94 throughout.
        band(
            cr, curve, normal, [&](double t) { return sh.thick * (1.0 - 0.78 * t) + 0.6; }, sh.thick * 0.35);
        setLinear(cr, a.x, 0, d.x, 0, {{0, c}, {1, lighter(c, 0.18)}});
        cairo_fill(cr);
    });
}

namespace {
// The edge where the lips meet has the same points as in lowerLipPath, only in the opposite
// direction. Change both, or a gap opens between the lips.
void upperLipPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 376, 518);
    cairo_curve_to(cr, 386, 525, 393, 531, 402, 530);
    cairo_curve_to(cr, 407, 530, 410, 527, 412, 526);
    cairo_curve_to(cr, 414, 527, 417, 530, 422, 530);
    cairo_curve_to(cr, 431, 531, 438, 525, 448, 518);
    cairo_curve_to(cr, 436, 514, 424, 512, 412, 513);
    cairo_curve_to(cr, 400, 512, 388, 514, 376, 518);
    cairo_close_path(cr);
}
void lowerLipPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 376, 518);
    cairo_curve_to(cr, 388, 514, 400, 512, 412, 513);
    cairo_curve_to(cr, 424, 512, 436, 514, 448, 518);
    cairo_curve_to(cr, 442, 507, 429, 498, 412, 498);
    cairo_curve_to(cr, 395, 498, 382, 507, 376, 518);
    cairo_close_path(cr);
}
} // namespace

void drawLips(cairo_t* cr, int lips) {
    const Rgb c = palette::kLips[lips];
    // Numbers above 10 are glossy: they get the wide shine and the sparkles, the others just one
    // soft highlight.
    const bool gloss = lips > 10;
    // A small, sweet mouth.
    cairo_save(cr);
    cairo_translate(cr, head::kMouthX, head::kMouthY);
    // Shrinks about the mouth's middle, so the mouth stays centred on its landing point while the
    // paths keep their larger coordinates.
    cairo_scale(cr, 0.88, 0.9);
    cairo_translate(cr, -head::kMouthX, -head::kMouthY);
    lowerLipPath(cr);
    setLinear(cr, 0, 498, 0, 516, {{0, darker(c, 0.12)}, {0.6, c}, {1, darker(c, 0.2)}});
    fillOutline(cr, darker(c, 0.4), 2.2);
    upperLipPath(cr);
    setLinear(cr, 0, 531, 0, 512, {{0, c}, {1, darker(c, 0.25)}});
    fillOutline(cr, darker(c, 0.4), 2.2);
    // Mouth line.
    cairo_move_to(cr, 378, 518);
    cairo_curve_to(cr, 390, 513, 400, 512, 412, 513);
    cairo_curve_to(cr, 424, 512, 434, 513, 446, 518);
    setColor(cr, darker(c, 0.55));
    cairo_set_line_width(cr, lineWidth(cr, 2));
    cairo_stroke(cr);
    if (gloss) {
        // The clip keeps the shine within the lower lip. It is confined to this block because the
        // upper lip's highlight and the sparkles that follow must not be cut off.
        isolated(cr, [&] {
            lowerLipPath(cr);
            cairo_clip(cr);
            ellipse(cr, 410, 506, 22, 5.5);
            setRadial(cr, 410, 506, 0, 22, {{0, palette::kWhite, 0.95}, {1, palette::kWhite, 0}});
            cairo_fill(cr);
            cairo_rectangle(cr, 370, 498, 84, 20);
            setLinear(cr, 370, 0, 454, 0,
                      {{0, palette::kWhite, 0}, {0.5, palette::kWhite, 0.22}, {1, palette::kWhite, 0}});
            cairo_fill(cr);
        });
        ellipse(cr, 398, 525, 7, 2.5);
        setColor(cr, palette::kWhite, 0.75);
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            sparkle(cr, 388 + i * 12, 503 + (i % 2) * 6, 2.4 + (i % 2));
        }
        setColor(cr, palette::kWhite, 0.95);
        cairo_fill(cr);
    } else {
        ellipse(cr, 412, 505, 12, 3.2);
        setRadial(cr, 412, 505, 0, 12, {{0, palette::kWhite, 0.45}, {1, palette::kWhite, 0}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawBlush(cairo_t* cr, int blush) {
    const Rgb c = palette::kBlush[blush];
    const double x = head::kCheekLeftX, y = head::kCheekY;
    bothSides(cr, [&](bool) {
        // Style 9 is small and strong, 2 is wide and flat, 6 is wide at normal height; the rest
        // are 38 by 23.
        const double rx = blush == 9 ? 24 : (blush == 2 || blush == 6 ? 46 : 38);
        const double ry = blush == 9 ? 17 : (blush == 2 ? 19 : 23);
        const double strength = blush == 9 ? 0.85 : 0.7;
        if (blush == 7) {
            heart(cr, x, y, 58);
            setRadial(cr, x, y, 0, 34, {{0, c, 0.85}, {0.7, c, 0.55}, {1, c, 0.1}});
            cairo_fill(cr);
        } else {
            isolated(cr, [&] {
                cairo_translate(cr, x, y);
                // Squashing a circle rather than filling an ellipse squashes the gradient as well,
                // so the colour fades to nothing along the whole rim, not just at the sides.
                cairo_scale(cr, 1, ry / rx);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
                setRadial(cr, 0, 0, 0, rx, {{0, c, strength}, {0.55, c, strength * 0.7}, {1, c, 0}});
                cairo_fill(cr);
            });
        }
        const Rgb accent = darker(c, 0.25);
        // Ornaments go over the patch. Styles 1, 2, 7 and 9 have none: their shape or size is
        // already their mark.
        switch (blush) {
        case 3:
            for (int i = 0; i < 3; ++i) {
                heart(cr, x - 16 + i * 15, y + 2 - (i % 2) * 6, 10);
            }
            setColor(cr, lighter(c, 0.1));
            cairo_fill(cr);
            break;
        case 4:
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, x - 18 + i * 13, y - 8);
                cairo_line_to(cr, x - 12 + i * 13, y + 8);
            }
            setColor(cr, accent, 0.8);
            cairo_set_line_width(cr, lineWidth(cr, 3));
            cairo_stroke(cr);
            break;
        case 5:
            for (int i = 0; i < 6; ++i) {
                // i % 3 is the column and i / 3 the row: the second row of freckles sits 7 to the
                // right and 11 lower, so the two rows are staggered.
                ellipse(cr, x - 18 + (i % 3) * 16 + (i / 3) * 7, y + 6 - (i / 3) * 11, 2.2, 2.2);
            }
            setColor(cr, hex(0xb86a4a), 0.7);
            cairo_fill(cr);
            break;
        case 6:
            ellipse(cr, x, y, 20, 12);
            setColor(cr, c, 0.35);
            cairo_fill(cr);
            break;
        case 8:
            sparkle(cr, x + 14, y + 10, 7);
            sparkle(cr, x - 12, y - 6, 5);
            setColor(cr, palette::kWhite, 0.95);
            cairo_fill(cr);
            break;
        case 10:
            flower(cr, x + 2, y, 13, 5);
            setColor(cr, lighter(c, 0.2), 0.9);
            cairo_fill(cr);
            ellipse(cr, x + 2, y, 4, 4);
            setColor(cr, hex(0xffe070));
            cairo_fill(cr);
            break;
        default:
            break;
        }
    });
}

void drawCheekShine(cairo_t* cr) {
    bothSides(cr, [&](bool) {
        const double x = head::kCheekLeftX, y = head::kCheekY;
        ellipse(cr, x + 6, y + 8, 26, 12);
        setRadial(cr, x + 6, y + 8, 0, 26, {{0, palette::kWhite, 0.6}, {1, palette::kWhite, 0}});
        cairo_fill(cr);
        const double pts[][3] = {
            {x - 14, y + 12, 6}, {x + 16, y + 2, 8}, {x + 2, y - 12, 4.5}, {x - 24, y - 4, 3.5}};
        for (const auto& p : pts) {
            sparkle(cr, p[0], p[1], p[2]);
        }
        setColor(cr, hex(0xfff6d8));
        cairo_fill(cr);
    });
}

namespace {
void shadowPath(cairo_t* cr, bool wing) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, kOuter.x + 1, kOuter.y - 2);
    // Follows the upper lid with its control points 4 lower, so the colour reaches slightly below
    // the lid line and no bare skin shows between them.
    cairo_curve_to(cr, kUpper1.x, kUpper1.y - 4, kUpper2.x, kUpper2.y - 4, kInner.x, kInner.y - 2);
    cairo_curve_to(cr, 396, 636, 390, 664, 362, 671);
    cairo_curve_to(cr, 338, 676, 318, 664, 313, 650);
    // Both branches return to the starting point; the wing first runs out to a tip at (296, 662).
    if (wing) {
        cairo_curve_to(cr, 306, 652, 300, 656, 296, 662);
        cairo_curve_to(cr, 304, 646, 314, 634, kOuter.x + 1, kOuter.y - 2);
    } else {
        cairo_curve_to(cr, 312, 642, 318, 634, kOuter.x + 1, kOuter.y - 2);
    }
    cairo_close_path(cr);
}
} // namespace

void drawEyeShadow(cairo_t* cr, int shadow) {
    const Rgb c = palette::kShadow[shadow];
    // The finish follows from the number alone: even ones are winged, a remainder of 1 by 4 adds
    // the lighter inner half, and multiples of 3 shimmer. Number 6 is winged with shimmer; 9 is
    // unwinged, two-toned and shimmering. Renumbering the palette therefore changes more than
    // colours.
    const bool wing = shadow % 2 == 0;
    eyeSides(cr, [&](bool) {
        shadowPath(cr, wing);
        setLinear(cr, 0, 628, 0, 674,
                  {{0, darker(c, 0.08), 0.95}, {0.55, c, 0.75}, {1, lighter(c, 0.2), 0.05}});
        cairo_fill(cr);
        if (shadow % 4 == 1) { // two tones: lighter inner half
            isolated(cr, [&] {
                shadowPath(cr, wing);
                cairo_clip(cr);
                ellipse(cr, 386, 645, 24, 22);
                setRadial(cr, 386, 645, 0, 24, {{0, lighter(c, 0.55), 0.8}, {1, lighter(c, 0.55), 0}});
                cairo_fill(cr);
            });
        }
        if (shadow % 3 == 0) { // shimmer
            for (int i = 0; i < 9; ++i) {
                // The multipliers spread the dots without a random generator, so each run gives
                // the same picture: the first three fall at (322, 640), (375, 647) and (362, 654),
                // with x staying below 388 and y below 662.
                const double x = 322 + (i * 53) % 66, y = 640 + (i * 29) % 22;
                ellipse(cr, x, y, 1.4, 1.4);
            }
            setColor(cr, palette::kWhite, 0.9);
            cairo_fill(cr);
        }
    });
}

void drawEyeGlow(cairo_t* cr) {
    eyeSides(cr, [&](bool) {
        // The glow is not told the shadow number, so it uses the unwinged outline even over a
        // winged shadow.
        shadowPath(cr, false);
        setLinear(cr, 0, 628, 0, 672, {{0, palette::kWhite, 0.55}, {1, palette::kWhite, 0}});
        cairo_fill(cr);
        const double pts[][3] = {{334, 652, 5}, {352, 664, 7}, {372, 656, 4.5}, {318, 644, 3.5},
                                 {362, 642, 3}, {388, 646, 4}, {344, 640, 2.5}};
        for (const auto& p : pts) {
            sparkle(cr, p[0], p[1], p[2]);
        }
        setColor(cr, hex(0xfff3c4));
        cairo_fill(cr);
    });
}

// These boxes are plain numbers, not worked out from the paths, so they do not follow when
// kEyeScale or a landing point changes.
Box eyesBox() {
    return {290, 578, 244, 118};
}
Box cheeksBox() {
    return {238, 446, 292, 132};
}
Box lipsBox() {
    return {300, 400, 220, 148};
}

} // namespace artgen::face

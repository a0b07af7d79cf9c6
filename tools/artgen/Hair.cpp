/*
 * Draws fifteen hair styles from closed, smoothed outlines, given as flat x, y lists in head
 * space, where y grows upwards. Each style has a front function and some also a back one; kTable
 * picks them by number. Helpers build outlines by mirroring a half or joining a cap with a
 * hairline, then fill, streak and shine them. Within a function the order of calls is the stacking
 * order, so later pieces hide the ends of earlier ones. drawLayer produces a whole layer: it
 * enters head space, cuts back hair around the figure and merges it into the front where a studio
 * has no separate back.
 */
#include "Hair.h"

#include "Body.h"
#include "Canvas.h"
#include "Palette.h"

#include <cmath>
#include <vector>

namespace artgen::hair {
namespace {

using Pts = std::vector<double>;

// A shape symmetric about the face's middle, from its left half: points from the top middle down the
// left side.
Pts sym(Pts left) {
    // The first point lies on the axis and is not mirrored; a last point within 0.5 of the axis is
    // not either, since its twin would fall on it. Four points ending on the axis thus give six:
    // the loop adds the twins of points 2 and 1, going back up so the ring stays in order. At
    // least one point is needed.
    Pts out = left;
    const size_t n = left.size() / 2;
    const bool lastOnAxis = std::fabs(left[2 * (n - 1)] - head::kCenterX) < 0.5;
    for (size_t i = lastOnAxis ? n - 1 : n; i-- > 1;) {
        out.push_back(2 * head::kCenterX - left[2 * i]);
        out.push_back(left[2 * i + 1]);
    }
    return out;
}

Pts mirrored(const Pts& pts) {
    Pts out = pts;
    for (size_t i = 0; i < out.size(); i += 2) {
        out[i] = 2 * head::kCenterX - out[i];
    }
    return out;
}

Pts join(std::initializer_list<Pts> parts) {
    Pts out;
    for (const Pts& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The cap over the skull down to the temples, outer edge, left to right over the top.
const Pts kCapOuterLeft = {276, 640, 272, 690, 280, 740, 304, 782, 350, 808};
const Pts kCapTop = {412, 818};
// Mirror image of the left edge, listed downwards: 350 and 474 both lie 62 from x = 412. Ending at
// the right temple lets the hairline continue from there.
const Pts kCapOuterRight = {474, 808, 520, 782, 544, 740, 552, 690, 548, 640};

enum class Bangs { Blunt, Zigzag, Swept, Parted, Back, Curly };

// The hairline from the right temple to the left one.
Pts hairline(Bangs bangs) {
    switch (bangs) {
    case Bangs::Blunt:
        return {528, 638, 524, 702, 494, 708, 454, 710, 412, 711, 370, 710, 330, 708, 300, 702, 296, 638};
    // Pairs of a low tip and a higher notch, 31 apart from right to left. For i = 0 they are 514,
    // 692 and 500, 711; for i = 1, 483, 687 and 469, 708. The two remainders repeat after 2 and 3
    // steps, so the teeth look uneven.
    case Bangs::Zigzag: {
        Pts p = {528, 640, 522, 704};
        const int tips = 7;
        for (int i = 0; i < tips; ++i) {
            const double x = 506 - i * 31.0;
            p.insert(p.end(), {x + 8, 692.0 - (i % 2) * 5, x - 6, 714.0 - ((i + 1) % 3) * 3});
        }
        p.insert(p.end(), {304, 700, 296, 640});
        return p;
    }
    case Bangs::Swept:
        return {528, 640, 516, 674, 486, 690, 448, 700, 410, 712, 372, 722, 334, 726, 304, 710, 296, 640};
    case Bangs::Parted:
        return {528, 640, 518, 710, 490, 746, 450, 764, 420, 776, 412,
                768, 404, 776, 374, 764, 334, 746, 306, 710, 296, 640};
    case Bangs::Back:
        return {528, 640, 520, 724, 480, 762, 412, 778, 344, 762, 304, 724, 296, 640};
    case Bangs::Curly:
        return {528, 640, 530, 700, 512, 722, 488, 710, 464, 726, 438, 712, 412,
                728, 386, 712, 360, 726, 336, 710, 312, 722, 294, 700, 296, 640};
    }
    return {};
}

// The order closes the ring: up the left side, over the top, down the right, then back along the
// hairline from right to left. Swapping two parts would make the outline cross itself.
Pts cap(Bangs bangs) {
    return join({kCapOuterLeft, kCapTop, kCapOuterRight, hairline(bangs)});
}

// The look of hair: a soft vertical gradient, a darker outline.
void fillHair(cairo_t* cr, Rgb c, double top, double bottom, double shade = 0) {
    // Since y grows upwards, top is the larger number. shade goes into all three stops; back hair
    // passes 0.05 to 0.12 to look darker than the front.
    setLinear(cr, 0, top, 0, bottom,
              {{0, lighter(darker(c, shade), 0.3)}, {0.35, darker(c, shade)}, {1, darker(c, 0.22 + shade)}});
    fillOutline(cr, darker(c, 0.5), 3);
}

void shape(cairo_t* cr, const Pts& pts, Rgb c, double top, double bottom, double shade = 0) {
    smoothClosed(cr, pts, 1.0);
    fillHair(cr, c, top, bottom, shade);
}

// All lines go into one path and are stroked once, so the half-transparent colour does not build
// up where they cross.
void strands(cairo_t* cr, Rgb c, std::initializer_list<Pts> lines) {
    for (const Pts& l : lines) {
        smoothOpen(cr, l, 1.0);
    }
    setColor(cr, darker(c, 0.4), 0.55);
    cairo_set_line_width(cr, lineWidth(cr, 2));
    cairo_stroke(cr);
}

// A glossy band over the top of the head, kept inside `clipShape`.
void shine(cairo_t* cr, const Pts& clipShape, double cy = 700, double r = 100) {
    isolated(cr, [&] {
        smoothClosed(cr, clipShape, 1.0);
        cairo_clip(cr);
        cairo_new_path(cr);
        // Runs from 36 to 144 degrees, over the top. With the default cy and r it goes from y 759
        // at the ends to 800 in the middle, just below the cap's top at 818.
        cairo_arc(cr, head::kCenterX, cy, r, M_PI * 0.2, M_PI * 0.8);
        setColor(cr, palette::kWhite, 0.28);
        cairo_set_line_width(cr, lineWidth(cr, 8));
        cairo_stroke(cr);
        // Five sparkles spread evenly about the top, at 0.28, 0.39, 0.5, 0.61 and 0.72 pi, with
        // sizes 3, 5, 3, 5, 3. They gather in one path for the single fill below.
        for (int i = 0; i < 5; ++i) {
            const double a = M_PI * (0.28 + 0.11 * i);
            sparkle(cr, head::kCenterX + std::cos(a) * r, cy + std::sin(a) * r, 3 + (i % 2) * 2);
        }
        setColor(cr, palette::kWhite, 0.6);
        cairo_fill(cr);
    });
}

void bow(cairo_t* cr, double x, double y, double size, Rgb c, double rotation = 0) {
    isolated(cr, [&] {
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rotation);
        // The bow is drawn around its knot at a nominal size of 40. Its loops end 42 from the
        // middle, so size 64 puts them at 1.6 * 42, about 67.
        cairo_scale(cr, size / 40, size / 40);
        for (const double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 18, 26, side * 46, 22, side * 42, 0);
            cairo_curve_to(cr, side * 40, -20, side * 18, -22, 0, 0);
            cairo_close_path(cr);
            setLinear(cr, 0, 24, 0, -22, {{0, lighter(c, 0.35)}, {1, c}});
            fillOutline(cr, darker(c, 0.4), 2.6);
            cairo_move_to(cr, side * 4, -4);
            cairo_curve_to(cr, side * 8, -22, side * 14, -34, side * 22, -42);
            cairo_line_to(cr, side * 10, -40);
            cairo_close_path(cr);
            setColor(cr, c);
            fillOutline(cr, darker(c, 0.4), 2.6);
        }
        ellipse(cr, 0, 0, 9, 10);
        setColor(cr, lighter(c, 0.15));
        fillOutline(cr, darker(c, 0.4), 2.6);
    });
}

void flowerPin(cairo_t* cr, double x, double y, double r, Rgb petal) {
    flower(cr, x, y, r, 5, 0.3);
    setRadial(cr, x, y, r * 0.2, r, {{0, lighter(petal, 0.5)}, {1, petal}});
    fillOutline(cr, darker(petal, 0.4), 2);
    ellipse(cr, x, y, r * 0.28, r * 0.28);
    setColor(cr, hex(0xffd54a));
    fillOutline(cr, hex(0xd49a1a), 1.5);
}

// A braid: overlapping lobes along a line.
void braid(cairo_t* cr, Rgb c, const Pts& path, double width) {
    const size_t n = path.size() / 2;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double x0 = path[2 * i], y0 = path[2 * i + 1], x1 = path[2 * i + 2], y1 = path[2 * i + 3];
        const double a = std::atan2(y1 - y0, x1 - x0);
        // n points give n - 1 lobes, each a little narrower: with the 9 points of style 8 and
        // width 22 the last has 22 * (1 - 0.25 * 7 / 9), about 17.7.
        const double w = width * (1 - 0.25 * double(i) / n);
        isolated(cr, [&] {
            cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
            cairo_rotate(cr, a + (i % 2 ? 0.35 : -0.35));
            // The half length is 0.75 of the segment, so neighbouring lobes overlap and leave no
            // gap.
            ellipse(cr, 0, 0, std::hypot(x1 - x0, y1 - y0) * 0.75, w);
        });
        // The lobe's path has to outlive the isolated block, so that the gradient is set in head
        // space, untilted. y0 is taken as the upper end, so a braid's points must run downwards.
        fillHair(cr, c, y0 + 20, y1 - 20);
    }
}

void curls(cairo_t* cr, Rgb c, const Pts& centers, double r) {
    for (size_t i = 0; i < centers.size(); i += 2) {
        ellipse(cr, centers[i], centers[i + 1], r, r * 1.05);
        fillHair(cr, c, centers[i + 1] + r, centers[i + 1] - r);
        // cairo_arc joins its start to an existing current point with a line, so the path is
        // cleared first.
        cairo_new_path(cr);
        cairo_arc(cr, centers[i] - r * 0.15, centers[i + 1] + r * 0.1, r * 0.55, M_PI * 0.9, M_PI * 2.1);
        setColor(cr, darker(c, 0.4), 0.5);
        cairo_set_line_width(cr, lineWidth(cr, 2));
        cairo_stroke(cr);
    }
}

Rgb colourOf(int style) {
    return palette::kHair[style];
}

// Long hair behind the head ending in a soft wavy edge at `bottom`.
Pts longBack(double bottom, double flare, bool wavy) {
    Pts left = {412, 822, 338, 810, 280, 766, 254, 696, 250, 610, 244, 520};
    const double span = 520 - bottom;
    for (int i = 1; i <= 4; ++i) {
        // Four steps of a fifth of the span, leaving the last fifth to the hem; bottom must lie
        // below 520. Wavy hair with bottom 120 and flare 34 gets 227.5, 440; 233, 360; 210.5, 280
        // and 216, 200.
        const double y = 520 - span * i / 5.0;
        const double x = 244 - flare * i / 4.0 + (wavy ? ((i % 2) ? -8 : 6) : 0);
        left.insert(left.end(), {x, y});
    }
    const double x0 = 244 - flare;
    if (wavy) {
        // The wavy hem dips to bottom - 4 near the side and rises to bottom + 40 in the middle.
        // Ending on the axis lets sym use that point once for both halves.
        left.insert(left.end(), {x0 + 6, bottom + 10, x0 + 26, bottom - 4, x0 + 50, bottom + 16, x0 + 78,
                                 bottom + 4, x0 + 108, bottom + 24, 412, bottom + 40});
    } else {
        left.insert(left.end(), {x0 + 4, bottom, x0 + 60, bottom - 2, 412, bottom});
    }
    return sym(left);
}

// Style-by-style drawing.
void back1(cairo_t* cr) {
    const Rgb c = colourOf(1);
    const Pts back = longBack(120, 34, true);
    shape(cr, back, c, 820, 120, 0.12);
    strands(cr, c, {{280, 700, 262, 560, 250, 400, 232, 200}, {544, 700, 562, 560, 574, 400, 592, 200}});
}
void front1(cairo_t* cr) {
    const Rgb c = colourOf(1);
    const Pts lock = {278, 652, 262, 600, 250, 520, 246, 430, 254, 350, 266, 292,
                      286, 246, 296, 300, 292, 380, 284, 460, 280, 540, 282, 610};
    shape(cr, lock, c, 650, 250);
    shape(cr, mirrored(lock), c, 650, 250);
    // The cap follows the locks so that its lower edge covers their tops, which reach y 652 while
    // the cap comes down to 640.
    const Pts f = cap(Bangs::Swept);
    shape(cr, f, c, 820, 640);
    strands(cr, c,
            {{320, 780, 360, 740, 380, 712}, {430, 800, 470, 740, 490, 684}, {266, 560, 262, 440, 276, 320}});
    shine(cr, f);
}

void back2(cairo_t* cr) {
    const Rgb c = colourOf(2);
    shape(cr, sym({412, 820, 336, 806, 280, 762, 258, 690, 262, 620, 290, 560, 350, 520, 412, 510}), c, 820,
          520, 0.12);
}
void tails2(cairo_t* cr) {
    const Rgb c = colourOf(2);
    const Pts tail = {268, 762, 228, 732, 200, 650, 188, 540, 194, 420, 210, 320, 226, 250,
                      246, 210, 252, 280, 252, 380, 254, 480, 258, 580, 266, 680, 284, 742};
    shape(cr, tail, c, 770, 210);
    shape(cr, mirrored(tail), c, 770, 210);
    strands(cr, c, {{250, 720, 220, 600, 214, 420, 232, 260}, {574, 720, 604, 600, 610, 420, 592, 260}});
}
void front2(cairo_t* cr) {
    const Rgb c = colourOf(2);
    const Pts f = cap(Bangs::Blunt);
    shape(cr, f, c, 820, 640);
    strands(cr, c,
            {{340, 800, 336, 740, 338, 702}, {412, 812, 412, 750, 410, 704}, {484, 800, 488, 740, 486, 702}});
    shine(cr, f);
    // The bows sit over the roots of the tails, whose outline starts at 268, 762. Both are 144
    // from x = 412, and their angles have opposite signs to match.
    bow(cr, 268, 758, 42, hex(0xff5fa0), 0.4);
    bow(cr, 556, 758, 42, hex(0xff5fa0), -0.4);
}

// This style has no back function, so the two curtains, down to y 446, are all of its length.
void front3(cairo_t* cr) {
    const Rgb c = colourOf(3);
    const Pts curtain = {282, 700, 266, 630, 258, 550, 262, 490, 282, 456, 314,
                         446, 326, 462, 312, 474, 306, 540, 304, 620, 300, 690};
    shape(cr, curtain, c, 700, 450);
    shape(cr, mirrored(curtain), c, 700, 450);
    const Pts f = join({kCapOuterLeft, kCapTop, kCapOuterRight, hairline(Bangs::Blunt)});
    shape(cr, f, c, 820, 640);
    strands(cr, c, {{300, 760, 284, 660, 282, 520}, {524, 760, 540, 660, 542, 520}});
    shine(cr, f, 704, 98);
}

void back4(cairo_t* cr) {
    const Rgb c = colourOf(4);
    shape(cr, longBack(-520, 22, false), c, 820, -520, 0.12);
    strands(cr, c,
            {{270, 700, 256, 400, 240, 0, 232, -400},
             {554, 700, 568, 400, 584, 0, 592, -400},
             {300, 500, 296, 100, 292, -300},
             {524, 500, 528, 100, 532, -300}});
}
void front4(cairo_t* cr) {
    const Rgb c = colourOf(4);
    const Pts lock = {290, 664, 282, 600, 280, 530, 282, 470, 314, 470, 314, 540, 310, 610, 306, 660};
    shape(cr, lock, c, 660, 470);
    shape(cr, mirrored(lock), c, 660, 470);
    const Pts f = cap(Bangs::Blunt);
    shape(cr, f, c, 820, 640);
    strands(cr, c,
            {{330, 790, 328, 740, 330, 704},
             {380, 812, 378, 750, 378, 704},
             {444, 812, 446, 750, 446, 704},
             {494, 790, 496, 740, 494, 704}});
    shine(cr, f);
}

void back5(cairo_t* cr) {
    const Rgb c = colourOf(5);
    // Not mirrored: the tail hangs on one side only and starts near the scrunchie that front5
    // draws at 470, 818.
    const Pts tail = {452, 812, 506, 850, 566, 840, 604, 790, 618, 700, 610, 600, 590,
                      510, 566, 440, 572, 520, 574, 600, 568, 690, 548, 760, 500, 800};
    shape(cr, tail, c, 850, 440, 0.08);
    strands(cr, c, {{520, 830, 584, 790, 596, 680, 584, 540}});
}
void front5(cairo_t* cr) {
    const Rgb c = colourOf(5);
    const Pts f = join({kCapOuterLeft, kCapTop, kCapOuterRight, hairline(Bangs::Back)});
    shape(cr, f, c, 820, 640);
    strands(cr, c,
            {{330, 760, 380, 796, 450, 812}, {300, 700, 340, 770, 420, 808}, {524, 700, 500, 770, 460, 806}});
    // A loose strand and the scrunchie.
    shape(cr, {330, 740, 316, 700, 318, 650, 326, 610, 332, 660, 334, 710}, c, 740, 610);
    ellipse(cr, 470, 818, 26, 18);
    setRadial(cr, 464, 824, 2, 26, {{0, hex(0xfff07a)}, {1, hex(0xf2b51c)}});
    fillOutline(cr, hex(0xb07a10), 2.4);
    shine(cr, f, 690, 104);
}

void front6(cairo_t* cr) {
    const Rgb c = colourOf(6);
    const Pts f = {276, 644, 262, 700, 272, 760, 304, 800, 352, 824, 412, 832, 476, 822,
                   524, 796, 552, 752, 556, 696, 544, 640, 530, 672, 506, 686, 476, 676,
                   446, 694, 414, 700, 388, 714, 356, 708, 328, 716, 306, 698, 292, 664};
    shape(cr, f, c, 830, 640);
    // Tufts over the ears.
    shape(cr, {270, 660, 262, 640, 272, 628, 284, 640}, c, 660, 628);
    shape(cr, {554, 660, 562, 640, 552, 628, 540, 640}, c, 660, 628);
    strands(cr, c, {{330, 790, 370, 760, 400, 716}, {440, 810, 470, 760, 478, 690}});
    shine(cr, f, 708, 102);
}

void front7(cairo_t* cr) {
    const Rgb c = colourOf(7);
    // The buns come first so that the cap hides their lower part; they span y 766 to 858.
    for (const double x : {322.0, 502.0}) {
        ellipse(cr, x, 812, 50, 46);
        fillHair(cr, c, 858, 766);
        cairo_new_path(cr);
        cairo_arc(cr, x, 812, 30, M_PI * 0.1, M_PI * 1.4);
        setColor(cr, darker(c, 0.4), 0.55);
        cairo_set_line_width(cr, lineWidth(cr, 2.4));
        cairo_stroke(cr);
    }
    const Pts f = cap(Bangs::Zigzag);
    shape(cr, f, c, 820, 640);
    for (const double x : {322.0, 502.0}) {
        sparkle(cr, x + 30, 850, 9);
        setColor(cr, hex(0xfff2a8));
        fillOutline(cr, hex(0xd9a93a), 1.6);
    }
    // Wisps below the buns.
    shape(cr, {282, 650, 268, 600, 270, 540, 284, 500, 290, 560, 292, 620}, c, 650, 500);
    shape(cr, mirrored({282, 650, 268, 600, 270, 540, 284, 500, 290, 560, 292, 620}), c, 650, 500);
    shine(cr, f);
}

void back8(cairo_t* cr) {
    const Rgb c = colourOf(8);
    shape(cr, sym({412, 820, 336, 806, 278, 760, 254, 690, 252, 600, 262, 520, 300, 470, 360, 450, 412, 448}),
          c, 820, 450, 0.12);
}
void front8(cairo_t* cr) {
    const Rgb c = colourOf(8);
    const Pts f = cap(Bangs::Swept);
    shape(cr, f, c, 820, 640);
    // A single braid, drawn over the cap. It ends at 296, 262, where the tuft below takes over,
    // and the small tie drawn after both covers the join.
    braid(cr, c, {286, 650, 272, 600, 262, 548, 258, 496, 262, 444, 268, 394, 276, 346, 286, 300, 296, 262},
          22);
    shape(cr, {296, 268, 280, 236, 286, 200, 302, 180, 316, 204, 316, 240}, c, 270, 180);
    ellipse(cr, 294, 270, 15, 9);
    setColor(cr, hex(0x56c6f0));
    fillOutline(cr, hex(0x2a7ca8), 2);
    strands(cr, c, {{330, 790, 380, 760, 420, 712}, {440, 806, 486, 760, 510, 678}});
    shine(cr, f);
}

void back9(cairo_t* cr) {
    const Rgb c = colourOf(9);
    // The bun spans y 794 to 898 while the cap reaches 818, so front9 has to be painted over it to
    // hide the foot.
    ellipse(cr, 412, 846, 62, 52);
    fillHair(cr, c, 898, 794, 0.05);
    cairo_new_path(cr);
    cairo_arc(cr, 412, 846, 38, M_PI * 0.15, M_PI * 1.6);
    setColor(cr, darker(c, 0.4), 0.55);
    cairo_set_line_width(cr, lineWidth(cr, 2.4));
    cairo_stroke(cr);
}
void front9(cairo_t* cr) {
    const Rgb c = colourOf(9);
    const Pts f = cap(Bangs::Parted);
    shape(cr, f, c, 820, 640);
    const Pts wisp = {288, 680, 272, 620, 270, 560, 280, 500, 290, 540, 294, 610};
    shape(cr, wisp, c, 680, 500);
    shape(cr, mirrored(wisp), c, 680, 500);
    strands(cr, c, {{404, 800, 380, 770, 340, 738}, {420, 800, 444, 770, 484, 738}});
    shine(cr, f);
    // A band at the base of the bun.
    cairo_move_to(cr, 362, 810);
    cairo_curve_to(cr, 390, 800, 434, 800, 462, 810);
    setColor(cr, hex(0xffd54a));
    cairo_set_line_width(cr, lineWidth(cr, 8));
    cairo_stroke(cr);
}

void back10(cairo_t* cr) {
    const Rgb c = colourOf(10);
    shape(cr, sym({412, 836, 330, 822, 270, 780, 240, 700, 232, 600, 222, 500, 212,
                   400, 204, 300, 212, 200, 236, 150, 280, 170, 330, 200, 412, 220}),
          c, 836, 150, 0.12);
    curls(cr, darker(c, 0.1), {222, 240, 212, 330, 602, 240, 612, 330, 228, 430, 596, 430}, 24);
}
void front10(cairo_t* cr) {
    const Rgb c = colourOf(10);
    curls(cr, c, {262, 590, 256, 520, 262, 450, 276, 384, 562, 590, 568, 520, 562, 450, 548, 384}, 22);
    const Pts f = cap(Bangs::Curly);
    shape(cr, f, c, 820, 640);
    // These must follow the cap: their centres, y 718 to 730, lie along its fringe, and the cap
    // would otherwise cover them.
    curls(cr, c, {330, 722, 376, 728, 420, 730, 464, 726, 506, 718}, 15);
    shine(cr, f, 706, 98);
}

void back11(cairo_t* cr) {
    const Rgb c = colourOf(11);
    shape(cr, longBack(-120, 40, true), c, 820, -120, 0.12);
    strands(cr, c, {{276, 700, 258, 500, 240, 200, 226, -50}, {548, 700, 566, 500, 584, 200, 598, -50}});
}
void front11(cairo_t* cr) {
    const Rgb c = colourOf(11);
    const Pts lock = {282, 660, 266, 600, 256, 520, 254, 440, 262, 370,
                      278, 320, 290, 372, 290, 450, 288, 540, 292, 620};
    shape(cr, lock, c, 660, 320);
    shape(cr, mirrored(lock), c, 660, 320);
    const Pts f = cap(Bangs::Parted);
    shape(cr, f, c, 820, 640);
    shine(cr, f);
    const Rgb petals[] = {hex(0xff6f9f), hex(0xffb03a), hex(0x7fc8ff), hex(0xff6f9f),
                          hex(0xb98aff), hex(0xffb03a), hex(0x7fc8ff)};
    for (int i = 0; i < 7; ++i) {
        // Seven flowers from 0.12 to 0.88 pi on an ellipse of 142 by 118. The first sits 132 to
        // the right at y 733, the fourth on top at y 808, close to the cap's edge.
        const double a = M_PI * (0.12 + 0.76 * i / 6.0);
        const double x = head::kCenterX + std::cos(a) * 142, y = 690 + std::sin(a) * 118;
        isolated(cr, [&] {
            cairo_translate(cr, x, y);
            // After this turn the local y axis runs along the garland, so the leaf points towards
            // the next flower. The flower drawn afterwards covers the leaf's near end.
            cairo_rotate(cr, a);
            ellipse(cr, 0, 20, 6, 13);
            setColor(cr, hex(0x6cc46a));
            fillOutline(cr, hex(0x3a8a3c), 1.6);
        });
        flowerPin(cr, x, y, 20, petals[i]);
    }
}

void back12(cairo_t* cr) {
    const Rgb c = colourOf(12);
    // The hair gathered behind the head towards the tie below the right ear.
    shape(cr, sym({412, 822, 336, 808, 280, 764, 256, 694, 256, 620, 276, 560, 330, 520, 412, 508}), c, 822,
          508, 0.12);
}
void front12(cairo_t* cr) {
    const Rgb c = colourOf(12);
    // A side ponytail tied below the right ear and laid over the shoulder.
    const Pts tail = {540, 566, 566, 540, 580, 480, 576, 410, 560, 340, 540, 290,
                      520, 250, 512, 296, 520, 350, 532, 410, 536, 470, 528, 530};
    // The tail belongs to the front, so drawLayer does not cut it around the body as it does back
    // hair.
    shape(cr, tail, c, 566, 250);
    strands(cr, c, {{552, 540, 562, 460, 548, 360, 528, 290}});
    const Pts f = cap(Bangs::Swept);
    shape(cr, f, c, 820, 640);
    // The hair swept from the right temple down to the tie.
    shape(cr, {548, 650, 556, 610, 552, 572, 540, 556, 532, 580, 536, 620}, c, 650, 556);
    strands(cr, c, {{320, 780, 370, 740, 400, 712}, {450, 806, 480, 750, 500, 676}});
    shine(cr, f);
    bow(cr, 546, 562, 38, hex(0xffffff), -0.3);
}

void front13(cairo_t* cr) {
    const Rgb c = colourOf(13);
    // Fourteen curls form the outer shape, as this style has no back function; the cap then covers
    // the inner part of the upper ones.
    curls(cr, c, {268, 680, 258, 620, 262, 560, 280, 512, 556, 680, 566, 620, 562, 560,
                  544, 512, 300, 760, 340, 800, 388, 820, 436, 820, 484, 800, 524, 760},
          28);
    const Pts f = cap(Bangs::Curly);
    shape(cr, f, c, 820, 640);
    curls(cr, c, {320, 718, 364, 726, 412, 730, 460, 726, 504, 718}, 16);
    shine(cr, f, 710, 96);
}

void back14(cairo_t* cr) {
    const Rgb c = colourOf(14);
    shape(cr, longBack(-540, 64, true), c, 820, -540, 0.12);
    strands(cr, c,
            {{274, 700, 250, 500, 226, 200, 236, -100, 210, -400},
             {550, 700, 574, 500, 598, 200, 588, -100, 614, -400}});
}
void front14(cairo_t* cr) {
    const Rgb c = colourOf(14);
    const Pts lock = {280, 656, 262, 600, 250, 530, 256, 460, 246, 390, 252, 320, 268,
                      262, 286, 230, 290, 300, 280, 380, 286, 460, 282, 540, 286, 610};
    shape(cr, lock, c, 660, 230);
    shape(cr, mirrored(lock), c, 660, 230);
    const Pts f = cap(Bangs::Parted);
    shape(cr, f, c, 820, 640);
    shine(cr, f);
    // Starfish clip.
    star(cr, 514, 770, 24, 11, 5, 0.2);
    setRadial(cr, 514, 770, 2, 24, {{0, hex(0xffe08a)}, {1, hex(0xff8a5a)}});
    fillOutline(cr, hex(0xc0562a), 2.2);
}

void back15(cairo_t* cr) {
    const Rgb c = colourOf(15);
    shape(cr, longBack(160, 20, true), c, 820, 160, 0.12);
}
void front15(cairo_t* cr) {
    const Rgb c = colourOf(15);
    const Pts f = cap(Bangs::Swept);
    shape(cr, f, c, 820, 640);
    const Pts lock = {280, 652, 266, 600, 262, 540, 270, 480, 286, 520, 290, 590};
    // One lock on one side, drawn over the cap, unlike the paired locks of styles 1, 4, 11 and 14,
    // which go under it.
    shape(cr, lock, c, 650, 480);
    strands(cr, c, {{330, 790, 370, 750, 400, 714}, {444, 806, 480, 754, 504, 676}});
    shine(cr, f);
    bow(cr, 540, 808, 64, hex(0xff4f7a), -0.25);
}

struct Style {
    void (*back)(cairo_t*);
    void (*front)(cairo_t*);
};

// Slot 0 is a filler so that styles can count from 1. back may be null, but front must be set,
// because drawFront calls it without a test. A new style with back hair also needs its bit in the
// masks of drawLayer.
const Style kTable[kStyles + 1] = {
    {nullptr, nullptr}, {back1, front1},    {back2, front2},   {nullptr, front3},
    {back4, front4},    {back5, front5},    {nullptr, front6}, {nullptr, front7},
    {back8, front8},    {back9, front9},    {back10, front10}, {back11, front11},
    {back12, front12},  {nullptr, front13}, {back14, front14}, {back15, front15},
};

} // namespace

bool hasBack(int style) {
    return kTable[style].back != nullptr;
}

// Exactly the styles whose back hair reaches below y 0 (-520, -120 and -540). drawLayer leaves
// them uncut in the dress-up studio, so keep this list in step with those lengths.
bool backBehindBody(int style) {
    return style == 4 || style == 11 || style == 14;
}

// The tails go first so that the hair behind the head lies over their roots. withTails has an
// effect on style 2 alone.
void drawBack(cairo_t* cr, int style, bool withTails) {
    if (style == 2 && withTails) {
        drawTails(cr);
    }
    if (kTable[style].back) {
        kTable[style].back(cr);
    }
}

void drawTails(cairo_t* cr) {
    tails2(cr);
}

void drawFront(cairo_t* cr, int style) {
    kTable[style].front(cr);
}

void drawLayer(cairo_t* cr, Studio studio, int style, Part part) {
    // One bit per style, set where the studio has a separate back layer. 0x4D16 holds bits 1, 2,
    // 4, 8, 10, 11 and 14; 0xDF36 adds 5, 9, 12 and 15 and so matches every non-null back in
    // kTable. Style 5, for example, gives 0 for make-up and 1 for dress-up.
    const uint32_t backs = studio == Studio::Makeup ? 0x4D16u : 0xDF36u;
    const bool ownBack = (backs >> style) & 1u;
    // Back hair drawn above the figure is cut out around it, so it only shows beside the body.
    const auto cutBack = [&](const std::function<void()>& drawInHeadSpace) {
        // The hair gets a group of its own, because the erase would otherwise also remove what is
        // already on the canvas where the figure stands.
        cairo_push_group(cr);
        isolated(cr, [&] {
            enterHeadSpace(cr, studio);
            drawInHeadSpace();
        });
        // Cut along the outside of the figure's outline, so the outline stays whole and no gap shows.
        if (studio == Studio::Makeup) {
            // Make-up cuts every style, even the long ones. The erase runs after the isolated
            // block, so the silhouette is placed in the caller's space and not in head space.
            body::erase(cr, body::bustSilhouette(), 1.6);
        } else if (!backBehindBody(style)) {
            body::erase(cr, body::silhouette(), 0.9);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    };
    switch (part) {
    case Part::Back:
        // In the make-up studio the tails are part of the back layer; in dress-up they come
        // through Part::Tails instead.
        cutBack([&] { drawBack(cr, style, studio == Studio::Makeup); });
        break;
    case Part::Tails:
        cutBack([&] { drawTails(cr); });
        break;
    case Part::Front:
        // True only for styles 5, 9, 12 and 15 in the make-up studio: their back hair has no layer
        // of its own, so it is painted here under the front, cut in the same way.
        if (!ownBack && hasBack(style)) {
            cutBack([&] { drawBack(cr, style, true); });
        }
        isolated(cr, [&] {
            enterHeadSpace(cr, studio);
            drawFront(cr, style);
        });
        break;
    }
}

} // namespace artgen::hair

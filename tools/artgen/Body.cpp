/*
 * Draws the figure for the dress-up and makeup pictures: outlines as cairo paths first, then
 * finished drawings built from them. The path functions leave painting to their callers, so one
 * outline can serve for filling, clipping and erasing; arms, silhouette and bustSilhouette bundle
 * them into lists for that. Here y grows upwards and `right` means the larger x. The dress-up body
 * has its own coordinates and reaches the head through enterHeadSpace, while the bust is drawn in
 * the same coordinates as the face.
 */
#include "Body.h"

#include "Canvas.h"
#include "Doll.h"
#include "Face.h"
#include "Palette.h"

#include <cmath>

namespace artgen::body {

// Turns a centre line into a closed outline. xyw holds triples of x, y and half width, so a w of
// 23 makes the limb 46 across. The points go up one side, around the end, back down the other side
// and around the start: 2n + 6 in all, 16 for a limb of five triples. It needs at least two
// triples, and the neighbours of a point must not coincide, as their distance is a divisor.
void limbPath(cairo_t* cr, const std::vector<double>& xyw) {
    const size_t n = xyw.size() / 3;
    std::vector<double> left, right;
    const auto x = [&](size_t i) { return xyw[3 * i]; };
    const auto y = [&](size_t i) { return xyw[3 * i + 1]; };
    const auto w = [&](size_t i) { return xyw[3 * i + 2]; };
    std::vector<double> nx(n), ny(n);
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour; the first and
        // last points stand in for the neighbour they lack.
        const size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : i;
        double dx = x(b) - x(a), dy = y(b) - y(a);
        const double len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
        // The direction turned by 90 degrees: a limb going straight up, (0, 1), gets the normal
        // (-1, 0).
        nx[i] = -dy;
        ny[i] = dx;
    }
    std::vector<double> pts;
    for (size_t i = 0; i < n; ++i) {
        pts.push_back(x(i) + nx[i] * w(i));
        pts.push_back(y(i) + ny[i] * w(i));
    }
    // Round end: half circle around the last point.
    const double endAngle = std::atan2(ny[n - 1], nx[n - 1]);
    for (int k = 1; k < 4; ++k) {
        // Steps of 45 degrees lead from one side to the other by way of the limb's direction. For
        // a limb going straight up, endAngle is 180 degrees and the three points lie at 135, 90
        // and 45, so the cap reaches w beyond the last point.
        const double a = endAngle - k * M_PI / 4;
        pts.push_back(x(n - 1) + std::cos(a) * w(n - 1));
        pts.push_back(y(n - 1) + std::sin(a) * w(n - 1));
    }
    for (size_t i = n; i-- > 0;) {
        pts.push_back(x(i) - nx[i] * w(i));
        pts.push_back(y(i) - ny[i] * w(i));
    }
    // Starts from the opposite normal, so the same steps turn around the back of the first point
    // and close the outline.
    const double startAngle = std::atan2(-ny[0], -nx[0]);
    for (int k = 1; k < 4; ++k) {
        const double a = startAngle - k * M_PI / 4;
        pts.push_back(x(0) + std::cos(a) * w(0));
        pts.push_back(y(0) + std::sin(a) * w(0));
    }
    smoothClosed(cr, pts, 0.9);
}

void torsoPath(cairo_t* cr) {
    smoothClosed(cr, {392, 716, 377, 710, 355, 704, 345, 690, 350, 664, 355, 640, 362, 616, 368, 592, 364,
                      566, 354, 532, 359, 507, 384, 493, 401, 490, 418, 493, 443, 507, 448, 532, 438, 566,
                      434, 592, 440, 616, 447, 640, 452, 664, 457, 690, 447, 704, 425, 710, 410, 716});
}

void legPath(cairo_t* cr, bool right) {
    if (right) {
        // The last heights go through shinY, as do those of footPath, so that leg and foot move
        // together. The foot starts at 236, between the leg's last two values of 300 and 230,
        // which makes the two overlap.
        limbPath(cr,
                 {423, 518, 23, 417, 440, 18.5, 409, 352, 11.5, 407, shinY(300), 12.5, 402, shinY(230), 7.2});
    } else {
        limbPath(cr,
                 {379, 518, 23, 374, 440, 18.5, 367, 352, 11.5, 366, shinY(300), 12.5, 362, shinY(230), 7.2});
    }
}

void footPath(cairo_t* cr, bool right) {
    if (right) {
        limbPath(cr, {402, shinY(236), 7.5, 405, shinY(208), 9, 409, shinY(188), 7});
    } else {
        limbPath(cr, {362, shinY(236), 7.5, 358, shinY(208), 9, 353, shinY(188), 7});
    }
}

void armPath(cairo_t* cr, bool right) {
    if (right) {
        // This arm drops to the elbow at y 611 and rises again to the wrist at 655, where the
        // waving hand starts; the other one hangs down to 548.
        limbPath(cr,
                 {444, 692, 11.6, 455, 655, 10, 462, 624, 8.8, 470, 611, 8, 488, 629, 7.2, 507, 655, 6.3});
    } else {
        limbPath(cr, {358, 692, 11.6, 340, 652, 10, 327, 614, 8.8, 315, 578, 7.2, 305, 548, 6.3});
    }
}

// The part of an arm that hangs in front of clothes (below the shoulder).
void foreArmPath(cairo_t* cr, bool right) {
    if (right) {
        // The last three triples repeat those of armPath, and so do the other arm's. Change them
        // together, or the forearm no longer lies on the arm beneath it.
        limbPath(cr, {462, 634, 9.2, 464, 620, 8.6, 470, 611, 8, 488, 629, 7.2, 507, 655, 6.3});
    } else {
        limbPath(cr, {337, 645, 9.8, 327, 614, 8.8, 315, 578, 7.2, 305, 548, 6.3});
    }
}

void handPath(cairo_t* cr, bool right) {
    if (right) {
        // Open and waving, palm to the front.
        smoothClosed(cr, {503, 655, 501, 667, 497, 675, 493, 682, 496, 687, 503, 682, 505, 680, 504,
                          691, 503, 701, 506, 705, 509, 701, 509, 691, 511, 693, 511, 706, 514, 709,
                          517, 706, 516, 693, 518, 692, 520, 704, 523, 706, 525, 702, 522, 690, 524,
                          687, 528, 697, 531, 698, 532, 693, 527, 681, 526, 671, 522, 661, 514, 651},
                     0.9);
    } else {
        // Relaxed, hanging by the hip.
        smoothClosed(cr, {297, 549, 292, 535, 290, 519, 292, 506, 298, 500, 306, 503,
                          309, 513, 313, 521, 316, 530, 313, 537, 309, 533, 311, 547},
                     0.9);
    }
}

std::vector<PathFn> arms() {
    return {[](cairo_t* cr) { foreArmPath(cr, false); }, [](cairo_t* cr) { handPath(cr, false); },
            [](cairo_t* cr) { foreArmPath(cr, true); }, [](cairo_t* cr) { handPath(cr, true); }};
}

namespace {
void neckPath(cairo_t* cr) {
    // The path is used after isolated has returned, which works because cairo keeps the current
    // path outside its saved state. The caller's stroke then has the line width of body space, not
    // head space.
    isolated(cr, [&] {
        enterHeadSpace(cr, Studio::Dressup);
        smoothClosed(cr, {386, 500, 384, 430, 380, 380, 412, 362, 444, 380, 440, 430, 438, 500});
    });
}
void headPath(cairo_t* cr) {
    isolated(cr, [&] {
        enterHeadSpace(cr, Studio::Dressup);
        face::outlinePath(cr);
        face::earsPath(cr);
    });
}
} // namespace

std::vector<PathFn> silhouette() {
    std::vector<PathFn> parts = {torsoPath,
                                 [](cairo_t* cr) { armPath(cr, false); },
                                 [](cairo_t* cr) { armPath(cr, true); },
                                 [](cairo_t* cr) { legPath(cr, false); },
                                 [](cairo_t* cr) { legPath(cr, true); },
                                 [](cairo_t* cr) { footPath(cr, false); },
                                 [](cairo_t* cr) { footPath(cr, true); },
                                 neckPath,
                                 headPath};
    // The whole arms are in the list already, but the hands come only from here. The forearms are
    // thus covered twice, which does no harm in a union.
    for (PathFn& arm : arms()) {
        parts.push_back(arm);
    }
    return parts;
}

void erase(cairo_t* cr, const std::vector<PathFn>& shapes, double grow) {
    cairo_save(cr);
    // DEST_OUT removes what lies under the source in proportion to its alpha, so only the 1
    // matters here and the black does not.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    for (const PathFn& shape : shapes) {
        cairo_new_path(cr);
        shape(cr);
        cairo_fill_preserve(cr);
        if (grow > 0) {
            // A stroke is centred on its path, so half of it falls outside: a grow of 3 needs a
            // line of 6 to clear 3 more units around the shape.
            cairo_set_line_width(cr, 2 * grow);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

void fillUnion(cairo_t* cr, const std::vector<PathFn>& shapes, const std::function<void()>& setFill,
               double outlineWidth) {
    // All outlines are stroked before anything is filled. The fills then hide the inner half of
    // each line and the lines where shapes overlap, leaving one contour around the union; hence
    // the doubled width. Filling shape by shape would leave seams at the joints.
    setColor(cr, palette::kSkinLine);
    cairo_set_line_width(cr, lineWidth(cr, outlineWidth) * 2);
    for (const PathFn& shape : shapes) {
        cairo_new_path(cr);
        shape(cr);
        cairo_stroke(cr);
    }
    for (const PathFn& shape : shapes) {
        cairo_new_path(cr);
        shape(cr);
        // Runs with the shape's path already in place, so setFill may set the source but must not
        // touch the path. The colour should be opaque, or the hidden lines show through.
        setFill();
        cairo_fill(cr);
    }
}

namespace {
void skinAcross(cairo_t* cr, double x0, double x1) {
    // The colour depends on x alone, so parts that share x0 and x1 match where they meet. For 340
    // to 465 the lightest spot is at 340 + 0.7 * 125 = 427.5.
    setLinear(cr, x0, 0, x1, 0,
              {{0, palette::kSkinShade},
               {0.35, palette::kSkin},
               {0.7, lighter(palette::kSkin, 0.25)},
               {1, palette::kSkinShade}});
}

void drawUnderwear(cairo_t* cr) {
    const Rgb c = hex(0xfdf1f6), line = hex(0xd9a6bd);
    isolated(cr, [&] {
        torsoPath(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 330, 600, 140, 60);
        setLinear(cr, 0, 660, 0, 600, {{0, c}, {1, hex(0xf6dce8)}});
        cairo_fill(cr);
        cairo_move_to(cr, 330, 658);
        cairo_curve_to(cr, 370, 666, 430, 666, 470, 658);
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth(cr, 2));
        cairo_stroke(cr);
    });
    // Drawn outside the clipped block because it reaches past the torso onto the tops of the legs.
    smoothClosed(cr,
                 {360, 548, 401, 540, 442, 548, 446, 512, 430, 480, 404, 486, 398, 486, 372, 480, 356, 512});
    setLinear(cr, 0, 550, 0, 480, {{0, c}, {1, hex(0xf6dce8)}});
    fillOutline(cr, line, 2);
}
} // namespace

void drawDressupBody(cairo_t* cr) {
    const auto skin = [cr] { skinAcross(cr, 340, 465); };
    // Arms first: the rounded shoulders of the torso cover their tops.
    fillUnion(cr, {[](cairo_t* c) { armPath(c, false); }, [](cairo_t* c) { handPath(c, false); }}, skin, 1.5);
    // Each arm is a union of its own, which keeps its contour apart from the body's; within it,
    // arm and hand join without a line.
    fillUnion(cr, {[](cairo_t* c) { armPath(c, true); }, [](cairo_t* c) { handPath(c, true); }}, skin, 1.5);
    fillUnion(cr,
              {[](cairo_t* c) { legPath(c, false); }, [](cairo_t* c) { legPath(c, true); },
               [](cairo_t* c) { footPath(c, false); }, [](cairo_t* c) { footPath(c, true); }, torsoPath,
               neckPath},
              skin, 1.6);
    // Knees and collarbones, lightly.
    for (const double x : {367.0, 409.0}) {
        // The two x values are the knee centres of legPath, so these marks have to move with the
        // legs.
        cairo_move_to(cr, x - 5, 356);
        cairo_curve_to(cr, x - 2, 351, x + 2, 351, x + 5, 356);
    }
    cairo_move_to(cr, 378, 706);
    cairo_curve_to(cr, 386, 702, 393, 702, 398, 704);
    cairo_move_to(cr, 424, 706);
    cairo_curve_to(cr, 416, 702, 409, 702, 404, 704);
    setColor(cr, palette::kSkinLine, 0.5);
    cairo_set_line_width(cr, lineWidth(cr, 1.2));
    cairo_stroke(cr);
    drawUnderwear(cr);
    isolated(cr, [&] {
        enterHeadSpace(cr, Studio::Dressup);
        // Shadow of the chin on the neck.
        isolated(cr, [&] {
            // Repeats the points of neckPath, as head space is already entered and calling
            // neckPath would enter it a second time. Keep both lists equal.
            smoothClosed(cr, {386, 500, 384, 430, 380, 380, 412, 362, 444, 380, 440, 430, 438, 500});
            cairo_clip(cr);
            ellipse(cr, 412, 470, 60, 30);
            setColor(cr, palette::kSkinShade, 0.8);
            cairo_fill(cr);
        });
        face::drawBase(cr);
    });
}

void bustPath(cairo_t* cr, double bottom) {
    // Mirrored about x = 412: the x values of each pair add up to 824, such as 198 and 626.
    // `bottom` sets the height of the lower edge and has to stay under 60, where the sides begin,
    // or the outline folds over.
    smoothClosed(cr, {386, 500, 384, 430, 378, 396, 338,    378, 290,    364, 250, 345, 226, 318, 212,
                      270, 204, 180, 200, 60,  198, bottom, 626, bottom, 624, 60,  620, 180, 612, 270,
                      598, 318, 574, 345, 534, 364, 486,    378, 446,    396, 440, 430, 438, 500});
}

std::vector<PathFn> bustSilhouette() {
    return {[](cairo_t* cr) { bustPath(cr); }, face::outlinePath, face::earsPath};
}

void drawMakeupBust(cairo_t* cr, double bottom) {
    bustPath(cr, bottom);
    setLinear(cr, 200, 0, 626, 0,
              {{0, palette::kSkinShade},
               {0.3, palette::kSkin},
               {0.65, lighter(palette::kSkin, 0.2)},
               {1, palette::kSkinShade}});
    fillOutline(cr, palette::kSkinLine, 3.2);
    isolated(cr, [&] {
        bustPath(cr, bottom);
        cairo_clip(cr);
        ellipse(cr, 412, 470, 70, 34);
        setColor(cr, palette::kSkinShade, 0.85);
        cairo_fill(cr);
    });
    cairo_move_to(cr, 318, 346);
    cairo_curve_to(cr, 344, 336, 370, 334, 392, 342);
    cairo_move_to(cr, 506, 346);
    cairo_curve_to(cr, 480, 336, 454, 334, 432, 342);
    setColor(cr, palette::kSkinLine, 0.45);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    face::drawBase(cr);
}

void drawMakeupCloth(cairo_t* cr, double bottom) {
    const Rgb c = hex(0xb99af0), trim = hex(0xffffff);
    const auto clothPath = [cr, bottom] {
        // The neckline dips from 347 at the shoulders to 280 in the middle. The sides run slightly
        // wider than the bust, 194 to 630 against 198 to 626 at the bottom, and the clip to
        // bustPath trims them to the body.
        smoothOpen(cr, {250, 347, 300, 336, 348, 300, 412, 280, 476, 300, 524, 336, 574, 347}, 1.0);
        cairo_line_to(cr, 600, 322);
        cairo_curve_to(cr, 618, 250, 626, 120, 630, bottom);
        cairo_line_to(cr, 194, bottom);
        cairo_curve_to(cr, 198, 120, 206, 250, 224, 322);
        cairo_close_path(cr);
    };
    isolated(cr, [&] {
        bustPath(cr, bottom);
        cairo_clip(cr);
        clothPath();
        setLinear(cr, 200, 340, 620, 0, {{0, lighter(c, 0.25)}, {0.6, c}, {1, darker(c, 0.15)}});
        fillOutline(cr, darker(c, 0.35), 3);
        // Soft folds.
        cairo_move_to(cr, 300, 200);
        cairo_curve_to(cr, 310, 140, 300, 80, 290, 20);
        cairo_move_to(cr, 524, 200);
        cairo_curve_to(cr, 514, 140, 524, 80, 534, 20);
        setColor(cr, darker(c, 0.2), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // Frill along the neckline.
    for (int i = 0; i <= 12; ++i) {
        // Thirteen centres, 25 apart, follow the neckline along half a sine wave: y is 350 at both
        // ends and 286 at x = 412. They form one path that is painted once after the loop, outside
        // the clip, so the frill may overhang the cloth.
        const double t = i / 12.0;
        const double x = 262 + t * 300;
        const double y = 346 - 64 * std::sin(t * M_PI) + 4;
        ellipse(cr, x, y, 14, 9);
    }
    setColor(cr, trim);
    fillOutline(cr, hex(0xd4c2f2), 2);
    // Bow.
    const Rgb bow = hex(0xff7fb0);
    for (const double side : {-1.0, 1.0}) {
        // Both loops start and end at (412, 262); side mirrors them, with the outer points at 370
        // and 454.
        cairo_move_to(cr, 412, 262);
        cairo_curve_to(cr, 412 + side * 20, 290, 412 + side * 44, 286, 412 + side * 42, 262);
        cairo_curve_to(cr, 412 + side * 40, 242, 412 + side * 18, 238, 412, 262);
        cairo_close_path(cr);
        setLinear(cr, 412, 290, 412, 236, {{0, lighter(bow, 0.3)}, {1, bow}});
        fillOutline(cr, darker(bow, 0.35), 2.4);
    }
    // The knot comes last, to cover the point where the loops meet.
    ellipse(cr, 412, 262, 9, 10);
    setColor(cr, bow);
    fillOutline(cr, darker(bow, 0.35), 2.4);
}

} // namespace artgen::body

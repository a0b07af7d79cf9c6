#include "Ui.h"

#include "Face.h"
#include "Jewellery.h"
#include "Palette.h"

#include <cmath>
#include <utility>

namespace artgen::ui {
namespace {

const Rgb kWhite = hex(0xffffff);

// The gradient reaches zero opacity exactly at the rim of the ellipse, so the shadow has no
// visible edge. With the default alpha it goes from 0.25 in the centre through 0.15 at 70 percent
// of the radius to 0.
void shadowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25) {
    ellipse(cr, cx, cy, rx, ry);
    setEllipticRadial(cr, cx, cy, rx, ry,
                      {{0, hex(0x5a2a4a), alpha}, {0.7, hex(0x5a2a4a), alpha * 0.6}, {1, hex(0x5a2a4a), 0}});
    cairo_fill(cr);
}

// White symbol with a coloured outline, centred at (cx, cy), about s wide.
void glyph(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb outline) {
    cairo_new_path(cr);
    const double u = s / 100;
    isolated(cr, [&] {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, u, u);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        switch (icon) {
        case Icon::Play:
            cairo_move_to(cr, -26, -40);
            cairo_curve_to(cr, -26, -48, -20, -50, -14, -46);
            cairo_line_to(cr, 40, -8);
            cairo_curve_to(cr, 46, -4, 46, 4, 40, 8);
            cairo_line_to(cr, -14, 46);
            cairo_curve_to(cr, -20, 50, -26, 48, -26, 40);
            cairo_close_path(cr);
            break;
        case Icon::Star:
            star(cr, 0, 4, 48, 21, 5, M_PI);
            break;
        case Icon::MusicOn:
        case Icon::MusicOff:
            ellipse(cr, -24, 28, 17, 13);
            ellipse(cr, 26, 18, 17, 13);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -12, 28);
            cairo_line_to(cr, -12, -34);
            cairo_line_to(cr, 40, -46);
            cairo_line_to(cr, 40, 18);
            cairo_line_to(cr, 30, 18);
            cairo_line_to(cr, 30, -26);
            cairo_line_to(cr, -2, -19);
            cairo_line_to(cr, -2, 28);
            cairo_close_path(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            break;
        case Icon::More:
            for (int i = 0; i < 4; ++i) {
                roundRect(cr, (i % 2) * 46 - 42, (i / 2) * 46 - 42, 38, 38, 11);
            }
            break;
        case Icon::Home:
            cairo_move_to(cr, 0, -48);
            cairo_line_to(cr, 50, -4);
            cairo_line_to(cr, 36, -4);
            cairo_line_to(cr, 36, 44);
            cairo_line_to(cr, 10, 44);
            cairo_line_to(cr, 10, 14);
            cairo_line_to(cr, -10, 14);
            cairo_line_to(cr, -10, 44);
            cairo_line_to(cr, -36, 44);
            cairo_line_to(cr, -36, -4);
            cairo_line_to(cr, -50, -4);
            cairo_close_path(cr);
            heartDown(cr, 0, -6, 18);
            break;
        case Icon::Settings:
            cairo_new_sub_path(cr);
            for (int i = 0; i < 16; ++i) {
                const double a = i * M_PI / 8, r = (i % 2 == 0) ? 46 : 34;
                const double a0 = a - M_PI / 16 * 0.8, a1 = a + M_PI / 16 * 0.8;
                cairo_line_to(cr, std::cos(a0) * r, std::sin(a0) * r);
                cairo_line_to(cr, std::cos(a1) * r, std::sin(a1) * r);
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
            break;
        case Icon::Save:
            cairo_move_to(cr, -12, -46);
            cairo_line_to(cr, 12, -46);
            cairo_line_to(cr, 12, -6);
            cairo_line_to(cr, 30, -6);
            cairo_line_to(cr, 0, 24);
            cairo_line_to(cr, -30, -6);
            cairo_line_to(cr, -12, -6);
            cairo_close_path(cr);
            roundRect(cr, -46, 30, 92, 16, 6);
            break;
        case Icon::Share:
            ellipse(cr, 30, -30, 16, 16);
            ellipse(cr, 30, 32, 16, 16);
            ellipse(cr, -30, 0, 16, 16);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_move_to(cr, -30, -6);
            cairo_line_to(cr, 28, -38);
            cairo_line_to(cr, 34, -24);
            cairo_line_to(cr, -24, 8);
            cairo_close_path(cr);
            cairo_move_to(cr, -30, 6);
            cairo_line_to(cr, 28, 38);
            cairo_line_to(cr, 34, 24);
            cairo_line_to(cr, -24, -8);
            cairo_close_path(cr);
            break;
        case Icon::Preview:
            cairo_move_to(cr, -50, 0);
            cairo_curve_to(cr, -24, -40, 24, -40, 50, 0);
            cairo_curve_to(cr, 24, 40, -24, 40, -50, 0);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
            break;
        case Icon::Next:
            cairo_move_to(cr, -20, -44);
            cairo_line_to(cr, 34, 0);
            cairo_line_to(cr, -20, 44);
            cairo_curve_to(cr, -30, 50, -40, 40, -34, 30);
            cairo_line_to(cr, 4, 0);
            cairo_line_to(cr, -34, -30);
            cairo_curve_to(cr, -40, -40, -30, -50, -20, -44);
            cairo_close_path(cr);
            break;
        case Icon::Redo:
            cairo_scale(cr, -1, 1);
            [[fallthrough]];
        case Icon::Undo:
            // A band over the top, its head at the left end pointing down.
            cairo_arc(cr, 4, 4, 40, M_PI, 2.25 * M_PI);
            cairo_arc_negative(cr, 4, 4, 20, 2.25 * M_PI, M_PI);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -50, 4);
            cairo_line_to(cr, -2, 4);
            cairo_line_to(cr, -26, 38);
            cairo_close_path(cr);
            break;
        case Icon::Surprise:
            // A die showing five.
            roundRect(cr, -42, -42, 84, 84, 18);
            for (const auto& [x, y] : {std::pair{-21, -21}, {21, -21}, {0, 0}, {-21, 21}, {21, 21}}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
            }
            break;
        }
        // Soft drop shadow, then the white glyph with a coloured rim.
        cairo_path_t* path = cairo_copy_path(cr);
        isolated(cr, [&] {
            cairo_translate(cr, 0, 5);
            setColor(cr, darker(outline, 0.35), 0.35);
            cairo_fill(cr);
        });
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setLinear(cr, 0, -50, 0, 50, {{0, kWhite}, {1, hex(0xf6eefa)}});
        cairo_fill_preserve(cr);
        setColor(cr, darker(outline, 0.25));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setLinear(cr, 0, -50, 0, 50, {{0, kWhite}, {1, hex(0xf6eefa)}});
        cairo_fill(cr);
        cairo_path_destroy(path);
        if (icon == Icon::MusicOff) {
            cairo_move_to(cr, -44, -44);
            cairo_line_to(cr, 44, 44);
            setColor(cr, darker(outline, 0.25));
            cairo_set_line_width(cr, 20);
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0xff4a5a));
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
        }
    });
}

// A glossy ball in four layers: shadow, white disc, coloured disc at 0.9 of the radius, highlight.
// The white still visible around the coloured disc is the button's rim. The radial gradient starts
// up and to the left of the centre, so the light seems to come from there.
void candy(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    shadowEllipse(cr, cx, cy + r * 0.12, r * 1.02, r * 1.0, 0.35);
    ellipse(cr, cx, cy, r, r);
    setColor(cr, kWhite);
    cairo_fill(cr);
    ellipse(cr, cx, cy, r * 0.9, r * 0.9);
    setRadial2(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 0.95,
               {{0, lighter(c, 0.45)}, {0.55, c}, {1, darker(c, 0.22)}});
    fillOutline(cr, darker(c, 0.35), 2);
    // Gloss.
    cairo_new_path(cr);
    // The unit circle is added under a stretched transform, which makes it an ellipse. Cairo does
    // not save the path with the rest of the state, so it outlives the block and is filled in
    // plain coordinates. It spans cy - 0.77r to cy - 0.13r, just inside the gradient's range.
    isolated(cr, [&] {
        cairo_translate(cr, cx, cy - r * 0.45);
        cairo_scale(cr, r * 0.6, r * 0.32);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    });
    setLinear(cr, 0, cy - r * 0.8, 0, cy - r * 0.1, {{0, kWhite, 0.75}, {1, kWhite, 0}});
    cairo_fill(cr);
}

void pencilShape(cairo_t* cr, double cx, double top, double bottom, double w, Rgb c) {
    // Body with stripes, a wooden cone and a coloured tip; pointing up.
    const double coneH = w * 1.5;
    roundRect(cr, cx - w / 2, top + coneH, w, bottom - top - coneH, w * 0.2);
    setLinear(cr, cx - w / 2, 0, cx + w / 2, 0,
              {{0, darker(c, 0.2)}, {0.4, lighter(c, 0.3)}, {1, darker(c, 0.25)}});
    fillOutline(cr, darker(c, 0.5), 2);
    cairo_move_to(cr, cx - w / 2, top + coneH);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx + w / 2, top + coneH);
    cairo_close_path(cr);
    setColor(cr, hex(0xf6d2a4));
    fillOutline(cr, hex(0xa0744a), 2);
    // The tip's base has to lie on the cone's sides. At 0.36 of the cone's height its half width
    // is 0.36 * 0.5 w, which is the 0.18 w used here.
    cairo_move_to(cr, cx - w * 0.18, top + coneH * 0.36);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx + w * 0.18, top + coneH * 0.36);
    cairo_close_path(cr);
    setColor(cr, c);
    fillOutline(cr, darker(c, 0.5), 1.5);
    roundRect(cr, cx - w / 2, bottom - w * 0.8, w, w * 0.8, w * 0.2);
    setColor(cr, hex(0xe8e8f0));
    fillOutline(cr, hex(0x9090a0), 1.6);
}

} // namespace

void roundButton(cairo_t* cr, int w, int h, Rgb colour, Icon icon) {
    // The factor 0.45 leaves room for the shadow, which reaches furthest down: in a 100 by 100
    // button r is 45 and the shadow ends near y 98.
    const double r = std::min(w, h) * 0.45;
    candy(cr, w / 2.0, h / 2.0 - r * 0.05, r, colour);
    // The play triangle has more of its area left of its origin than right of it, so it is nudged
    // to the right to look centred.
    glyph(cr, icon, w / 2.0 + (icon == Icon::Play ? r * 0.08 : 0), h / 2.0, r * 0.95, colour);
}

// Scales the part of content given by source into a framed tile. In a 100 by 100 tile m is 6, the
// coloured face starts at 11 and the content box is 64 by 60 at (18, 18), so the content keeps
// clear of the frame.
void badge(cairo_t* cr, int w, int h, Rgb colour, const DesignDraw& content, Bounds source) {
    const double m = w * 0.06;
    roundRect(cr, m, m + h * 0.05, w - 2 * m, h - 2 * m, w * 0.22);
    setColor(cr, hex(0x7a2a5a), 0.25);
    cairo_fill(cr);
    roundRect(cr, m, m, w - 2 * m, h - 2 * m - h * 0.03, w * 0.22);
    setColor(cr, kWhite);
    cairo_fill(cr);
    roundRect(cr, m + 5, m + 5, w - 2 * m - 10, h - 2 * m - h * 0.03 - 10, w * 0.18);
    setRadial2(cr, w * 0.4, h * 0.3, 2, w / 2.0, h / 2.0, w * 0.6, {{0, lighter(colour, 0.55)}, {1, colour}});
    fillOutline(cr, darker(colour, 0.3), 2);
    drawFitted(cr, content, source, {m + 12, m + 12, w - 2 * m - 24, h - 2 * m - 28});
    // The gloss goes over the content as well as the face. Its gradient runs out at m + 0.3 h; for
    // a height of 100 and m of 6 that is y 36, before the shape ends at 42, so no lower edge
    // shows.
    roundRect(cr, m + 9, m + 8, w - 2 * m - 18, h * 0.28, w * 0.15);
    setLinear(cr, 0, m, 0, m + h * 0.3, {{0, kWhite, 0.55}, {1, kWhite, 0}});
    cairo_fill(cr);
}

void card(cairo_t* cr, int w, int h, Rgb tint) {
    // Shadow and card have the same size, but the shadow sits 4 lower, so a strip along the bottom
    // is what remains visible of it.
    roundRect(cr, 4, 7, w - 8, h - 10, 16);
    setColor(cr, hex(0x7a2a5a), 0.22);
    cairo_fill(cr);
    roundRect(cr, 4, 3, w - 8, h - 10, 16);
    setLinear(cr, 0, 0, 0, h, {{0, kWhite}, {1, lighter(tint, 0.75)}});
    fillOutline(cr, lighter(tint, 0.2), 3);
}

void noneMark(cairo_t* cr, int w, int h) {
    // The centre is raised by 2 because the card face runs from y 3 to h - 7, whose middle is h /
    // 2 - 2. The slash ends at 0.7 r in both directions, close to the cosine of 45 degrees, so it
    // just meets the ring.
    const double cx = w / 2.0, cy = h / 2.0 - 2, r = std::min(w, h) * 0.28;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    setColor(cr, hex(0xb0204a));
    cairo_set_line_width(cr, r * 0.36);
    // The ring and slash are stroked twice along one path, so the difference in width stays as a
    // dark border. With r at 28 the widths are about 10.1 and 6.7, a border of about 1.7.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xff4a6a));
    cairo_set_line_width(cr, r * 0.24);
    cairo_stroke(cr);
}

void bottomPanel(cairo_t* cr, int w, int h) {
    // A tray with a scalloped top edge.
    const double top = 26;
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, top + 10);
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const double x0 = w * double(i) / n, x1 = w * double(i + 1) / n;
        // Each of the 16 scallops starts and ends at y 36 with its control points at y 14. The
        // curve gets three quarters of the way to them, so it peaks at 19.5 and the white line
        // still fits below the top of the picture.
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.2, top - 12, x0 + (x1 - x0) * 0.8, top - 12, x1, top + 10);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0xffe4f1)}, {0.35, hex(0xffb6d9)}, {1, hex(0xf27cb6)}});
    cairo_fill_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundRect(cr, 24, top + 26, w - 48, h - top - 40, 30);
    setColor(cr, kWhite, 0.28);
    cairo_fill(cr);
    for (int i = 0; i < 24; ++i) {
        // Multiplying by 97 and 53 and taking the remainder scatters the sparkles, yet gives the
        // same picture on each run. The width must be above 30 and the height above 76 to keep
        // both divisors positive. Positions then stay within x 18 to w - 13 and y 56 to h - 21.
        const double x = 18 + (i * 97) % (w - 30), y = top + 30 + (i * 53) % (h - 76);
        sparkle(cr, x, y, 3 + (i % 3));
    }
    // The 24 sparkles are filled as one path, so they share a single even opacity.
    setColor(cr, kWhite, 0.6);
    cairo_fill(cr);
}

void sidePanel(cairo_t* cr, int w, int h) {
    roundRect(cr, 6, 10, w - 8, h - 14, 30);
    setColor(cr, hex(0x7a2a5a), 0.22);
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 8, h - 14, 30);
    setLinear(cr, 0, 0, w, 0, {{0, hex(0xfff2f8), 0.92}, {1, hex(0xffd4ea), 0.92}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xff8ac2));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The stitched line lies 10 inside the panel on all four sides: the panel ends at w - 4 and h
    // - 10, the line at w - 14 and h - 20.
    roundRect(cr, 14, 14, w - 28, h - 34, 22);
    setColor(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 2.5);
    // Cairo copies the dash lengths, so a temporary array is enough. Written this way it is a
    // compound literal, which GCC and Clang accept in C++ as an extension.
    cairo_set_dash(cr, (const double[]){7, 6}, 2, 0);
    cairo_stroke(cr);
    // Dashing is part of the context's state and would carry over into later strokes if it were
    // not switched off.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void hueSlider(cairo_t* cr, int w, int h) {
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    setColor(cr, kWhite);
    cairo_fill(cr);
    roundRect(cr, 7, 7, w - 14, h - 14, (h - 14) / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(7, 0, w - 7, 0);
    // Thirteen stops 30 degrees apart map the track to hue in a straight line: stop 6 sits in the
    // middle with hue 180. The ends are hue 0 and 360, the same red. Cairo blends between stops in
    // RGB, so stops set far apart would miss the hues between them.
    for (int i = 0; i <= 12; ++i) {
        const Rgb c = hsv(i * 30.0, 0.75, 1.0);
        cairo_pattern_add_color_stop_rgb(p, i / 12.0, c.r, c.g, c.b);
    }
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern once it is the source, so ours can be
    // released before the fill.
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xd0709e));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, 12, 9, w - 24, (h - 14) * 0.38, (h - 14) * 0.2);
    setColor(cr, kWhite, 0.45);
    cairo_fill(cr);
}

void sliderKnob(cairo_t* cr, int w, int h) {
    candy(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.42, hex(0xff6fae));
    heartDown(cr, w / 2.0, h / 2.0 + 1, w * 0.3);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void pointingHand(cairo_t* cr, int w, int h) {
    const double s = w / 90.0;
    // The hand is laid out on a 90 by 110 grid. The vertical factor reduces to h / 110, so each
    // axis stretches on its own to fill the picture. The scale is still on the context when the
    // function returns.
    cairo_scale(cr, s, s * (h / 110.0) / (w / 90.0));
    const Rgb skin = palette::kSkin, line = palette::kSkinLine;
    // Index finger up, the fist below, a white cuff.
    roundRect(cr, 34, 4, 20, 52, 10);
    roundRect(cr, 20, 40, 52, 44, 16);
    roundRect(cr, 10, 48, 22, 22, 10);
    for (int i = 0; i < 3; ++i) {
        roundRect(cr, 52, 44 + i * 12, 22, 13, 6);
    }
    // The finger, fist, thumb and knuckles are gathered in one path and outlined first. The skin
    // fill then covers the inner halves of the lines and the seams where parts overlap, leaving a
    // rim of 3 around the whole hand. Filling first would show the seams.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setLinear(cr, 10, 0, 80, 0, {{0, palette::kSkinShade}, {0.5, lighter(skin, 0.3)}, {1, skin}});
    cairo_fill(cr);
    cairo_path_destroy(path);
    // The cuff starts at y 82, just above the bottom of the fist at 84, and is drawn later so that
    // it hides the wrist edge.
    roundRect(cr, 22, 82, 48, 22, 6);
    setColor(cr, kWhite);
    fillOutline(cr, hex(0xd08ab0), 3);
    ellipse(cr, 40, 14, 5, 4);
    setColor(cr, kWhite, 0.7);
    cairo_fill(cr);
}

// Paints just the empty card in purple or pink; the flag changes nothing but the colour.
void modeCard(cairo_t* cr, int w, int h, bool dressup) {
    const Rgb c = dressup ? hex(0xb07aff) : hex(0xff6fae);
    roundRect(cr, 8, 16, w - 16, h - 22, 40);
    setColor(cr, hex(0x5a2a6a), 0.3);
    cairo_fill(cr);
    roundRect(cr, 8, 6, w - 16, h - 22, 40);
    setColor(cr, kWhite);
    cairo_fill(cr);
    roundRect(cr, 18, 16, w - 36, h - 42, 32);
    setRadial2(cr, w * 0.35, h * 0.3, 10, w / 2.0, h / 2.0, w * 0.6, {{0, lighter(c, 0.5)}, {1, c}});
    fillOutline(cr, darker(c, 0.3), 3);
    for (int i = 0; i < 10; ++i) {
        // Same scattering as on the bottom panel. Here w has to be above 60 and h above 70 for the
        // remainders to be valid.
        sparkle(cr, 30 + (i * 71) % (w - 60), 26 + (i * 37) % (h - 70), 4 + (i % 3) * 2);
    }
    setColor(cr, kWhite, 0.8);
    cairo_fill(cr);
    roundRect(cr, 26, 22, w - 52, h * 0.25, 24);
    setLinear(cr, 0, 22, 0, 22 + h * 0.25, {{0, kWhite, 0.6}, {1, kWhite, 0}});
    cairo_fill(cr);
}

void toolPlate(cairo_t* cr, int w, int h, Rgb colour) {
    // Icons drawn on the plate should keep within its coloured disc, whose radius is 0.88 * 0.44,
    // about 0.39 of the shorter side.
    const double r = std::min(w, h) * 0.44;
    shadowEllipse(cr, w / 2.0, h / 2.0 + r * 0.1, r * 1.02, r, 0.3);
    ellipse(cr, w / 2.0, h / 2.0, r, r);
    setColor(cr, kWhite);
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h / 2.0, r * 0.88, r * 0.88);
    setRadial2(cr, w * 0.4, h * 0.35, 2, w / 2.0, h / 2.0, r,
               {{0, lighter(colour, 0.7)}, {1, lighter(colour, 0.25)}});
    fillOutline(cr, colour, 2.5);
}

void hairTool(cairo_t* cr, int w, int h) {
    toolPlate(cr, w, h, hex(0xff8ac2));
    // A comb and a hair lock.
    isolated(cr, [&] {
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_rotate(cr, -0.5);
        roundRect(cr, -42, -18, 84, 20, 8);
        for (int i = 0; i < 9; ++i) {
            // The nine teeth start at y 0 while the spine reaches down to 2, so they join without
            // a gap. The last one ends at x 39, inside the spine's end at 42.
            roundRect(cr, -38 + i * 9, 0, 5, 26, 2.5);
        }
        setLinear(cr, -42, 0, 42, 0, {{0, hex(0xb48aff)}, {1, hex(0xff8ac8)}});
        fillOutline(cr, hex(0x7a3aa0), 2);
    });
    // The lock uses fractions of the picture and is added after the rotated block, so it stays
    // upright while the comb is tilted.
    smoothClosed(cr, {w * 0.62, h * 0.2, w * 0.8, h * 0.32, w * 0.78, h * 0.62, w * 0.66, h * 0.8, w * 0.7,
                      h * 0.55, w * 0.64, h * 0.34});
    setLinear(cr, 0, h * 0.2, 0, h * 0.8, {{0, lighter(palette::kHair[1], 0.3)}, {1, palette::kHair[1]}});
    fillOutline(cr, darker(palette::kHair[1], 0.45), 2);
}

void eyeColourTool(cairo_t* cr, int w, int h) {
    toolPlate(cr, w, h, hex(0x6ab8ff));
    // The doll's own eye, drawn large, inside the plate.
    ellipse(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.38, std::min(w, h) * 0.38);
    cairo_clip(cr);
    drawFitted(cr,
               [](cairo_t* c) {
                   face::drawEyeWhites(c);
                   face::drawIris(c, 2);
                   face::drawLashesOpen(c, 1, 3);
               },
               designRect(308, 580, 96, 96), {w * 0.14, h * 0.14, w * 0.72, h * 0.72});
}

void cleanerTool(cairo_t* cr, int w, int h, bool empty) {
    toolPlate(cr, w, h, hex(0x6ad0c0));
    // The empty state puts a dashed outline roughly where the sponge would lie and stops there.
    // Otherwise the sponge comes from removerSponge, so on the plate and on its own it looks the
    // same.
    if (empty) {
        roundRect(cr, w * 0.22, h * 0.3, w * 0.56, h * 0.4, 14);
        setColor(cr, hex(0x3a9a8a), 0.6);
        cairo_set_line_width(cr, 3);
        cairo_set_dash(cr, (const double[]){6, 5}, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    removerSponge(cr, w, h);
}

void removerSponge(cairo_t* cr, int w, int h) {
    const double x = w * 0.2, y = h * 0.3, sw = w * 0.6, sh = h * 0.42;
    roundRect(cr, x, y + 6, sw, sh, 14);
    setColor(cr, hex(0x2a7a6a), 0.3);
    cairo_fill(cr);
    roundRect(cr, x, y, sw, sh, 14);
    setLinear(cr, 0, y, 0, y + sh, {{0, hex(0xb8fff0)}, {1, hex(0x3ccfb4)}});
    fillOutline(cr, hex(0x1f8a78), 2.5);
    for (int i = 0; i < 9; ++i) {
        // The pores are spread by remainders of whole numbers, so sw and sh must each be at least
        // 21, which takes a width of about 35 and a height of 50. At 100 by 100 the divisors are
        // 40 and 22, and pore 1 lands at (67, 41).
        ellipse(cr, x + 10 + (i * 37) % static_cast<int>(sw - 20),
                y + 10 + (i * 23) % static_cast<int>(sh - 20), 3.5, 3);
    }
    setColor(cr, hex(0x1f8a78), 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        // Four bubbles shrink from radius 7 to 4 from left to right, with every second one 8
        // higher.
        ellipse(cr, x + sw * (0.2 + i * 0.22), y - 6 - (i % 2) * 8, 7 - i, 7 - i);
    }
    setColor(cr, kWhite, 0.85);
    fillOutline(cr, hex(0x7ad8ff), 1.5);
}

void pencil(cairo_t* cr, int w, int h, Rgb colour) {
    // The body is 0.42 w wide, so the cone takes 0.63 w of the height. The height has to be more
    // than that plus the two margins of 6.
    pencilShape(cr, w / 2.0, 6, h - 6, w * 0.42, colour);
}

void mascara(cairo_t* cr, int w, int h, int style) {
    // style 1 natural, 2 volume, 3 colour, 4 glam: the tube shows the lash colour.
    const Rgb lash = palette::lashColor(style, style == 1 ? 1 : 2);
    // Slot 0 is a filler so that style can be the index directly; style must therefore be 1 to 4.
    // The table colours the tube, while the brush takes its colour from lashColor.
    const Rgb tube[] = {{}, hex(0xf2a6c8), hex(0x6a4ad0), hex(0x3ac0e0), hex(0xff4f9a)};
    const double cx = w / 2.0;
    // Wand with brush on top, then the tube.
    roundRect(cr, cx - 3, 10, 6, 40, 3);
    setColor(cr, hex(0x8a8aa0));
    cairo_fill(cr);
    ellipse(cr, cx, 24, 10, 18);
    setColor(cr, lash);
    fillOutline(cr, darker(lash, 0.3), 1.5);
    // The bristles reach 2 beyond the widest part of the brush on both sides, which gives it a
    // ragged edge.
    for (int i = 0; i < 7; ++i) {
        cairo_move_to(cr, cx - 12, 10 + i * 4.5);
        cairo_line_to(cr, cx + 12, 10 + i * 4.5);
    }
    setColor(cr, darker(lash, 0.1));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    roundRect(cr, cx - w * 0.32, 50, w * 0.64, 24, 6);
    setLinear(cr, cx - w * 0.32, 0, cx + w * 0.32, 0,
              {{0, hex(0xb0b0c0)}, {0.5, hex(0xf4f4fa)}, {1, hex(0x9090a8)}});
    fillOutline(cr, hex(0x70708a), 1.8);
    roundRect(cr, cx - w * 0.34, 74, w * 0.68, h - 82, 12);
    setLinear(
        cr, cx - w * 0.34, 0, cx + w * 0.34, 0,
        {{0, darker(tube[style], 0.25)}, {0.45, lighter(tube[style], 0.35)}, {1, darker(tube[style], 0.3)}});
    fillOutline(cr, darker(tube[style], 0.5), 2);
    // Style 4 gets three stars. The others get as many hearts as their number, so style 2 has
    // hearts at y 100 and 124. These heights are fixed pixels, so a short picture would push the
    // marks off the tube.
    if (style == 4) {
        for (int i = 0; i < 3; ++i) {
            star(cr, cx, 100 + i * 26, 7, 3, 5);
        }
        setColor(cr, hex(0xfff08a));
        cairo_fill(cr);
    } else {
        for (int i = 0; i < style; ++i) {
            heartDown(cr, cx, 100 + i * 24, 14);
        }
        setColor(cr, kWhite, 0.85);
        cairo_fill(cr);
    }
}

void shadowPalette(cairo_t* cr, int w, int h) {
    toolPlate(cr, w, h, hex(0xb48aff));
    roundRect(cr, w * 0.18, h * 0.28, w * 0.64, h * 0.46, 12);
    setColor(cr, hex(0x4a3a5a));
    fillOutline(cr, hex(0x2a1a3a), 2);
    for (int i = 0; i < 6; ++i) {
        // Six pans in three columns and two rows, showing shadow colours 1 to 6; entry 0 is left
        // out. For i = 4 the column is 1 and the row 1, so colour 5 sits at 0.5 w, 0.62 h.
        const double x = w * (0.28 + (i % 3) * 0.22), y = h * (0.4 + (i / 3) * 0.22);
        ellipse(cr, x, y, w * 0.085, w * 0.085);
        const Rgb c = palette::kShadow[1 + i];
        setRadial2(cr, x - 3, y - 3, 1, x, y, w * 0.09, {{0, lighter(c, 0.5)}, {1, c}});
        fillOutline(cr, darker(c, 0.4), 1.5);
    }
}

void blushCompact(cairo_t* cr, int w, int h) {
    toolPlate(cr, w, h, hex(0xff9a8a));
    ellipse(cr, w / 2.0, h / 2.0 + 4, w * 0.3, h * 0.3);
    setLinear(cr, 0, h * 0.2, 0, h * 0.8, {{0, hex(0xfff0a8)}, {1, hex(0xd4a02a)}});
    fillOutline(cr, hex(0x9a7010), 2);
    ellipse(cr, w / 2.0, h / 2.0 + 4, w * 0.24, h * 0.24);
    setRadial2(cr, w * 0.45, h * 0.45, 2, w / 2.0, h / 2.0, w * 0.25,
               {{0, hex(0xffc0d0)}, {1, palette::kBlush[1]}});
    cairo_fill(cr);
    heartDown(cr, w / 2.0, h / 2.0 + 6, w * 0.2);
    setColor(cr, kWhite, 0.45);
    cairo_fill(cr);
    // Brush.
    isolated(cr, [&] {
        // The brush turns about the point where handle and bristles meet. With y pointing down,
        // 0.7 radians swings the handle down and to the left across the compact, while the
        // bristles point up and to the right. Its size is in fixed pixels and does not follow w
        // and h.
        cairo_translate(cr, w * 0.72, h * 0.3);
        cairo_rotate(cr, 0.7);
        roundRect(cr, -5, 0, 10, 46, 4);
        setColor(cr, hex(0xff7fb0));
        fillOutline(cr, hex(0xa03a6a), 1.6);
        ellipse(cr, 0, -4, 11, 15);
        setColor(cr, hex(0xffe0ea));
        fillOutline(cr, hex(0xc090a0), 1.6);
    });
}

void glowPuff(cairo_t* cr, int w, int h, bool empty) {
    toolPlate(cr, w, h, hex(0xffd34a));
    // Works like the cleaner: a dashed outline on the plate when empty, otherwise the puff from
    // the function that also draws it without a plate.
    if (empty) {
        ellipse(cr, w / 2.0, h / 2.0, w * 0.28, h * 0.24);
        setColor(cr, hex(0xc09020), 0.6);
        cairo_set_line_width(cr, 3);
        cairo_set_dash(cr, (const double[]){6, 5}, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    glowSpongeInHand(cr, w, h);
}

void glowSpongeInHand(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    ellipse(cr, cx, cy + 4, w * 0.32, h * 0.26);
    setColor(cr, hex(0x8a5a10), 0.25);
    cairo_fill(cr);
    ellipse(cr, cx, cy, w * 0.32, h * 0.26);
    setRadial2(cr, cx - 8, cy - 8, 2, cx, cy, w * 0.34,
               {{0, hex(0xffffff)}, {0.6, hex(0xfff0f8)}, {1, hex(0xffc0dc)}});
    fillOutline(cr, hex(0xd08aa8), 2.5);
    roundRect(cr, cx - w * 0.16, cy - h * 0.05, w * 0.32, h * 0.1, 5);
    setColor(cr, hex(0xff7fb0));
    fillOutline(cr, hex(0xa03a6a), 1.6);
    for (int i = 0; i < 6; ++i) {
        // The sparkles sit 60 degrees apart, turned by 0.3 radians so that none lies straight to
        // the side. Their ring of 0.38 w by 0.34 h is wider than the puff, and the sizes alternate
        // between 5 and 8.
        const double a = i * M_PI / 3 + 0.3;
        sparkle(cr, cx + std::cos(a) * w * 0.38, cy + std::sin(a) * h * 0.34, 5 + (i % 2) * 3);
    }
    setColor(cr, hex(0xfff3a0));
    fillOutline(cr, hex(0xe0a020), 1.2);
}

void lipstick(cairo_t* cr, int w, int h, bool gloss) {
    toolPlate(cr, w, h, gloss ? hex(0xff9ad8) : hex(0xff6a8a));
    const double cx = w / 2.0;
    if (gloss) {
        // A gloss tube with its applicator.
        roundRect(cr, cx - 13, h * 0.16, 26, h * 0.5, 13);
        setLinear(cr, cx - 13, 0, cx + 13, 0,
                  {{0, hex(0xff6fc8), 0.8}, {0.5, hex(0xffd0f0), 0.9}, {1, hex(0xe04fa8), 0.8}});
        fillOutline(cr, hex(0xa02a70), 2);
        // The cap starts at 0.64 h while the tube ends at 0.66 h, so it has to be drawn afterwards
        // to hide the tube's rounded end.
        roundRect(cr, cx - 16, h * 0.64, 32, h * 0.2, 6);
        setLinear(cr, cx - 16, 0, cx + 16, 0, {{0, hex(0xb0b0c0)}, {0.5, hex(0xf4f4fa)}, {1, hex(0x9090a8)}});
        fillOutline(cr, hex(0x70708a), 1.8);
        for (int i = 0; i < 4; ++i) {
            sparkle(cr, cx - 5 + (i % 2) * 10, h * 0.24 + i * 12, 4);
        }
        setColor(cr, kWhite);
        cairo_fill(cr);
        return;
    }
    const Rgb c = palette::kLips[2];
    // Bullet, gold ring and case are stacked edge to edge, meeting at 0.44 h and 0.56 h. Moving
    // one of these heights means moving its neighbour too.
    cairo_move_to(cr, cx - 12, h * 0.44);
    cairo_line_to(cr, cx - 12, h * 0.24);
    cairo_curve_to(cr, cx - 12, h * 0.16, cx + 4, h * 0.12, cx + 12, h * 0.14);
    cairo_line_to(cr, cx + 12, h * 0.44);
    cairo_close_path(cr);
    setLinear(cr, cx - 12, 0, cx + 12, 0, {{0, darker(c, 0.2)}, {0.4, lighter(c, 0.3)}, {1, darker(c, 0.2)}});
    fillOutline(cr, darker(c, 0.5), 2);
    roundRect(cr, cx - 16, h * 0.44, 32, h * 0.12, 4);
    setLinear(cr, cx - 16, 0, cx + 16, 0, {{0, hex(0xf0c040)}, {0.5, hex(0xfff0a0)}, {1, hex(0xc09020)}});
    fillOutline(cr, hex(0x8a6a10), 1.8);
    roundRect(cr, cx - 19, h * 0.56, 38, h * 0.28, 6);
    setLinear(cr, cx - 19, 0, cx + 19, 0, {{0, hex(0x2a1a3a)}, {0.5, hex(0x6a4a7a)}, {1, hex(0x1a0a2a)}});
    fillOutline(cr, hex(0x10001a), 1.8);
}

void earringsTool(cairo_t* cr, int w, int h) {
    toolPlate(cr, w, h, hex(0xffc040));
    // Earring 3 is drawn at the same anchor (300, 600) as on its thumbnail card; the box decides
    // where it ends up on the plate.
    drawFitted(cr, [](cairo_t* c) { jewellery::drawEarring(c, 3, 300, 600); },
               {w * 0.2, h * 0.16, w * 0.6, h * 0.66});
}

void necklaceTool(cairo_t* cr, int w, int h) {
    toolPlate(cr, w, h, hex(0x7ad0ff));
    drawFitted(cr, [](cairo_t* c) { jewellery::drawNecklace(c, 2); },
               {w * 0.16, h * 0.16, w * 0.68, h * 0.66});
}

void guide(cairo_t* cr, int w, int h, Rgb colour) {
    // The ellipse is 1 smaller than the picture on each side, so its smoothed edge is not cut off.
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
    setColor(cr, colour, 0.35);
    cairo_fill(cr);
}

void yellowBox(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, hex(0xffe23a));
    cairo_fill(cr);
}

void particleStar(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    ellipse(cr, cx, cy, w * 0.3, h * 0.3);
    setRadial(cr, cx, cy, 0, w * 0.3, {{0, kWhite, 0.8}, {1, kWhite, 0}});
    cairo_fill(cr);
    // The sparkle reaches 0.48 w from the centre, just short of the border, and lies over a softer
    // halo. The gradient radii come from w alone, so these particles are meant for square
    // pictures.
    sparkle(cr, cx, cy, w * 0.48);
    setRadial(cr, cx, cy, 0, w * 0.48, {{0, kWhite}, {0.4, kWhite, 0.95}, {1, kWhite, 0.4}});
    cairo_fill(cr);
}

void particleDot(cairo_t* cr, int w, int h) {
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
    // Opacity falls to zero at w / 2, exactly at the rim, so a square dot fades out without a hard
    // edge.
    setRadial(cr, w / 2.0, h / 2.0, 0, w / 2.0, {{0, kWhite}, {0.35, kWhite, 0.8}, {1, kWhite, 0}});
    cairo_fill(cr);
}

void particleHeart(cairo_t* cr, int w, int h) {
    heartDown(cr, w / 2.0, h / 2.0 + h * 0.04, w * 0.9);
    setRadial(cr, w * 0.4, h * 0.4, 0, w * 0.6, {{0, kWhite}, {1, hex(0xfff0f6)}});
    cairo_fill(cr);
}

} // namespace artgen::ui

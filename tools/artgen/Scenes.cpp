#include "Scenes.h"

#include "Body.h"
#include "Canvas.h"
#include "Doll.h"
#include "Face.h"
#include "Hair.h"
#include "Outfit.h"
#include "Palette.h"

#include <cmath>

namespace artgen::scenes {
namespace {

const Rgb kWhite = hex(0xffffff);

// Deterministic pseudo-random numbers for scattering decorations.
struct Scatter {
    // Holds the seed at first. Each next() advances it, so adding or removing one draw changes all
    // numbers after it in that scene.
    uint32_t state;
    double next() {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 2^32.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and scales the other 24
        // to 0 up to but not including 1. Seed 1 gives the state 1015568748 and so about 0.2365.
        return (state >> 8) / double(1u << 24);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

// The gradient spans exactly the painted height. With a smaller h, as in beach, the area below
// stays unpainted and the scene must cover it.
void sky(cairo_t* cr, Rgb top, Rgb bottom, double h = 1024) {
    cairo_rectangle(cr, 0, 0, 768, h);
    setLinear(cr, 0, 0, 0, h, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha = 0.95) {
    // Each row is an x offset, a y offset and a radius in units of s. With s = 60 the second puff
    // sits 54 to the left and 15 down, 42 wide and 35.7 high in radius.
    const double parts[][3] = {
        {0, 0, 1}, {-0.9, 0.25, 0.7}, {0.9, 0.25, 0.75}, {-0.4, -0.35, 0.75}, {0.45, -0.3, 0.8}};
    for (const auto& p : parts) {
        ellipse(cr, x + p[0] * s, y + p[1] * s, p[2] * s, p[2] * s * 0.85);
    }
    // The puffs are filled as one path with one gradient, so their overlaps don't show as denser
    // patches at partial alpha.
    setLinear(cr, 0, y - s, 0, y + s, {{0, kWhite, alpha}, {1, hex(0xf0e6ff), alpha}});
    cairo_fill(cr);
}

void bokeh(cairo_t* cr, uint32_t seed, int count, Rgb c, double minR, double maxR, double yMax = 1024) {
    Scatter r{seed};
    for (int i = 0; i < count; ++i) {
        // The declarators are evaluated from left to right, so the draws are taken in the order x,
        // y, radius.
        const double x = r.range(0, 768), y = r.range(0, yMax), rad = r.range(minR, maxR);
        ellipse(cr, x, y, rad, rad);
        // The gradient reaches alpha 0 exactly at the rim, which gives a soft edge. Each disc is
        // filled on its own, so overlapping lights add up.
        setRadial(cr, x, y, 0, rad, {{0, c, 0.35}, {0.8, c, 0.2}, {1, c, 0}});
        cairo_fill(cr);
    }
}

void glints(cairo_t* cr, uint32_t seed, int count, Rgb c, double yMin, double yMax, double size = 7) {
    Scatter r{seed};
    for (int i = 0; i < count; ++i) {
        sparkle(cr, r.range(0, 768), r.range(yMin, yMax), r.range(size * 0.4, size));
    }
    setColor(cr, c, 0.85);
    cairo_fill(cr);
}

// Fills everything from a sine crest to the bottom edge. A positive sine raises the crest, as y
// points down: hill(640, 40, 0.5) starts at 640 - 40 * sin(0.5), about 620.8, on the left edge.
void hill(cairo_t* cr, double y, double amp, double phase, Rgb top, Rgb bottom) {
    cairo_move_to(cr, 0, 1024);
    // The step must divide 768, as 16 does, for the crest to end exactly on the right edge.
    for (int x = 0; x <= 768; x += 16) {
        cairo_line_to(cr, x, y - amp * std::sin(x / 768.0 * M_PI * 1.6 + phase));
    }
    cairo_line_to(cr, 768, 1024);
    cairo_close_path(cr);
    setLinear(cr, 0, y - amp, 0, 1024, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

void floorPlane(cairo_t* cr, double y, Rgb a, Rgb b) {
    cairo_rectangle(cr, 0, y, 768, 1024 - y);
    setLinear(cr, 0, y, 0, 1024, {{0, a}, {1, b}});
    cairo_fill(cr);
}

// A soft spot where the doll stands.
void standSpot(cairo_t* cr, double x, double y, double rx) {
    isolated(cr, [&] {
        cairo_translate(cr, x, y);
        // Squashes the circle and its gradient together: a radius of 150 becomes a spot 150 by 33
        // that still fades evenly to its rim.
        cairo_scale(cr, 1, 0.22);
        cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
        setRadial(cr, 0, 0, 0, rx, {{0, hex(0x6a2a5a), 0.28}, {1, hex(0x6a2a5a), 0}});
        cairo_fill(cr);
    });
}

void flowerAt(cairo_t* cr, double x, double y, double r, Rgb c) {
    flower(cr, x, y, r, 5, x * 0.01);
    setColor(cr, c);
    cairo_fill(cr);
    ellipse(cr, x, y, r * 0.3, r * 0.3);
    setColor(cr, hex(0xffe070));
    cairo_fill(cr);
}

void window(cairo_t* cr, double x, double y, double w, double h, Rgb skyTop, Rgb skyBottom) {
    // A white plate 10 larger on each side stays visible around the pane as the frame.
    roundRect(cr, x - 10, y - 10, w + 20, h + 20, 18);
    setColor(cr, kWhite);
    cairo_fill(cr);
    roundRect(cr, x, y, w, h, 12);
    setLinear(cr, 0, y, 0, y + h, {{0, skyTop}, {1, skyBottom}});
    cairo_fill(cr);
    isolated(cr, [&] {
        roundRect(cr, x, y, w, h, 12);
        // Keeps the clouds inside the rounded pane. The glazing bars come after them, so they
        // cross in front of the clouds.
        cairo_clip(cr);
        cloud(cr, x + w * 0.3, y + h * 0.35, w * 0.12);
        cloud(cr, x + w * 0.75, y + h * 0.6, w * 0.09);
    });
    cairo_rectangle(cr, x + w / 2 - 5, y, 10, h);
    cairo_rectangle(cr, x, y + h / 2 - 5, w, 10);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// `x` is the outer edge, and the cloth hangs from there towards the middle: to the right when
// `left` is true, mirrored otherwise. The hem is drawn in to 0.45 of the width, 31.5 for a width
// of 70, and the gradient is mirrored with the shape.
void curtain(cairo_t* cr, double x, double top, double w, double h, Rgb c, bool left) {
    const double dir = left ? 1 : -1;
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + dir * w, top);
    cairo_curve_to(cr, x + dir * w * 0.7, top + h * 0.4, x + dir * w * 0.2, top + h * 0.5, x + dir * w * 0.45,
                   top + h);
    cairo_line_to(cr, x, top + h);
    cairo_close_path(cr);
    setLinear(cr, x, 0, x + dir * w, 0, {{0, darker(c, 0.15)}, {0.5, lighter(c, 0.2)}, {1, c}});
    cairo_fill(cr);
}

void bedroom(cairo_t* cr) {
    sky(cr, hex(0xffd6ea), hex(0xffeef6));
    for (int i = 0; i < 14; ++i) {
        cairo_rectangle(cr, i * 60, 0, 26, 720);
    }
    setColor(cr, kWhite, 0.35);
    cairo_fill(cr);
    window(cr, 470, 170, 220, 260, hex(0x8fd0ff), hex(0xe6f6ff));
    curtain(cr, 450, 150, 70, 320, hex(0xff8ac2), true);
    curtain(cr, 710, 150, 70, 320, hex(0xff8ac2), false);
    // Shelf with little things.
    roundRect(cr, 60, 300, 230, 14, 6);
    setColor(cr, hex(0xd8a0c0));
    cairo_fill(cr);
    ellipse(cr, 100, 278, 22, 22);
    setColor(cr, hex(0xb48aff));
    cairo_fill(cr);
    roundRect(cr, 150, 240, 34, 60, 6);
    setColor(cr, hex(0x6ad0c0));
    cairo_fill(cr);
    heartDown(cr, 240, 276, 44);
    setColor(cr, hex(0xff6fa8));
    cairo_fill(cr);
    floorPlane(cr, 720, hex(0xf6c2d8), hex(0xe89ac0));
    // The lines fan out from one point on the back edge of the floor, which gives the perspective.
    // Their lower ends run from -400 to 1200, so the outer ones leave the picture at the sides.
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, 384, 720);
        cairo_line_to(cr, -400 + i * 200, 1024);
    }
    setColor(cr, kWhite, 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The rug, an ellipse 300 by 90 in radius. It comes before standSpot, so the doll's shadow
    // falls on it.
    isolated(cr, [&] {
        cairo_translate(cr, 384, 850);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 300, 0, 2 * M_PI);
        setRadial(cr, 0, 0, 0, 300,
                  {{0, hex(0xffffff), 0.7}, {0.85, hex(0xffe2f0), 0.7}, {1, hex(0xffb0d4), 0.7}});
        cairo_fill(cr);
    });
    standSpot(cr, 384, 830, 150);
}

void garden(cairo_t* cr) {
    sky(cr, hex(0x7cc8ff), hex(0xd8f2ff));
    ellipse(cr, 620, 150, 60, 60);
    // The gradient runs on to radius 90 while the disc ends at 60. That is (60 - 10) / 80 = 0.625
    // of the way, just past the last opaque stop, so the sun keeps a fairly firm rim.
    setRadial(cr, 620, 150, 10, 90, {{0, hex(0xfff7b0)}, {0.6, hex(0xffe060)}, {1, hex(0xffe060), 0}});
    cairo_fill(cr);
    cloud(cr, 160, 170, 60);
    cloud(cr, 420, 110, 40);
    hill(cr, 640, 40, 0.5, hex(0x9be07a), hex(0x5cbf4a));
    hill(cr, 740, 30, 2.0, hex(0x7ed46a), hex(0x3fa84a));
    // Fence.
    for (int i = 0; i < 14; ++i) {
        roundRect(cr, i * 58 + 6, 640, 24, 120, 10);
    }
    cairo_rectangle(cr, 0, 670, 768, 14);
    cairo_rectangle(cr, 0, 720, 768, 14);
    setColor(cr, kWhite);
    cairo_fill(cr);
    Scatter r{7};
    const Rgb colours[] = {hex(0xff6fa8), hex(0xffd23a), hex(0xb48aff), hex(0xff8a5a), kWhite};
    for (int i = 0; i < 60; ++i) {
        // The centres start at y 790, below the foot of the fence at 760, and even the largest
        // radius of 16 doesn't reach up to it.
        flowerAt(cr, r.range(0, 768), r.range(790, 1010), r.range(8, 16), colours[i % 5]);
    }
    standSpot(cr, 384, 840, 150);
}

void beach(cairo_t* cr) {
    sky(cr, hex(0x5ab4ff), hex(0xffe2c0), 640);
    // The disc spans y 470 to 650 and the sea begins at 600, so painting the sea later makes the
    // sun sink behind the horizon.
    ellipse(cr, 384, 560, 90, 90);
    setRadial(cr, 384, 560, 20, 140, {{0, hex(0xfff2b0)}, {0.5, hex(0xffc070)}, {1, hex(0xffc070), 0}});
    cairo_fill(cr);
    cloud(cr, 140, 200, 50);
    cloud(cr, 600, 260, 40);
    cairo_rectangle(cr, 0, 600, 768, 160);
    setLinear(cr, 0, 600, 0, 760, {{0, hex(0x2aa0e0)}, {1, hex(0x6ad8e8)}});
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 0, 640 + i * 22);
        for (int x = 0; x <= 768; x += 24) {
            // The loop index shifts the phase, so the six ripples don't run in parallel.
            cairo_line_to(cr, x, 640 + i * 22 + 4 * std::sin(x * 0.05 + i));
        }
    }
    setColor(cr, kWhite, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 760);
    // This edge doesn't dip below y 760, where the sea rectangle ends, so no unpainted gap opens
    // between water and sand.
    cairo_curve_to(cr, 200, 730, 560, 780, 768, 740);
    cairo_line_to(cr, 768, 1024);
    cairo_line_to(cr, 0, 1024);
    cairo_close_path(cr);
    setLinear(cr, 0, 740, 0, 1024, {{0, hex(0xffe8b0)}, {1, hex(0xf2c880)}});
    cairo_fill(cr);
    // Palm tree.
    cairo_move_to(cr, 90, 1000);
    cairo_curve_to(cr, 110, 820, 120, 620, 170, 430);
    cairo_line_to(cr, 190, 436);
    cairo_curve_to(cr, 150, 620, 140, 820, 130, 1000);
    cairo_close_path(cr);
    setColor(cr, hex(0xa0703a));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // The angles run from -171 to 171 degrees in steps of 68.4. Each leaf spans -4 to 164
        // along its own axis, so all six overlap at the crown.
        const double a = -M_PI * 0.95 + i * M_PI * 0.38;
        isolated(cr, [&] {
            cairo_translate(cr, 180, 432);
            cairo_rotate(cr, a);
            ellipse(cr, 80, 0, 84, 18);
            setColor(cr, i % 2 ? hex(0x3ab05a) : hex(0x5ad06a));
            cairo_fill(cr);
        });
    }
    ellipse(cr, 620, 900, 30, 14);
    setColor(cr, hex(0xff8a8a));
    cairo_fill(cr);
    star(cr, 540, 960, 22, 10, 5, 0.3);
    setColor(cr, hex(0xff9a5a));
    cairo_fill(cr);
    standSpot(cr, 384, 840, 150);
}

void cityNight(cairo_t* cr) {
    sky(cr, hex(0x2a1a5a), hex(0x9a5ac8));
    glints(cr, 11, 60, kWhite, 0, 500, 6);
    ellipse(cr, 600, 150, 50, 50);
    setColor(cr, hex(0xfff4c0));
    cairo_fill(cr);
    // A second disc in nearly the colour of the sky there covers part of the moon and leaves a
    // crescent. It would stand out if the sky's colours changed without it.
    ellipse(cr, 620, 136, 44, 44);
    setColor(cr, hex(0x3a2470));
    cairo_fill(cr);
    Scatter r{3};
    for (int i = 0; i < 12; ++i) {
        // Towers start every 66 units but are 50 to 80 wide, so some overlap and others leave a
        // gap.
        const double x = i * 66 - 10, w = r.range(50, 80), h = r.range(200, 420);
        cairo_rectangle(cr, x, 760 - h, w, h);
        setColor(cr, mix(hex(0x3a2a6a), hex(0x5a3a8a), r.next()));
        cairo_fill(cr);
        for (int wy = static_cast<int>(780 - h); wy < 740; wy += 26) {
            for (int wx = 0; wx < 3; ++wx) {
                // About 55 percent of the windows are lit. The draw is made for unlit ones too,
                // and the next tower continues from the same generator, so a change to the rows
                // reshapes the towers that follow.
                if (r.next() > 0.45) {
                    cairo_rectangle(cr, x + 8 + wx * (w - 16) / 3, wy, 10, 14);
                }
            }
        }
        setColor(cr, hex(0xffe08a), 0.9);
        cairo_fill(cr);
    }
    floorPlane(cr, 760, hex(0x6a4a9a), hex(0x3a2a6a));
    bokeh(cr, 21, 18, hex(0xff8ad8), 10, 30, 760);
    standSpot(cr, 384, 850, 160);
}

void ballroom(cairo_t* cr) {
    sky(cr, hex(0xfff0d0), hex(0xf6d29a));
    for (int i = 0; i < 4; ++i) {
        const double x = 40 + i * 190;
        cairo_move_to(cr, x, 760);
        cairo_line_to(cr, x, 260);
        // cairo_arc raises the end angle until it passes the start, so this goes from pi to 2 pi,
        // over the top as y points down. The arch peaks at 260 - 70 = 190, where the gradient
        // starts.
        cairo_arc(cr, x + 70, 260, 70, M_PI, 0);
        cairo_line_to(cr, x + 140, 760);
        cairo_close_path(cr);
        setLinear(cr, 0, 190, 0, 760, {{0, hex(0xffe8f4)}, {1, hex(0xffc8e0)}});
        cairo_fill(cr);
    }
    for (int i = 0; i <= 4; ++i) {
        roundRect(cr, 20 + i * 190, 160, 40, 600, 10);
    }
    setLinear(cr, 0, 0, 60, 0, {{0, hex(0xf0c060)}, {1, hex(0xfff0b0)}});
    cairo_fill(cr);
    // Chandelier.
    cairo_move_to(cr, 384, 0);
    cairo_line_to(cr, 384, 80);
    setColor(cr, hex(0xc09030));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, 384, 110, 110, 30);
    setColor(cr, hex(0xf2c040));
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        // Nine drops 25 apart from x 284 to 484, centred on the chandelier at 384.
        ellipse(cr, 284 + i * 25, 150 + (i % 2) * 10, 7, 12);
    }
    setColor(cr, hex(0xfff8e0));
    cairo_fill(cr);
    floorPlane(cr, 760, hex(0xf8e8f0), hex(0xe0c0d4));
    for (int i = 0; i < 12; ++i) {
        cairo_move_to(cr, 384, 760);
        cairo_line_to(cr, -700 + i * 200, 1024);
    }
    cairo_move_to(cr, 0, 820);
    cairo_line_to(cr, 768, 820);
    cairo_move_to(cr, 0, 900);
    cairo_line_to(cr, 768, 900);
    setColor(cr, hex(0xc8a0b8), 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glints(cr, 5, 30, kWhite, 0, 760, 9);
    standSpot(cr, 384, 850, 160);
}

void blossomPark(cairo_t* cr) {
    sky(cr, hex(0xbfe8ff), hex(0xfff0f6));
    hill(cr, 700, 30, 1.0, hex(0xb8e890), hex(0x80c860));
    for (const double x : {90.0, 680.0}) {
        cairo_move_to(cr, x - 14, 760);
        cairo_curve_to(cr, x - 10, 600, x - 20, 500, x - 6, 420);
        cairo_line_to(cr, x + 14, 420);
        cairo_curve_to(cr, x + 6, 520, x + 14, 620, x + 18, 760);
        cairo_close_path(cr);
        setColor(cr, hex(0x9a6a5a));
        cairo_fill(cr);
        // Seeding with the tree's position gives the two crowns different shapes that stay the
        // same on each run.
        Scatter r{static_cast<uint32_t>(x)};
        for (int i = 0; i < 26; ++i) {
            const double bx = x + r.range(-150, 150), by = r.range(180, 460), br = r.range(40, 80);
            ellipse(cr, bx, by, br, br * 0.8);
            setColor(cr, mix(hex(0xffb0d0), hex(0xffd8e8), r.next()), 0.9);
            cairo_fill(cr);
        }
    }
    Scatter p{99};
    for (int i = 0; i < 50; ++i) {
        isolated(cr, [&] {
            cairo_translate(cr, p.range(0, 768), p.range(0, 1024));
            cairo_rotate(cr, p.range(0, 6.28));
            ellipse(cr, 0, 0, 7, 4);
            setColor(cr, hex(0xff9ac4), 0.85);
            cairo_fill(cr);
        });
    }
    cairo_move_to(cr, 250, 1024);
    // The curve doesn't reach its control points at y 850: it peaks halfway, at 0.25 * 1024 + 0.75
    // * 850 = 893.5.
    cairo_curve_to(cr, 330, 850, 440, 850, 520, 1024);
    cairo_close_path(cr);
    setColor(cr, hex(0xf6e2c8));
    cairo_fill(cr);
    standSpot(cr, 384, 850, 150);
}

void stage(cairo_t* cr) {
    sky(cr, hex(0x3a1030), hex(0x7a2050));
    for (const double x : {150.0, 384.0, 618.0}) {
        cairo_move_to(cr, x - 30, 0);
        cairo_line_to(cr, x + 30, 0);
        // The foot of a beam is drawn towards the middle by 0.4 of its distance and is 320 wide.
        // The left beam starts around x 150 and lands around 290.4, from 130.4 to 450.4.
        cairo_line_to(cr, 384 + (x - 384) * 0.4 + 160, 900);
        cairo_line_to(cr, 384 + (x - 384) * 0.4 - 160, 900);
        cairo_close_path(cr);
        setLinear(cr, 0, 0, 0, 900, {{0, hex(0xfff4c0), 0.45}, {1, hex(0xfff4c0), 0.05}});
        cairo_fill(cr);
    }
    curtain(cr, 0, 0, 200, 900, hex(0xd82a4a), true);
    curtain(cr, 768, 0, 200, 900, hex(0xd82a4a), false);
    cairo_rectangle(cr, 0, 0, 768, 70);
    setColor(cr, hex(0xb01a3a));
    cairo_fill(cr);
    for (int i = 0; i < 13; ++i) {
        // A radius of 34 at a spacing of 64 lets neighbouring scallops overlap by 4, so the fringe
        // has no gaps.
        ellipse(cr, i * 64, 70, 34, 22);
    }
    setColor(cr, hex(0xb01a3a));
    cairo_fill(cr);
    // Painted after the beams and curtains, which reach down to 900, so the floor cuts them off at
    // 780.
    floorPlane(cr, 780, hex(0xc8864a), hex(0x8a5028));
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, 0, 790 + i * 32);
        cairo_line_to(cr, 768, 790 + i * 32);
    }
    setColor(cr, hex(0x6a3a18), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glints(cr, 17, 40, hex(0xfff0a0), 80, 760, 8);
    standSpot(cr, 384, 860, 170);
}

void winter(cairo_t* cr) {
    sky(cr, hex(0x9ad0ff), hex(0xeaf6ff));
    hill(cr, 620, 40, 0.2, hex(0xffffff), hex(0xe0eefa));
    for (const double x : {80.0, 170.0, 610.0, 700.0}) {
        for (int t = 0; t < 3; ++t) {
            // Three tiers with tips at 440, 510 and 580 and bases 120 lower. Each tier starts 50
            // above the base of the one before, so the tree is one closed shape.
            cairo_move_to(cr, x, 440 + t * 70);
            cairo_line_to(cr, x + 60 + t * 14, 560 + t * 70);
            cairo_line_to(cr, x - 60 - t * 14, 560 + t * 70);
            cairo_close_path(cr);
        }
        setColor(cr, hex(0x3a9a6a));
        cairo_fill(cr);
        for (int t = 0; t < 3; ++t) {
            ellipse(cr, x, 450 + t * 70 + 30, 30 + t * 8, 8);
        }
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    hill(cr, 760, 26, 2.4, hex(0xffffff), hex(0xd8e8f8));
    Scatter r{31};
    for (int i = 0; i < 90; ++i) {
        const double x = r.range(0, 768), y = r.range(0, 1024), s = r.range(2, 6);
        ellipse(cr, x, y, s, s);
    }
    setColor(cr, kWhite, 0.9);
    cairo_fill(cr);
    standSpot(cr, 384, 850, 150);
}

void candyLand(cairo_t* cr) {
    sky(cr, hex(0xffc8f0), hex(0xd8f0ff));
    cloud(cr, 150, 160, 50);
    cloud(cr, 560, 220, 60);
    hill(cr, 680, 50, 0.3, hex(0xffa8d8), hex(0xff7fc0));
    hill(cr, 780, 30, 1.9, hex(0xa8e8ff), hex(0x7fc8f0));
    for (const double x : {100.0, 660.0}) {
        roundRect(cr, x - 6, 480, 12, 300, 6);
        setColor(cr, kWhite);
        cairo_fill(cr);
        ellipse(cr, x, 460, 70, 70);
        setColor(cr, hex(0xff5a9a));
        cairo_fill(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, x, 460, 16 + i * 18, 0, 2 * M_PI);
            // cairo_arc draws a line from the current point to its start. A new sub-path after
            // each ring prevents spokes between the rings at radius 16, 34 and 52.
            cairo_new_sub_path(cr);
        }
        setColor(cr, kWhite, 0.8);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    Scatter r{5};
    const Rgb colours[] = {hex(0xff6fa8), hex(0xffd23a), hex(0x7ad0ff), hex(0xb48aff), hex(0x7ae0a0)};
    for (int i = 0; i < 40; ++i) {
        roundRect(cr, r.range(0, 760), r.range(820, 1010), 16, 8, 4);
        setColor(cr, colours[i % 5]);
        cairo_fill(cr);
    }
    standSpot(cr, 384, 850, 150);
}

void underwater(cairo_t* cr) {
    sky(cr, hex(0x5ad0f0), hex(0x1a5ab0));
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 100 + i * 160, 0);
        cairo_line_to(cr, 160 + i * 160, 0);
        cairo_line_to(cr, 60 + i * 150, 800);
        cairo_line_to(cr, 20 + i * 150, 800);
        cairo_close_path(cr);
    }
    setColor(cr, kWhite, 0.12);
    cairo_fill(cr);
    floorPlane(cr, 800, hex(0xf2d8a0), hex(0xc8a060));
    for (const double x : {60.0, 140.0, 640.0, 720.0}) {
        cairo_move_to(cr, x, 820);
        for (int y = 820; y > 500; y -= 20) {
            // The root's x is also the phase of the sway, so the four plants bend differently.
            cairo_line_to(cr, x + 14 * std::sin(y * 0.05 + x), y);
        }
        setColor(cr, hex(0x3ac07a));
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
    }
    for (const double x : {220.0, 560.0}) {
        for (int i = 0; i < 5; ++i) {
            // The outer lobes stand 20 higher than the middle one, which makes a cup shape. The
            // lower ends lie at 790 to 810, around the seabed's edge at 800.
            ellipse(cr, x + (i - 2) * 18, 800 - std::abs(i - 2) * 10 - 30, 14, 40);
        }
        setColor(cr, hex(0xff7a8a));
        cairo_fill(cr);
    }
    Scatter r{13};
    for (int i = 0; i < 40; ++i) {
        const double x = r.range(0, 768), y = r.range(0, 800), s = r.range(4, 14);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, s, 0, 2 * M_PI);
        setColor(cr, kWhite, 0.55);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    standSpot(cr, 384, 860, 150);
}

void dressupDefaultLook(cairo_t* cr) {
    // Back hair, body, sandals, dress, then the face, each over the one before. The eyes are left
    // out because the menu doll has them as separate pictures, and the caller adds the front hair
    // last so that it covers the face.
    hair::drawLayer(cr, Studio::Dressup, 1, hair::Part::Back);
    body::drawDressupBody(cr);
    outfit::drawSandals(cr, 1);
    outfit::drawDress(cr, 1);
    isolated(cr, [&] {
        enterHeadSpace(cr, Studio::Dressup);
        face::drawBrows(cr, 1);
        face::drawLips(cr, 1);
        face::drawBlush(cr, 1);
    });
}

// Maps the dress-up frame into a picture: `scale` pixels per unit, design point (x0, yTop) at the
// picture's top left.
void enterFrame(cairo_t* cr, double scale, double x0, double yTop) {
    // Cairo applies the last transform first: a point is flipped, shifted, then scaled. With 1.22,
    // 216 and 888, design point (316, 788) lands at (122, 122). The transform stays in force, so
    // call this inside isolated().
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -x0, yTop);
    cairo_scale(cr, 1, -1);
}

} // namespace

void drawBackground(cairo_t* cr, int n) {
    switch (n) {
    case 1:
        bedroom(cr);
        break;
    case 2:
        garden(cr);
        break;
    case 3:
        beach(cr);
        break;
    case 4:
        cityNight(cr);
        break;
    case 5:
        ballroom(cr);
        break;
    case 6:
        blossomPark(cr);
        break;
    case 7:
        stage(cr);
        break;
    case 8:
        winter(cr);
        break;
    case 9:
        candyLand(cr);
        break;
    // Scene 10, and also the answer to a number outside 1 to 9.
    default:
        underwater(cr);
        break;
    }
}

void drawMenuBackground(cairo_t* cr) {
    sky(cr, hex(0xff9ed2), hex(0xffe4f2));
    isolated(cr, [&] {
        cairo_translate(cr, 200, 1150);
        for (int i = 0; i < 16; ++i) {
            // The rotation adds up, so the 16 wedges stand 11.25 degrees apart and fan from the
            // left over the top to the right. Points already in the path keep their place when the
            // transform changes, so one fill can paint them all.
            cairo_rotate(cr, M_PI / 16);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, -1600, -60);
            cairo_line_to(cr, -1600, 60);
            cairo_close_path(cr);
        }
        setColor(cr, kWhite, 0.14);
        cairo_fill(cr);
    });
    bokeh(cr, 1, 26, kWhite, 14, 50);
    cloud(cr, 620, 640, 70, 0.6);
    cloud(cr, 120, 120, 50, 0.5);
    floorPlane(cr, 860, hex(0xf6b0d6), hex(0xe890c0));
    isolated(cr, [&] {
        cairo_translate(cr, 200, 940);
        cairo_scale(cr, 1, 0.25);
        cairo_arc(cr, 0, 0, 240, 0, 2 * M_PI);
        setRadial(cr, 0, 0, 0, 240, {{0, kWhite, 0.85}, {0.8, hex(0xffe6f4), 0.85}, {1, hex(0xff9ed2), 0.6}});
        cairo_fill(cr);
    });
    glints(cr, 2, 36, kWhite, 0, 860, 10);
}

void drawModeBackground(cairo_t* cr) {
    sky(cr, hex(0xb89aff), hex(0xffd0ec));
    // A soft rainbow over the screen.
    const Rgb bands[] = {hex(0xff8a9a), hex(0xffc07a), hex(0xfff08a),
                         hex(0x9ae89a), hex(0x8ad0ff), hex(0xc0a0ff)};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Radii shrink by 26 while the line is 27 wide, so neighbouring bands overlap by 1 and no
        // hairline shows between them.
        cairo_arc(cr, 560, 700, 420 - i * 26, M_PI, 2 * M_PI);
        setColor(cr, bands[i], 0.45);
        cairo_set_line_width(cr, 27);
        cairo_stroke(cr);
    }
    bokeh(cr, 4, 22, kWhite, 16, 56);
    // Lies over the left feet of the rainbow, which end at y 700 between about x 140 and 270.
    cloud(cr, 200, 700, 80, 0.85);
    cloud(cr, 690, 720, 70, 0.85);
    cloud(cr, 560, 180, 80, 0.7);
    cloud(cr, 120, 760, 70, 0.55);
    // Glowing pads under the two studio buttons.
    for (const auto& p : {std::pair{168.0, 1024 - 924.0 + 70}, std::pair{317.0, 1024 - 352.0 + 80}}) {
        isolated(cr, [&] {
            cairo_translate(cr, p.first, p.second);
            cairo_scale(cr, 1, 0.3);
            cairo_arc(cr, 0, 0, 190, 0, 2 * M_PI);
            setRadial(cr, 0, 0, 0, 190, {{0, kWhite, 0.7}, {1, kWhite, 0}});
            cairo_fill(cr);
        });
    }
    glints(cr, 8, 40, kWhite, 0, 1024, 10);
    Scatter r{77};
    for (int i = 0; i < 12; ++i) {
        heartDown(cr, r.range(380, 760), r.range(300, 1000), r.range(14, 30));
    }
    setColor(cr, hex(0xff8ac8), 0.45);
    cairo_fill(cr);
}

void drawSplash(cairo_t* cr) {
    sky(cr, hex(0xff8ac8), hex(0xb48aff));
    bokeh(cr, 9, 30, kWhite, 16, 60);
    glints(cr, 10, 50, kWhite, 0, 1024, 12);
    // The doll of the make-up studio, standing on the bottom edge, the title above her.
    isolated(cr, [&] {
        cairo_translate(cr, 384, 1024);
        // The negative y scale turns the picture upright for the doll's y-up space. Together with
        // the shifts around it, design y 0 lies on the bottom edge and head::kCenterX on the
        // middle of the screen.
        cairo_scale(cr, 0.86, -0.86);
        cairo_translate(cr, -head::kCenterX, 0);
        body::drawMakeupBust(cr);
        hair::drawLayer(cr, Studio::Makeup, 1, hair::Part::Back);
        body::drawMakeupCloth(cr);
        face::drawBlush(cr, 1);
        face::drawBrows(cr, 1);
        face::drawEyeWhites(cr);
        face::drawIris(cr, 1);
        face::drawLashesOpen(cr, 1, 1);
        face::drawLips(cr, 1);
        hair::drawLayer(cr, Studio::Makeup, 1, hair::Part::Front);
    });
    isolated(cr, [&] {
        // (768 - 440) / 2 = 164 centres the title, so the offset and the width passed to drawTitle
        // must change together.
        cairo_translate(cr, 164, 40);
        drawTitle(cr, 440, 250);
    });
    // A ribbon behind the "Loading..." caption.
    for (const double side : {-1.0, 1.0}) {
        const double x = 384 + side * 190;
        cairo_move_to(cr, x - side * 30, 776);
        cairo_line_to(cr, x + side * 40, 776);
        cairo_line_to(cr, x + side * 22, 804);
        cairo_line_to(cr, x + side * 40, 832);
        cairo_line_to(cr, x - side * 30, 832);
        cairo_close_path(cr);
        setColor(cr, hex(0xb03a8a));
        fillOutline(cr, kWhite, 3);
    }
    roundRect(cr, 204, 764, 360, 80, 16);
    setLinear(cr, 0, 764, 0, 844, {{0, hex(0xe0509e)}, {1, hex(0x9a2a7a)}});
    fillOutline(cr, kWhite, 4);
}

// Lays the word out letter by letter, first measuring the total width and then drawing, so that
// each letter can have its own colour, height and tilt.
void drawTitle(cairo_t* cr, int w, int h) {
    const char* text = "Brisolane";
    const double size = 86;
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    // Total width for centring.
    double total = 0;
    for (const char* p = text; *p; ++p) {
        // Cairo's text calls take a zero-terminated UTF-8 string, so cutting the text into single
        // bytes works only while each letter is ASCII.
        const char s[2] = {*p, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        // Letters are set 2 closer than their normal advance. The drawing loop must step by the
        // same amount or the word is no longer centred.
        total += e.x_advance - 2;
    }
    const double baseY = h * 0.66 + 10;
    double x = (w - total) / 2;
    // One colour for each of the nine letters, indexed by position, so a longer text needs more
    // entries here.
    const Rgb colours[] = {hex(0xff4f9a), hex(0xff7a3a), hex(0xffc02a), hex(0x4ac07a), hex(0x3aa8f0),
                           hex(0x8a5ae6), hex(0xff4f9a), hex(0xff7a3a), hex(0x3aa8f0)};
    int i = 0;
    for (const char* p = text; *p; ++p, ++i) {
        const char s[2] = {*p, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        isolated(cr, [&] {
            const double bob = (i % 2 ? -7 : 5);
            // The origin moves to the middle of the letter on its baseline, so the tilt turns the
            // letter about that point; the text then starts half an advance to the left. Odd
            // letters sit 7 higher and even ones 5 lower.
            cairo_translate(cr, x + e.x_advance / 2, baseY + bob);
            cairo_rotate(cr, (i % 3 - 1) * 0.07);
            cairo_move_to(cr, -e.x_advance / 2, 0);
            cairo_text_path(cr, s);
            // Stroking and filling clear the current path, so a copy is kept to restore it twice
            // below. It belongs to this block and is freed at its end.
            cairo_path_t* path = cairo_copy_path(cr);
            // Shadow, white rim, then the letter.
            isolated(cr, [&] {
                cairo_translate(cr, 0, 7);
                setColor(cr, hex(0x6a1a5a), 0.45);
                cairo_set_line_width(cr, 18);
                cairo_stroke(cr);
            });
            cairo_append_path(cr, path);
            setColor(cr, kWhite);
            // A stroke is centred on the outline, so 9 of the 18 show outside the letter. The
            // darker stroke of 5 then covers the inner 2.5 of that rim, and the fill hides what
            // lies inside the letter.
            cairo_set_line_width(cr, 18);
            cairo_stroke_preserve(cr);
            setColor(cr, darker(colours[i], 0.3));
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            setLinear(cr, 0, -size * 0.75, 0, 0, {{0, lighter(colours[i], 0.45)}, {1, colours[i]}});
            cairo_fill(cr);
            // Clips to the letter so that the gloss stays within it. With size 86 the band runs
            // from 64.5 to 38.7 above the baseline. The clip ends with the isolated block.
            cairo_append_path(cr, path);
            cairo_clip(cr);
            cairo_rectangle(cr, -60, -size * 0.75, 120, size * 0.3);
            setColor(cr, kWhite, 0.35);
            cairo_fill(cr);
            cairo_path_destroy(path);
        });
        x += e.x_advance - 2;
    }
    // Crown of hearts and sparkles.
    heartDown(cr, w / 2.0, 58, 40);
    setLinear(cr, 0, 40, 0, 80, {{0, hex(0xffb0d8)}, {1, hex(0xff4f9a)}});
    fillOutline(cr, kWhite, 4);
    for (int k = 0; k < 6; ++k) {
        // Six sparkles spread evenly from 30 to w - 30, 76 apart at a width of 440. Dividing by
        // 5.0 keeps the fraction for widths that don't divide evenly.
        sparkle(cr, 30 + k * (w - 60) / 5.0, k % 2 ? 70 : 52, 9 + (k % 2) * 4);
    }
    setColor(cr, hex(0xfff4a0));
    fillOutline(cr, kWhite, 2);
}

// The default look's make-up and open eyes, over a face already drawn.
void drawDefaultFeatures(cairo_t* cr) {
    face::drawBlush(cr, 1);
    face::drawBrows(cr, 1);
    // Whites, iris, lashes: in another order the whites would paint over the iris or the lashes.
    face::drawEyeWhites(cr);
    face::drawIris(cr, 1);
    face::drawLashesOpen(cr, 1, 1);
    face::drawLips(cr, 1);
}

void drawDefaultHead(cairo_t* cr) {
    // The back hair goes under the face and the front hair over the finished make-up, so the head
    // sits between the two layers.
    hair::drawBack(cr, 1);
    face::drawBase(cr);
    drawDefaultFeatures(cr);
    hair::drawFront(cr, 1);
}

void drawMenuDoll(cairo_t* cr, int w, int h, DollPart part) {
    (void)w;
    (void)h;
    isolated(cr, [&] {
        // All parts use the same frame, so the eye pictures line up with the body when laid over
        // it at the same size and position. A change here affects all three.
        enterFrame(cr, 1.22, 216, 888);
        switch (part) {
        case DollPart::Body:
            dressupDefaultLook(cr);
            hair::drawLayer(cr, Studio::Dressup, 1, hair::Part::Front);
            break;
        case DollPart::EyesOpen:
            // Needed after enterFrame because the face code draws in head coordinates, not in
            // those of the dress-up frame. Only the eye pieces are painted, without any skin
            // behind them.
            enterHeadSpace(cr, Studio::Dressup);
            face::drawEyeWhites(cr);
            face::drawIris(cr, 1);
            face::drawLashesOpen(cr, 1, 1);
            break;
        case DollPart::EyesClosed:
            enterHeadSpace(cr, Studio::Dressup);
            face::drawLashesClosed(cr, 1, 1);
            break;
        }
    });
}

void drawOptionFace(cairo_t* cr, int w, int h) {
    // The picture is centred near the screen's left edge (design x 88) and rocks by a few degrees, so its
    // left part always lies beyond the edge: the doll leans in from there. Her bust has no arms and ends
    // in straight sides, which on screen would read as a cut: below the shoulders she fades out along
    // her body, well inside the picture, so that nothing of her reaches any edge of it.
    const double edgeX = w / 2.0 - 88;
    const double headX = edgeX + 74, headY = h / 2.0 - 70;
    const double tilt = 45 * M_PI / 180;
    cairo_push_group(cr);
    isolated(cr, [&] {
        cairo_translate(cr, headX, headY);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, 0.4, -0.4);
        cairo_translate(cr, -412, -600);
        hair::drawBack(cr, 1);
        body::drawMakeupBust(cr, -330);
        body::drawMakeupCloth(cr, -330);
        drawDefaultFeatures(cr);
        hair::drawFront(cr, 1);
    });
    cairo_pop_group_to_source(cr);
    // Down her body, in picture pixels from the middle of her head: opaque to the shoulders, then gone.
    constexpr double kFadeFrom = 100, kFadeTo = 190;
    const double downX = -std::sin(tilt), downY = std::cos(tilt);
    cairo_pattern_t* fade = cairo_pattern_create_linear(headX + downX * kFadeFrom, headY + downY * kFadeFrom,
                                                        headX + downX * kFadeTo, headY + downY * kFadeTo);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0.6, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

} // namespace artgen::scenes

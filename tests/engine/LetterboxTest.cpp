#include "render/Letterbox.h"

#include <gtest/gtest.h>

using bl::Rect;
using bl::Size;
using bl::Vec2;

TEST(Letterbox, TheContentFillsTheWindowOneWayWithCentredBarsTheOther) {
    const Size game(768, 1024);
    struct Case {
        Size window;
        Rect shown;
    };
    const Case cases[] = {
        {{768, 1024}, {0, 0, 768, 1024}},    // the game's own size
        {{384, 512}, {0, 0, 384, 512}},      // half, same aspect
        {{1920, 1080}, {555, 0, 810, 1080}}, // wide: bars left and right
        {{768, 2048}, {0, 512, 768, 1024}},  // tall: bars above and below
        {{1537, 1024}, {384, 0, 768, 1024}}, // an odd width: the extra pixel goes right
        {{751, 1000}, {0, 0, 750, 1000}},    // rounding keeps the aspect to the pixel
        {{0, 0}, {0, 0, 0, 0}},              // a window with no room shows nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bl::letterboxViewport(game, c.window), c.shown) << c.window.width << "x" << c.window.height;
    }
}

TEST(Letterbox, AWindowPointFindsTheGamePixelUnderItAndBarsAreOutside) {
    const Size game(768, 1024);
    const Size wide(1920, 1080); // the game shown at 555..1365, scale 1080 / 1024
    struct Case {
        Vec2 point; // window point, origin top left
        Vec2 pixel; // game pixel, origin bottom left
        bool inside;
    };
    const Case cases[] = {
        {{555, 1080}, {0, 0}, true},     // bottom left corner
        {{1365, 0}, {768, 1024}, true},  // top right corner
        {{960, 540}, {384, 512}, true},  // the middle
        {{100, 540}, {0, 512}, false},   // left bar: clamped to the edge
        {{1800, 1200}, {768, 0}, false}, // beyond the window
    };
    for (const Case& c : cases) {
        const bl::ContentPoint found = bl::windowPointToContent(game, wide, c.point);
        EXPECT_NEAR(found.pixel.x, c.pixel.x, 1e-3) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(found.pixel.y, c.pixel.y, 1e-3) << c.point.x << "," << c.point.y;
        EXPECT_EQ(found.inside, c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(Letterbox, TheFitScaleIsTheSmallerRatio) {
    EXPECT_FLOAT_EQ(bl::fitScale({768, 1024}, {1280, 1000}), 1000.0f / 1024);
    EXPECT_FLOAT_EQ(bl::fitScale({768, 1024}, {384, 4000}), 0.5f);
    EXPECT_EQ(bl::fitScale({768, 1024}, {0, 1000}), 0.0f);
}

#include "ViewportFit.h"

#include <gtest/gtest.h>

using host::CssBox;
using host::PixelSize;
using host::Viewport;

namespace {

Viewport screen(double width, double height, double ratio, double artScale = 1) {
    return {{0, 0, width, height}, ratio, artScale};
}

bool inside(const CssBox& box, const CssBox& room) {
    constexpr double kSlack = 1e-6;
    return box.left >= room.left - kSlack && box.top >= room.top - kSlack &&
           box.left + box.width <= room.left + room.width + kSlack &&
           box.top + box.height <= room.top + room.height + kSlack;
}

} // namespace

TEST(ViewportFit, TheSurfaceIsThePortraitViewportAtNoMorePixelsThanTheArtFills) {
    struct Case {
        const char* name;
        Viewport viewport;
        PixelSize surface;
    } cases[] = {
        {"360x800 @3", screen(360, 800, 3), {768, 1707}},
        {"375x667 @2: fewer pixels than the art, the screen's own", screen(375, 667, 2), {750, 1334}},
        {"390x844 @3", screen(390, 844, 3), {768, 1662}},
        {"412x915 @2.625", screen(412, 915, 2.625), {768, 1706}},
        {"768x1024 @1", screen(768, 1024, 1), {768, 1024}},
        {"768x1024 @2", screen(768, 1024, 2), {768, 1024}},
        {"800x1280 @2", screen(800, 1280, 2), {768, 1229}},
        {"820x1180 @2", screen(820, 1180, 2), {768, 1105}},
        {"390x844 @3 with twice the art", screen(390, 844, 3, 2), {1170, 2532}},
        {"a notch and a home indicator", {{0, 44, 390, 766}, 3, 1}, {768, 1508}},
        {"a tablet sideways: 3:4 at its height", screen(1180, 820, 2), {768, 1024}},
        {"a small landscape window", screen(1280, 720, 1), {540, 720}},
        {"taller than 9:21", screen(300, 800, 1), {300, 700}},
        {"nothing measured", screen(0, 0, 0), {1, 1}},
    };
    for (const Case& c : cases) {
        const PixelSize surface = host::surfaceFor(c.viewport);
        EXPECT_EQ(surface.width, c.surface.width) << c.name;
        EXPECT_EQ(surface.height, c.surface.height) << c.name;
        // A screen built for the surface is shown pixel for pixel, inside the safe area.
        const host::Placement placed = host::placementFor(c.viewport, surface);
        EXPECT_EQ(placed.buffer, surface) << c.name;
        EXPECT_TRUE(inside(placed.box, c.viewport.safe)) << c.name;
    }
}

TEST(ViewportFit, APictureLaidOutBeforeTheViewportChangedIsShownWholeAndSharp) {
    struct Case {
        const char* name;
        Viewport viewport;
        PixelSize layout;
        CssBox box;
        PixelSize buffer;
    } cases[] = {
        {"loaded narrow, then widened",
         screen(768, 1024, 2),
         {750, 2048},
         {196.5, 0, 375, 1024},
         {750, 2048}},
        {"a tablet split", screen(768, 600, 1), {768, 1024}, {159, 0, 450, 600}, {450, 600}},
        {"a phone's bar shown: still the art's pixels",
         screen(390, 700, 3),
         {768, 1662},
         {195 - 700 * 768 / 1662.0 / 2, 0, 700 * 768 / 1662.0, 700},
         {768, 1662}},
        {"a tablet turned",
         screen(1180, 820, 2),
         {768, 1105},
         {590 - 820 * 768 / 1105.0 / 2, 0, 820 * 768 / 1105.0, 820},
         {768, 1105}},
    };
    for (const Case& c : cases) {
        const host::Placement placed = host::placementFor(c.viewport, c.layout);
        EXPECT_NEAR(placed.box.left, c.box.left, 1e-6) << c.name;
        EXPECT_NEAR(placed.box.top, c.box.top, 1e-6) << c.name;
        EXPECT_NEAR(placed.box.width, c.box.width, 1e-6) << c.name;
        EXPECT_NEAR(placed.box.height, c.box.height, 1e-6) << c.name;
        EXPECT_EQ(placed.buffer.width, c.buffer.width) << c.name;
        EXPECT_EQ(placed.buffer.height, c.buffer.height) << c.name;
    }
}

/*
 * Checks the scale factors derived from a window size and how design points are mapped with them.
 */
#include "app/WindowMetrics.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellMetrics, DesignWindowHasUnitFactors) {
    const WindowMetrics m = WindowMetrics::forSize({768, 1024});
    EXPECT_EQ(m.fx, 1.0f);
    EXPECT_EQ(m.fy, 1.0f);
    EXPECT_EQ(m.fm, 1.0f);
    EXPECT_EQ(m.point(556.749, 470.306), bl::Vec2(556.749f, 470.306f));
    EXPECT_EQ(m.centre(), bl::Vec2(384, 512));
}

// Against the 768 by 1024 design, 1080 / 768 is 1.40625 and 1920 / 1024 is 1.875; fm is their
// mean, 1.640625.
TEST(ShellMetrics, TallPhoneStretchesUnevenly) {
    const WindowMetrics m = WindowMetrics::forSize({1080, 1920});
    EXPECT_EQ(m.fx, 1.40625f);
    EXPECT_EQ(m.fy, 1.875f);
    EXPECT_EQ(m.fm, 1.640625f);
    EXPECT_EQ(m.point(384, 512), bl::Vec2(540, 960));
    // Three-decimal design values are multiplied in double precision, then rounded once.
    EXPECT_EQ(m.x(556.749), static_cast<float>(556.749 * 1.40625));
    EXPECT_EQ(m.y(470.306), static_cast<float>(470.306 * 1.875));
}

} // namespace

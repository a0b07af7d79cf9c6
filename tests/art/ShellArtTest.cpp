// Pictures of the shell screens fit where the screens put them.

#include "ArtPack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace arttest;

TEST(ShellArt, TheModeSelectionFaceRunsOffScreenOnlyBeyondTheLeftEdgeWhileItRocks) {
    // The mode selection centres the face at design (88.161, 673.065), scales it by (fx, fy) and rocks
    // it by up to 5 degrees. Paint that reaches an edge of the picture is cut there, so every such
    // pixel must stay left of the screen at every angle, on the design window and on a tall phone.
    const auto face = loadPng(artDir() / "option_char_face.png");
    ASSERT_TRUE(face);
    const double centreX = 88.161;
    int cutPixels = 0;
    double rightmost = -1e9;
    std::string where;
    for (int y = 0; y < face->height; ++y) {
        for (int x = 0; x < face->width; ++x) {
            const bool edge = x == 0 || y == 0 || x == face->width - 1 || y == face->height - 1;
            if (!edge || face->alpha(x, y) == 0) {
                continue;
            }
            ++cutPixels;
            const double u = x + 0.5 - face->width / 2.0, v = face->height / 2.0 - (y + 0.5);
            for (const double degrees : {-5.0, -2.5, 0.0, 2.5, 5.0}) {
                for (const double fyOverFx : {1.0, 1.625}) {
                    const double a = degrees * M_PI / 180;
                    // Clockwise with y up, after the scale; in units of fx.
                    const double screenX = centreX + std::cos(a) * u + std::sin(a) * v * fyOverFx;
                    if (screenX > rightmost) {
                        rightmost = screenX;
                        where = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") at " +
                                std::to_string(degrees) + " degrees, fy/fx " + std::to_string(fyOverFx);
                    }
                }
            }
        }
    }
    // The doll leans in from beyond the edge, so something does run out of the picture there.
    ASSERT_GT(cutPixels, 0);
    EXPECT_LT(rightmost, -4) << where;
}

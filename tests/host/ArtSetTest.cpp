#include "ArtSet.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

TEST(ArtSet, TheSurfaceChoosesTheSharpSetWherePicturesWouldBeMagnifiedAndThePackHasIt) {
    TestFolder folder;
    const std::filesystem::path pack = folder / "pack", bare = folder / "bare";
    writeFile(pack / "2x" / "Resources.zip", "zip");
    writeFile(bare / "Resources.zip", "zip");
    struct Case {
        bl::Size surface;
        const std::filesystem::path* pack;
        float scale;
    } cases[] = {
        {{768, 1024}, &pack, 1},  // the design size
        {{960, 1280}, &pack, 1},  // 1.25 pixels a point is not yet more
        {{961, 1024}, &pack, 2},  // wider than 1.25 points
        {{768, 1300}, &pack, 2},  // taller
        {{1536, 2048}, &pack, 2}, // a tablet at pixel ratio 2
        {{1170, 2532}, &pack, 2}, // a phone at ratio 3
        {{384, 512}, &pack, 1},   // smaller than the design
        {{1536, 2048}, &bare, 1}, // a pack without the 2x set
    };
    for (const Case& c : cases) {
        const host::ArtSet set = host::chooseArtSet(*c.pack, c.surface);
        EXPECT_EQ(set.scale, c.scale) << c.surface.width << "x" << c.surface.height;
        EXPECT_EQ(set.packDir, c.scale == 2 ? *c.pack / "2x" : *c.pack) << c.surface.width;
    }
}

TEST(ArtSet, APageTakesTheSharpSetByTheSurfaceItWouldGetButOnAPhone) {
    struct Case {
        const char* name;
        host::Viewport viewport;
        float scale;
    } cases[] = {
        {"768x1024 @2, a tablet", {{0, 0, 768, 1024}, 2}, 2},
        {"820x1180 @2", {{0, 0, 820, 1180}, 2}, 2},
        {"800x1280 @1.5", {{0, 0, 800, 1280}, 1.5}, 2},
        {"768x1024 @1.25: not yet more", {{0, 0, 768, 1024}, 1.25}, 1},
        {"a 1280x720 window @1", {{0, 0, 1280, 720}, 1}, 1},
        {"a 1280x720 window @2", {{0, 0, 1280, 720}, 2}, 2},
        {"390x844 @3, a phone", {{0, 0, 390, 844}, 3, 1, true}, 1},
        {"the same box, not a phone", {{0, 0, 390, 844}, 3}, 2},
        {"nothing measured", {}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::pageArtScale(c.viewport), c.scale) << c.name;
    }
}

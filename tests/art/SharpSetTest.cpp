// The 2x set: every file of the 1x set under the same name, pictures drawn at twice the resolution.

#include "ArtPack.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

using namespace arttest;

namespace {

fs::path sharpDir() {
    return buildDir() / "art2x";
}

// Mean difference per channel between a picture and one of twice its size reduced by 2x2 averages.
double differenceToHalved(const Picture& small, const Picture& large) {
    double sum = 0;
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int lx, int ly) {
                    return large.rgba[(static_cast<size_t>(ly) * large.width + lx) * 4 + c];
                };
                const double halved = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                       at(2 * x + 1, 2 * y + 1)) /
                                      4.0;
                sum += std::abs(halved - small.rgba[(static_cast<size_t>(y) * small.width + x) * 4 + c]);
            }
        }
    }
    return sum / (4.0 * small.width * small.height);
}

} // namespace

TEST(SharpSet, HoldsEveryFileOfThe1xSetWithItsPicturesDrawnAtTwiceTheResolution) {
    ASSERT_TRUE(fs::is_directory(sharpDir()));
    // Atlas pages are packed again at 2x: their frames are compared, not their layout.
    std::vector<fs::path> atlases;
    std::set<std::string> pages;
    for (const fs::directory_entry& e : fs::directory_iterator(artDir())) {
        const std::optional<AtlasInfo> atlas =
            e.path().extension() == ".plist" ? loadAtlas(e.path()) : std::nullopt;
        if (atlas && !atlas->pages.empty()) {
            atlases.push_back(e.path().filename());
            for (const AtlasInfo::PageInfo& page : atlas->pages) {
                pages.insert(page.texture);
            }
        }
    }
    for (const fs::directory_entry& e : fs::directory_iterator(artDir())) {
        const fs::path name = e.path().filename(), sharp = sharpDir() / name;
        ASSERT_TRUE(fs::exists(sharp)) << name;
        if (e.path().extension() != ".png" || pages.count(name.string())) {
            continue;
        }
        const std::optional<Picture> small = loadPng(e.path()), large = loadPng(sharp);
        ASSERT_TRUE(small && large) << name;
        ASSERT_EQ(large->width, 2 * small->width) << name;
        ASSERT_EQ(large->height, 2 * small->height) << name;
        // The same drawing: halved, the 2x picture is the 1x one but for antialiasing.
        EXPECT_LT(differenceToHalved(*small, *large), 6) << name;
    }
    ASSERT_FALSE(atlases.empty());
    for (const fs::path& name : atlases) {
        const AtlasInfo small = *loadAtlas(artDir() / name), large = *loadAtlas(sharpDir() / name);
        ASSERT_EQ(large.frames.size(), small.frames.size()) << name;
        for (const auto& [frame, f] : small.frames) {
            ASSERT_EQ(large.frames.count(frame), 1u) << frame;
            const FrameInfo& g = large.frames.at(frame);
            EXPECT_EQ(g.originalWidth, 2 * f.originalWidth) << frame;
            EXPECT_EQ(g.originalHeight, 2 * f.originalHeight) << frame;
            // Trimmed around the same drawing: within a pixel of antialiasing either side.
            EXPECT_NEAR(g.trimX, 2 * f.trimX, 2) << frame;
            EXPECT_NEAR(g.trimY, 2 * f.trimY, 2) << frame;
            EXPECT_NEAR(g.w, 2 * f.w, 4) << frame;
            EXPECT_NEAR(g.h, 2 * f.h, 4) << frame;
        }
    }
}

TEST(SharpSet, ItsPackHoldsTheSplashAndAnArchiveUnderThePacksPassword) {
    const fs::path sharp = packDir() / "2x";
    EXPECT_EQ(readFile(sharp / "pack.settings"), readFile(packDir() / "pack.settings"));
    const std::optional<Picture> splash = loadPng(sharp / "Default~ipad.png"),
                                 small = loadPng(packDir() / "Default~ipad.png");
    ASSERT_TRUE(splash && small);
    EXPECT_EQ(splash->width, 2 * small->width);
    EXPECT_GT(fs::file_size(sharp / "Resources.zip"), fs::file_size(packDir() / "Resources.zip"));
}

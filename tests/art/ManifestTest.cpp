// Every name the manifest lists, and every name the game can form, is in the pack.

#include "assets/Manifest.h"

#include "ArtPack.h"

#include <gtest/gtest.h>
#include <set>

using namespace arttest;

namespace {

// Parses the three atlases on the first call and keeps them in a function-local static, so the
// tests here share one load and the returned reference stays valid for the rest of the run. The
// keys are the plist names from the manifest constants, which the Formed table below uses as well.
const std::map<std::string, AtlasInfo>& atlases() {
    static const std::map<std::string, AtlasInfo> loaded = [] {
        std::map<std::string, AtlasInfo> m;
        for (const std::string_view name :
             {assets::kDressupAtlas, assets::kMakeupAtlas, assets::kMakeupButtonAtlas}) {
            // A plist that is missing or malformed becomes an AtlasInfo without pages or frames.
            // Each lookup in it then fails with its own message, and the page test stops on the
            // empty page list.
            m[std::string(name)] = loadAtlas(artDir() / name).value_or(AtlasInfo{});
        }
        return m;
    }();
    return loaded;
}

// An atlas name that is not loaded gives false, just as an unknown frame does, since find adds
// nothing to the map.
bool inAtlas(std::string_view atlas, const std::string& frame) {
    const auto it = atlases().find(std::string(atlas));
    return it != atlases().end() && it->second.frames.count(frame) == 1;
}

} // namespace

TEST(Manifest, EveryNameIsInThePack) {
    int checked = 0;
    assets::forEachAsset([&](const assets::Entry& entry, const std::string& name, int, int) {
        ++checked;
        if (entry.kind == assets::Kind::AtlasFrame) {
            EXPECT_TRUE(inAtlas(entry.atlas, name)) << name << " is not a frame of " << entry.atlas;
        } else {
            // file_size throws for a missing file, so existence is tested first and absence counts
            // as size 0. A file of zero bytes fails the same comparison.
            EXPECT_GT(fs::exists(artDir() / name) ? fs::file_size(artDir() / name) : 0u, 0u)
                << name << " is missing";
        }
    });
    // A floor on the count, so a walk that visits few names or none cannot pass merely because
    // nothing failed.
    EXPECT_GT(checked, 700);
}

TEST(Manifest, NamesAreUniqueAndPatternsMatchTheirIndices) {
    std::set<std::string> seen;
    assets::forEachAsset([&](const assets::Entry& entry, const std::string& name, int, int) {
        // One set serves all kinds, so a loose file and an atlas frame may not share a name
        // either.
        EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
        EXPECT_EQ(name.find('%'), std::string::npos) << name;
        // Compared by address: the lookup has to lead back to the very entry that formed the name,
        // not to another whose pattern happens to fit.
        EXPECT_EQ(assets::findEntry(name), &entry) << name;
    });
    // Both names have the right shape but an index that does not exist: dresses stop at 10, and 3
    // is a gap inside the range of the back hair.
    EXPECT_EQ(assets::findEntry("dress_11.png"), nullptr);
    EXPECT_EQ(assets::findEntry("makeup_hairstyle_3_back.png"), nullptr);
}

TEST(Manifest, OnlyTheSplashShipsOutsideTheArchive) {
    std::vector<std::string> outside;
    assets::forEachAsset([&](const assets::Entry& entry, const std::string& name, int, int) {
        if (entry.outsideArchive) {
            outside.push_back(name);
        }
    });
    // Comparing the whole list catches both a splash that loses its flag and any other entry that
    // gains it.
    EXPECT_EQ(outside, std::vector<std::string>{"Default~ipad.png"});
}

// The names the game builds from its look state, written down here from the game's own rules, so a
// manifest that forgets an index fails.
TEST(Manifest, EveryNameTheGameCanFormExists) {
    struct Formed {
        const char* pattern;
        std::string_view atlas; // empty: a file
        int lo, hi;
        // Bit n set means index n exists; 0 means the range has no gaps.
        uint32_t only = 0;
        // The defaults suit patterns with one index: the inner loop then runs once, with b = 0.
        int lo2 = 0, hi2 = -1;
    };
    const std::string_view M = assets::kMakeupAtlas, D = assets::kDressupAtlas,
                           B = assets::kMakeupButtonAtlas;
    // An item with uneven ranges takes two rows: ela 1 to 4 have second indices 1 to 5, and ela 4
    // alone also has 6 to 10. The mask 0xDF36 has bits 1, 2, 4, 5, 8 to 12, 14 and 15 set, so
    // dress-up hair 0, 3, 6, 7 and 13 has no back picture.
    const Formed formed[] = {
        {"makeup_hairstyle_%d.png", {}, 1, 15},
        {"makeup_hairstyle_%d_back.png",
         {},
         1,
         14,
         (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8) | (1u << 10) | (1u << 11) | (1u << 14)},
        {"makeup_eyeshadow_%d.png", M, 1, 10},
        {"makeup_eyebrow_%d.png", M, 1, 5},
        {"makeup_eyecolor_%d.png", M, 1, 5},
        {"makeup_ela_%d_%d_open.png", M, 1, 4, 0, 1, 5},
        {"makeup_ela_%d_%d_close.png", M, 1, 4, 0, 1, 5},
        {"makeup_ela_%d_%d_open.png", M, 4, 4, 0, 6, 10},
        {"makeup_ela_%d_%d_close.png", M, 4, 4, 0, 6, 10},
        {"makeup_lipstick_%d.png", M, 1, 20},
        {"makeup_cheekglow_%d.png", M, 1, 10},
        {"makeup_necklace_%d.png", M, 1, 15},
        {"makeup_earring_%d.png", M, 1, 15},
        {"btn_makeup_eyebrow_pencil_%d.png", B, 1, 5},
        {"btn_makeup_maskara_%d.png", B, 1, 4},
        {"thumb_hairstyle_ (%d).png", {}, 1, 15},
        {"thumb_eyecolor (%d).png", {}, 1, 5},
        {"thumb_ela_1_ (%d).png", {}, 1, 5},
        {"thumb_ela_2_ (%d).png", {}, 1, 5},
        {"thumb_ela_3_ (%d).png", {}, 1, 5},
        {"thumb_ela_4_ (%d).png", {}, 1, 10},
        {"thumb_eyeshadow (%d).png", {}, 1, 10},
        {"thumb_cheekglow (%d).png", {}, 1, 10},
        {"thumb_lipstick (%d).png", {}, 1, 10},
        {"thumb_lipgloss (%d).png", {}, 1, 10},
        {"thumb_earring_ (%d).png", {}, 0, 15},
        {"thumb_necklace (%d).png", {}, 0, 15},
        {"background_%d.jpg", {}, 1, 10},
        {"dress_%d.png", {}, 1, 10},
        {"top_%d_fornt.png", {}, 1, 20},
        {"top_%d.png", D, 1, 20},
        {"bottom_%d.png", D, 1, 15},
        {"dressup_hairstyle_%d.png", D, 1, 15},
        {"dressup_hairstyle_%d_back.png", D, 0, 15, 0xDF36u},
        {"dressup_sandal_%d.png", D, 1, 10},
        {"dressup_bracelet_%d.png", D, 1, 15},
        {"dressup_goggles_%d.png", D, 1, 10},
        {"dressup_hand_on_%d.png", D, 1, 10},
        {"dressup_necklace_%d.png", D, 1, 15},
        {"dressup_earring_%d.png", D, 1, 15},
        {"dressup_eyeshadow_%d.png", D, 1, 10},
        {"dressup_eyebrow (%d).png", D, 1, 5},
        {"dressup_eye_color (%d).png", D, 1, 5},
        {"dressup_ela_%d_%d_open.png", D, 1, 4, 0, 1, 5},
        {"dressup_ela_%d_%d_close.png", D, 1, 4, 0, 1, 5},
        {"dressup_ela_%d_%d_open.png", D, 4, 4, 0, 6, 10},
        {"dressup_ela_%d_%d_close.png", D, 4, 4, 0, 6, 10},
        {"dressup_lipstick_%d.png", D, 1, 20},
        {"dressup_cheekglow_%d.png", D, 1, 10},
        {"thumb_dress (%d).png", {}, 1, 10},
        {"thumb_top_%d.png", {}, 1, 20},
        {"thumb_bottom (%d).png", {}, 1, 15},
        {"thumb_sandal (%d).png", {}, 1, 10},
        {"thumb_bracelet__ (%d).png", {}, 0, 15},
        {"thumb_socks (%d).png", {}, 0, 10},
        {"thumb_hand_on (%d).png", {}, 0, 10},
        {"thumb_bg (%d).png", {}, 1, 10},
    };
    for (const Formed& f : formed) {
        for (int a = f.lo; a <= f.hi; ++a) {
            // With 0xDF36, a = 3 shifts to 0x1BE6, which is even, so the index is skipped; a = 4
            // shifts to 0xDF3, which is odd, so it is checked.
            if (f.only && !((f.only >> a) & 1u)) {
                continue;
            }
            for (int b = f.lo2; b <= std::max(f.lo2, f.hi2); ++b) {
                char name[128];
                // b is passed even when the pattern has a single %d; printf-style functions ignore
                // surplus arguments.
                std::snprintf(name, sizeof name, f.pattern, a, b);
                if (f.atlas.empty()) {
                    EXPECT_TRUE(fs::exists(artDir() / name)) << name;
                } else {
                    EXPECT_TRUE(inAtlas(f.atlas, name)) << name << " in " << f.atlas;
                }
            }
        }
    }
}

TEST(Manifest, AtlasPagesAndParticlePicturesArePresent) {
    for (const auto& [name, atlas] : atlases()) {
        ASSERT_FALSE(atlas.pages.empty()) << name;
        for (const auto& page : atlas.pages) {
            const auto png = loadPng(artDir() / page.texture);
            ASSERT_TRUE(png) << page.texture;
            // The plist's page size must equal the decoded picture's, because frame rectangles are
            // given in pixels of that page.
            EXPECT_EQ(png->width, page.width);
            EXPECT_EQ(png->height, page.height);
            EXPECT_LE(page.width, 4096);
            EXPECT_LE(page.height, 4096);
        }
    }
    // Each particle file names a picture that ships with it.
    assets::forEachAsset([&](const assets::Entry& entry, const std::string& name, int, int) {
        if (entry.kind != assets::Kind::Particle) {
            return;
        }
        const auto bytes = readFile(artDir() / name);
        const std::string text(bytes.begin(), bytes.end());
        const size_t at = text.find("<key>texture</key><string>");
        // A failed ASSERT inside the lambda leaves only this call, so the walk goes on to the next
        // particle file.
        ASSERT_NE(at, std::string::npos) << name;
        const size_t start = at + std::string("<key>texture</key><string>").size();
        // The name runs from the end of the opening tag to the next '<'. The search text has no
        // whitespace between key and value, so the files must be written that way too.
        const std::string texture = text.substr(start, text.find('<', start) - start);
        // Being listed as a Picture is enough here, since EveryNameIsInThePack already checks that
        // each listed file exists and is not empty.
        const assets::Entry* picture = assets::findEntry(texture);
        ASSERT_NE(picture, nullptr) << texture;
        EXPECT_EQ(picture->kind, assets::Kind::Picture);
    });
}

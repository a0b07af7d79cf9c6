// The rig pictures line up: atlas frames go back to their full-window place, the features lie where
// the studios put their guides and sparkles.

#include "ArtPack.h"
#include "assets/Manifest.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using namespace arttest;

namespace {

// Loads an atlas the first time its name is asked for. Callers may hold the reference while other
// atlases load, because inserting into a std::map does not move its existing elements.
const AtlasInfo& atlas(std::string_view name) {
    static std::map<std::string, AtlasInfo> cache;
    auto it = cache.find(std::string(name));
    if (it == cache.end()) {
        // A failed load is cached as an empty AtlasInfo, so it is not tried again and shows up as
        // an atlas without frames.
        it = cache.emplace(std::string(name), loadAtlas(artDir() / name).value_or(AtlasInfo{})).first;
    }
    return it->second;
}

// Puts the frame back at full size, so its pixels can be compared directly with design points and
// with the loose full-window pictures.
Picture frame(std::string_view atlasName, const std::string& name) {
    return reconstruct(atlas(atlasName), name, artDir());
}

// A picture placed centred at a design point, as the make-up studio places its guides.
Extent placedAt(const fs::path& file, double x, double y) {
    // The rectangle covers the whole picture, transparent margins included. A 200 by 100 picture
    // at (414, 632) gives left 314, right 514, bottom 582 and top 682.
    const auto p = loadPng(file);
    return {x - p->width / 2.0, y - p->height / 2.0, x + p->width / 2.0, y + p->height / 2.0};
}

// Edges that touch count as inside.
bool inside(const Extent& inner, const Extent& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

std::string describe(const Extent& e) {
    char text[160];
    std::snprintf(text, sizeof text, "(%g, %g) - (%g, %g)", e.left, e.bottom, e.right, e.top);
    return text;
}

// The pattern is compared as a whole, so "top_%d.png" does not pick up "top_%d_fornt.png". The
// loop does not stop at the first match, so entries that share a pattern all add their names. A
// pattern that no entry has gives an empty list, so the spelling here must follow the manifest.
std::vector<std::string> namesOf(std::string_view pattern) {
    std::vector<std::string> names;
    for (const assets::Entry& e : assets::kEntries) {
        if (e.pattern == pattern) {
            assets::forEachName(e, [&](const std::string& n, int, int) { names.push_back(n); });
        }
    }
    return names;
}

} // namespace

TEST(Rig, FramesFitTheirPagesAndRigFramesAreFullWindow) {
    for (const std::string_view name :
         {assets::kDressupAtlas, assets::kMakeupAtlas, assets::kMakeupButtonAtlas}) {
        const AtlasInfo& a = atlas(name);
        ASSERT_FALSE(a.frames.empty()) << name;
        // The make-up button atlas holds controls of their own sizes; only frames of the other two
        // must have been cut from a full design window.
        const bool rig = name != assets::kMakeupButtonAtlas;
        for (const auto& [frameName, f] : a.frames) {
            const auto page = std::find_if(a.pages.begin(), a.pages.end(),
                                           [&](const auto& p) { return p.texture == f.page; });
            // Stops before page is dereferenced below when a frame names a page the atlas does not
            // list.
            ASSERT_NE(page, a.pages.end()) << frameName;
            // The bounds below take w and h along the page's x and y axes, which holds only for
            // frames stored unrotated.
            EXPECT_FALSE(f.rotated) << frameName;
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + f.w, page->width) << frameName;
            EXPECT_LE(f.y + f.h, page->height) << frameName;
            // The trimmed rectangle must lie within the original picture, or the frame could not
            // be put back whole: with trimX 300 and w 200 the original has to be at least 500
            // wide.
            EXPECT_LE(f.trimX + f.w, f.originalWidth) << frameName;
            EXPECT_LE(f.trimY + f.h, f.originalHeight) << frameName;
            if (rig) {
                EXPECT_EQ(f.originalWidth, assets::kDesignWidth) << frameName;
                EXPECT_EQ(f.originalHeight, assets::kDesignHeight) << frameName;
            }
        }
    }
}

TEST(Rig, FileLayersAreFullWindowPictures) {
    std::vector<std::string> layers = {"default_makeup_char.png",  "default_makeup_cloth.png",
                                       "default_makeup_eyes.png",  "default_dressup_char.png",
                                       "default_dressup_eyes.png", "dress_10_front.png"};
    // These patterns are loose files rather than atlas frames, so nothing trims them and each must
    // itself have the window's size.
    for (const char* pattern :
         {"dress_%d.png", "top_%d_fornt.png", "makeup_hairstyle_%d.png", "makeup_hairstyle_%d_back.png"}) {
        const auto names = namesOf(pattern);
        layers.insert(layers.end(), names.begin(), names.end());
    }
    for (const std::string& name : layers) {
        const auto p = loadPng(artDir() / name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->width, 768) << name;
        EXPECT_EQ(p->height, 1024) << name;
        // A picture of the right size can still be wholly transparent; its opaque extent is then
        // empty.
        EXPECT_FALSE(opaqueExtent(*p).empty()) << name << " is empty";
    }
}

TEST(Rig, MakeupFeaturesLieOverTheirGuides) {
    const Extent eyes = placedAt(artDir() / "dummyGlow.png", 414, 632);
    const Extent cheeks = placedAt(artDir() / "dummyCheekGlow.png", 384, 512);
    const Extent lips = placedAt(artDir() / "dummyLips.png", 384, 472);
    // Compares bounding boxes, not shapes: a feature passes when its opaque box lies in the
    // guide's rectangle, even over a transparent part of the guide. The empty case is ruled out
    // first because an empty box says nothing about position. A failed ASSERT here ends only this
    // call, so the remaining names are still checked.
    const auto check = [&](const std::string& name, const Extent& guide) {
        const Extent e = opaqueExtent(frame(assets::kMakeupAtlas, name));
        ASSERT_FALSE(e.empty()) << name;
        EXPECT_TRUE(inside(e, guide)) << name << " " << describe(e) << " not inside " << describe(guide);
    };
    for (const char* pattern : {"makeup_eyecolor_%d.png", "makeup_eyeshadow_%d.png",
                                "makeup_ela_%d_%d_open.png", "makeup_ela_%d_%d_close.png"}) {
        for (const std::string& name : namesOf(pattern)) {
            check(name, eyes);
        }
    }
    check("makeup_eyeshadow_glow.png", eyes);
    for (const std::string& name : namesOf("makeup_cheekglow_%d.png")) {
        check(name, cheeks);
    }
    check("makeup_cheekglow_glow.png", cheeks);
    for (const std::string& name : namesOf("makeup_lipstick_%d.png")) {
        check(name, lips);
    }
    // The eye whites come from a full-window file, so their extent is already in design
    // coordinates and needs no reconstruction.
    const Extent whites = opaqueExtent(*loadPng(artDir() / "default_makeup_eyes.png"));
    EXPECT_TRUE(inside(whites, eyes)) << describe(whites);
}

TEST(Rig, ItemsSitWhereTheirSparklesLand) {
    struct Landing {
        std::string_view atlas;
        const char* pattern;
        // Every point must have paint near it, so an item worn in pairs, such as earrings, lists
        // one point for each side.
        std::vector<std::pair<double, double>> points;
        double radius;
    };
    // The radius is the allowed miss in design units. It is wide for the make-up necklace, at 80,
    // and tight where the point must practically lie on the item, as with 6 for lipstick, tops and
    // bottoms.
    const Landing landings[] = {
        {assets::kMakeupAtlas, "makeup_earring_%d.png", {{291, 571}, {537, 571}}, 14},
        {assets::kMakeupAtlas, "makeup_necklace_%d.png", {{343, 256}}, 80},
        {assets::kMakeupAtlas, "makeup_eyecolor_%d.png", {{424, 630}}, 50},
        {assets::kMakeupAtlas, "makeup_eyebrow_%d.png", {{428, 658}}, 45},
        {assets::kMakeupAtlas, "makeup_lipstick_%d.png", {{395, 515}}, 6},
        {assets::kDressupAtlas, "dressup_earring_%d.png", {{355.5, 785.5}, {449, 785.5}}, 8},
        {assets::kDressupAtlas, "dressup_necklace_%d.png", {{401.5, 711}}, 40},
        {assets::kDressupAtlas, "dressup_sandal_%d.png", {{375, 197.5}}, 30},
        {assets::kDressupAtlas, "dressup_hand_on_%d.png", {{302, 542}, {509, 660}}, 12},
        {assets::kDressupAtlas, "dressup_hairstyle_%d.png", {{391, 839}}, 30},
        {assets::kDressupAtlas, "top_%d.png", {{401, 640}}, 6},
        {assets::kDressupAtlas, "bottom_%d.png", {{401, 560}}, 6},
    };
    for (const Landing& l : landings) {
        for (const std::string& name : namesOf(l.pattern)) {
            // Rebuilt once for each name, then tested against all its points.
            const Picture p = frame(l.atlas, name);
            for (const auto& [x, y] : l.points) {
                EXPECT_TRUE(opaqueNear(p, x, y, l.radius))
                    << name << " has nothing near (" << x << ", " << y << ")";
            }
        }
    }
    // A bracelet sits on the wrist where its sparkle lands: the waving hand for these, else the other.
    const uint32_t raised = 0x5F2C;
    for (int n = 1; n <= 15; ++n) {
        const Picture p = frame(assets::kDressupAtlas, "dressup_bracelet_" + std::to_string(n) + ".png");
        // Bits 2, 3, 5, 8 to 12 and 14 of 0x5F2C are set. For n = 3 the shift gives 0xBE5, which
        // is odd, so the point is (509, 660); for n = 4 it gives 0x5F2, which is even, so the
        // point is (302, 542). These are the same two points the hand_on row uses.
        const bool up = n <= 14 && ((raised >> n) & 1u);
        EXPECT_TRUE(opaqueNear(p, up ? 509 : 302, up ? 660 : 542, 6)) << "bracelet " << n;
    }
    // Make-up hair and dresses are loose files, so they are loaded directly instead of going
    // through frame.
    for (int n = 1; n <= 15; ++n) {
        const auto p = loadPng(artDir() / ("makeup_hairstyle_" + std::to_string(n) + ".png"));
        EXPECT_TRUE(opaqueNear(*p, 402, 697, 70)) << "make-up hair " << n;
    }
    for (int n = 1; n <= 10; ++n) {
        const auto p = loadPng(artDir() / ("dress_" + std::to_string(n) + ".png"));
        EXPECT_TRUE(opaqueNear(*p, 340, 530.5, 10)) << "dress " << n;
    }
}

TEST(Rig, DressupFeaturesAreTheMakeupFeaturesScaledOntoTheBody) {
    // The same item in both studios covers corresponding places: the dress-up picture is the make-up
    // one scaled by the ratio of the ear distances about the ear points.
    const double scale = (449.0 - 355.5) / (537.0 - 291.0);
    // The scale is 93.5 / 246, about 0.38, and is used for both axes, so shapes keep their
    // proportions. The ear point (291, 571) maps to (355.5, 785.5), and x = 537 maps to 449. The
    // make-up point (395, 515) lands near (395, 764.2).
    const auto toDressup = [&](const Extent& e) {
        return Extent{355.5 + (e.left - 291) * scale, 785.5 + (e.bottom - 571) * scale,
                      355.5 + (e.right - 291) * scale, 785.5 + (e.top - 571) * scale};
    };
    // One sample of each kind; the names are written out because the two studios number some items
    // differently, such as _3 against (3).
    const std::pair<const char*, const char*> pairs[] = {
        {"makeup_eyecolor_3.png", "dressup_eye_color (3).png"},
        {"makeup_lipstick_7.png", "dressup_lipstick_7.png"},
        {"makeup_earring_5.png", "dressup_earring_5.png"},
        {"makeup_eyebrow_2.png", "dressup_eyebrow (2).png"}};
    for (const auto& [m, d] : pairs) {
        const Extent expected = toDressup(opaqueExtent(frame(assets::kMakeupAtlas, m)));
        const Extent actual = opaqueExtent(frame(assets::kDressupAtlas, d));
        // Each edge has its own tolerance of 3 pixels, so a wrong size fails as well as a wrong
        // position.
        EXPECT_NEAR(actual.left, expected.left, 3) << d;
        EXPECT_NEAR(actual.right, expected.right, 3) << d;
        EXPECT_NEAR(actual.bottom, expected.bottom, 3) << d;
        EXPECT_NEAR(actual.top, expected.top, 3) << d;
    }
}

TEST(Rig, TheFeetAndEveryPairOfShoesStandClearOfTheBottomControls) {
    // The dress-up studio's bottom panel and category buttons (both pages, design y 158, scale 0.8) are
    // drawn over the doll; nothing of her feet, shoes or socks may be under their paint at rest.
    struct Placed {
        // Not owned: for the buttons it points into the strings of names, which must outlive
        // controls.
        const char* file;
        double x, y, scale;
    };
    std::vector<Placed> controls = {{"option_panel_bottom.png", 384, 87, 1}};
    const std::pair<const char*, double> buttons[] = {
        {"dress", 135},    {"top", 237},       {"bottom", 340},    {"socks", 448},
        {"sandal", 550},   {"hairstyle", 642}, {"earrings", 160},  {"hand_on", 272},
        {"necklace", 390}, {"bracelet", 506},  {"background", 620}};
    // All names are built before any c_str() is taken. Growing the vector moves its strings, which
    // can leave earlier pointers dangling, so the two loops must not be merged.
    std::vector<std::string> names;
    for (const auto& [name, x] : buttons) {
        names.push_back("btn_dressup_" + std::string(name) + "_normal.png");
    }
    for (size_t i = 0; i < names.size(); ++i) {
        controls.push_back({names[i].c_str(), buttons[i].second, 158, 0.8});
    }
    std::vector<std::pair<std::string, Picture>> layers;
    layers.emplace_back("the feet", *loadPng(artDir() / "default_dressup_char.png"));
    for (const char* pattern : {"dressup_sandal_%d.png", "dressup_goggles_%d.png"}) {
        for (const std::string& name : namesOf(pattern)) {
            layers.emplace_back(name, frame(assets::kDressupAtlas, name));
        }
    }
    // Alpha below 16 of 255 counts as invisible, on the doll's layers and on the controls alike,
    // so faint soft edges do not register as overlap.
    const uint8_t seen = 16;
    for (const Placed& c : controls) {
        const auto control = loadPng(artDir() / c.file);
        ASSERT_TRUE(control) << c.file;
        for (const auto& [name, layer] : layers) {
            // Counts every covered pixel instead of stopping at the first, so a failure shows how
            // large the overlap is.
            int hidden = 0;
            // The feet end well below design y 300.
            for (int py = layer.height - 300; py < layer.height; ++py) {
                for (int px = 0; px < layer.width; ++px) {
                    if (layer.alpha(px, py) < seen) {
                        continue;
                    }
                    // Takes the pixel's centre and turns the row upwards: in a picture 1024 high,
                    // row 1023 has y = 0.5.
                    const double x = px + 0.5, y = layer.height - (py + 0.5);
                    // Undoes the control's placement to find which of its pixels lies over this
                    // point. For a control 100 wide at x 135 and scale 0.8, x = 143.5 gives 8.5 /
                    // 0.8 + 50 = 60.625, so column 60. floor is needed because a plain cast would
                    // turn -0.4 into column 0 and count a point outside the picture.
                    const int cx = static_cast<int>(std::floor((x - c.x) / c.scale + control->width / 2.0));
                    // The offset is subtracted because rows count downwards while design y counts
                    // up.
                    const int cy = static_cast<int>(std::floor(control->height / 2.0 - (y - c.y) / c.scale));
                    // The range tests must come before alpha, which indexes the pixel data without
                    // checking; many of the doll's pixels lie outside a given control.
                    if (cx >= 0 && cy >= 0 && cx < control->width && cy < control->height &&
                        control->alpha(cx, cy) >= seen) {
                        ++hidden;
                    }
                }
            }
            EXPECT_EQ(hidden, 0) << name << " under " << c.file;
        }
    }
}

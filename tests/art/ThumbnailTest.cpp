// Thumbnails show their items in the proportions the player sees on the doll.

#include "ArtPack.h"
#include "assets/Manifest.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace arttest;

namespace {

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // pixels, inclusive
    bool empty() const { return right < left; }
    double aspect() const { return double(right - left + 1) / double(bottom - top + 1); }
    void add(int x, int y) {
        if (empty()) {
            *this = {x, y, x, y};
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// What is painted on a thumbnail's card: the card is a pale, nearly grey gradient, an item is coloured
// or outlined. The card's border, rounded corners and shadow are left out.
Box itemOnCard(const Picture& p) {
    Box box;
    const int corner = 20;
    for (int y = 6; y < p.height - 10; ++y) {
        for (int x = 8; x < p.width - 8; ++x) {
            const bool inCorner =
                (x < corner || x >= p.width - corner) && (y < corner || y >= p.height - corner);
            const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
            if (!inCorner && (hi - lo > 60 || hi < 200)) {
                box.add(x, y);
            }
        }
    }
    return box;
}

// The pixels of a doll layer that the player sees. Under a `cover`, the slivers of outline that show
// beside it are left out: only rows with a good run of the layer count.
Box seen(const Picture& layer, const Picture* cover = nullptr) {
    Box box;
    for (int y = 0; y < layer.height; ++y) {
        std::vector<int> row;
        for (int x = 0; x < layer.width; ++x) {
            if (layer.alpha(x, y) > 128 && (!cover || cover->alpha(x, y) < 128)) {
                row.push_back(x);
            }
        }
        if (!row.empty() && (!cover || row.size() >= 30)) {
            box.add(row.front(), y);
            box.add(row.back(), y);
        }
    }
    return box;
}

Picture framePicture(const std::string& name) {
    static const AtlasInfo atlas = loadAtlas(artDir() / assets::kDressupAtlas).value_or(AtlasInfo{});
    return reconstruct(atlas, name, artDir());
}

Picture makeupFrame(const std::string& name) {
    static const AtlasInfo atlas = loadAtlas(artDir() / assets::kMakeupAtlas).value_or(AtlasInfo{});
    return reconstruct(atlas, name, artDir());
}

Picture file(const std::string& name) {
    return loadPng(artDir() / name).value_or(Picture{});
}

// Both layers of an item drawn as one.
Picture together(Picture a, const Picture& b) {
    for (size_t i = 3; i < a.rgba.size(); i += 4) {
        a.rgba[i] = std::max(a.rgba[i], b.rgba[i]);
    }
    return a;
}

std::string numbered(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

} // namespace

TEST(Thumbnails, KeepTheProportionsOfTheItemAsTheDollShowsIt) {
    // Every thumbnail that shows a whole item, against what of it the doll shows. A top hides the upper
    // part of every bottom, so a bottom is seen from under top 1 down.
    const Picture top1 = framePicture("top_1.png");
    struct Category {
        const char* thumbnail;
        int first, last;
        std::function<Box(int)> onDoll;
    };
    const Category categories[] = {
        {"thumb_dress (%d).png", 1, 10,
         [](int n) {
             const Picture d = file(numbered("dress_%d.png", n));
             return seen(n == 10 ? together(d, file("dress_10_front.png")) : d);
         }},
        {"thumb_top_%d.png", 1, 20,
         [](int n) {
             return seen(
                 together(framePicture(numbered("top_%d.png", n)), file(numbered("top_%d_fornt.png", n))));
         }},
        {"thumb_bottom (%d).png", 1, 15,
         [&](int n) { return seen(framePicture(numbered("bottom_%d.png", n)), &top1); }},
        {"thumb_sandal (%d).png", 1, 10,
         [](int n) { return seen(framePicture(numbered("dressup_sandal_%d.png", n))); }},
        {"thumb_socks (%d).png", 1, 10,
         [](int n) { return seen(framePicture(numbered("dressup_goggles_%d.png", n))); }},
        {"thumb_bracelet__ (%d).png", 1, 15,
         [](int n) { return seen(framePicture(numbered("dressup_bracelet_%d.png", n))); }},
        {"thumb_necklace (%d).png", 1, 15,
         [](int n) { return seen(makeupFrame(numbered("makeup_necklace_%d.png", n))); }},
    };
    for (const Category& c : categories) {
        for (int n = c.first; n <= c.last; ++n) {
            const std::string name = numbered(c.thumbnail, n);
            const Box thumb = itemOnCard(file(name)), doll = c.onDoll(n);
            ASSERT_FALSE(thumb.empty()) << name;
            ASSERT_FALSE(doll.empty()) << name;
            EXPECT_NEAR(thumb.aspect() / doll.aspect(), 1.0, 0.12)
                << name << ": width / height " << thumb.aspect() << " on the card, " << doll.aspect()
                << " on the doll";
        }
    }
}

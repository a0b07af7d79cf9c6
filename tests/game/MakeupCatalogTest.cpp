// The make-up studio's tables against each other and against the asset manifest.

#include "makeup/MakeupCatalog.h"

#include "assets/Manifest.h"
#include "look/LookState.h"
#include "makeup/FaceRig.h"
#include "makeup/FaceRigTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using namespace makeup;

// The kind has to match as well: a loose picture does not pass for an atlas frame of the same
// name.
bool inManifest(const std::string& name, assets::Kind kind) {
    const assets::Entry* entry = assets::findEntry(name);
    return entry != nullptr && entry->kind == kind;
}

assets::Kind kindOf(PictureKind kind) {
    return kind == PictureKind::Frame ? assets::Kind::AtlasFrame : assets::Kind::Picture;
}

TEST(MakeupCatalog, RigRowsFollowTheLayerOrderAndNameRealPictures) {
    ASSERT_EQ(faceRows().size(), kFaceLayerCount);
    for (size_t i = 0; i < kFaceLayerCount; ++i) {
        const FaceRow& row = faceRows()[i];
        // Row i describes layer i, so a layer's index can be used to look up its row.
        EXPECT_EQ(index(row.layer), i) << row.memberName;
        EXPECT_TRUE(inManifest(row.firstPicture, kindOf(row.kind))) << row.firstPicture;
        if (row.pattern != nullptr) {
            // Every number the look state can hold at entry has its picture.
            int last = row.item == &look::state().LipsNo ? 20 : 5;
            for (int n = 1; n <= last; ++n) {
                // A row with a style has two numbers in its pattern, and style 1 is used here:
                // style 1 and item 3 turn makeup_ela_%d_%d_open.png into makeup_ela_1_3_open.png.
                std::string name = row.style != nullptr ? FaceRig::pictureName(row.pattern, 1, n)
                                                        : FaceRig::pictureName(row.pattern, n);
                EXPECT_TRUE(inManifest(name, kindOf(row.kind))) << name;
            }
        }
    }
}

TEST(MakeupCatalog, ThumbnailsExistAndTheirTagsStoreTheRightValues) {
    // Collects the tags seen so far; a failed insert means that two lists claim the same tag.
    std::set<int> tags;
    for (const ThumbList& list : thumbLists()) {
        for (int n = list.firstNumber; n <= list.lastNumber; ++n) {
            std::string thumb = FaceRig::pictureName(list.thumbPattern, n);
            EXPECT_TRUE(inManifest(thumb, assets::Kind::Picture)) << thumb;
            int tag = list.tagBase + n;
            // The four lash lists share their tags; every other tag is a list's own.
            if (list.mascara <= 1) {
                EXPECT_TRUE(tags.insert(tag).second) << tag;
            }
            const ThumbList* found = listForTag(tag);
            ASSERT_NE(found, nullptr) << tag;
            // A shared lash tag may come back as another lash list than the one being walked, so
            // the category and the value are compared and not the list itself.
            EXPECT_EQ(found->category, list.category);
            EXPECT_EQ(found->valueOf(tag), list.valueOf(tag));
        }
    }
    // Gloss is stored above the lipsticks: tag 803 is gloss 3 and gives 10 + 3 = 13, while
    // lipstick tag 703 gives plain 3.
    EXPECT_EQ(thumbLists()[kGlossList].valueOf(803), 13);
    EXPECT_EQ(thumbLists()[kLipstickList].valueOf(703), 3);
    EXPECT_EQ(listForTag(410)->valueOf(410), 10);
    // Tag 900 belongs to a list and gives 0. Tags 300 and 916 belong to none, so the lookup
    // returns null.
    EXPECT_EQ(listForTag(900)->valueOf(900), 0);
    EXPECT_EQ(listForTag(300), nullptr);
    EXPECT_EQ(listForTag(916), nullptr);
    // The lash lists of mascaras 2 and 3 show the thumbnail files numbered 3 and 2.
    EXPECT_STREQ(thumbLists()[lashList(2)].thumbPattern, "thumb_ela_3_ (%d).png");
    EXPECT_STREQ(thumbLists()[lashList(3)].thumbPattern, "thumb_ela_2_ (%d).png");
    EXPECT_EQ(thumbLists()[lashList(4)].count(), 10);
}

TEST(MakeupCatalog, EveryChosenItemHasItsPictureOnTheDoll) {
    for (const ThumbList& list : thumbLists()) {
        const Category& c = category(list.category);
        // Number 0 takes an item off and has no picture, so lists that begin at 0 are checked from
        // 1.
        for (int n = std::max(1, list.firstNumber); n <= list.lastNumber; ++n) {
            int value = list.valueOf(list.tagBase + n);
            // Styled patterns need the mascara as well as the value. The value is used and not the
            // thumbnail number, so gloss 3 asks for makeup_lipstick_13.png.
            std::string picture = c.style != nullptr ? FaceRig::pictureName(c.picture, list.mascara, value)
                                                     : FaceRig::pictureName(c.picture, value);
            // Hairstyles are pictures of their own; the other items are frames of an atlas.
            assets::Kind kind = c.apply == ApplyRule::Hair ? assets::Kind::Picture : assets::Kind::AtlasFrame;
            EXPECT_TRUE(inManifest(picture, kind)) << list.name << " " << n << ": " << picture;
            if (c.closedPicture != nullptr) {
                std::string closed = FaceRig::pictureName(c.closedPicture, list.mascara, value);
                EXPECT_TRUE(inManifest(closed, kind)) << closed;
            }
        }
    }
    for (int n = 1; n <= 15; ++n) {
        // Compares both ways: a back picture the function does not know of fails as much as one it
        // promises and the manifest lacks. Style 4 has a back, style 3 has none.
        EXPECT_EQ(hairHasBack(n),
                  inManifest(FaceRig::pictureName("makeup_hairstyle_%d_back.png", n), assets::Kind::Picture))
            << n;
    }
}

TEST(MakeupCatalog, ToolButtonsFillSevenPagesWithRealPictures) {
    std::set<int> pages;
    int cleaners = 0;
    for (const ToolButton& b : toolButtons()) {
        pages.insert(b.page);
        assets::Kind kind = b.role == ToolRole::NextScene ? assets::Kind::Picture : assets::Kind::AtlasFrame;
        EXPECT_TRUE(inManifest(b.picture, kind)) << b.memberName << " " << b.picture;
        // A cleaner needs a cleaning rule for the page it lies on, or it would have nothing to
        // work by.
        if (b.role == ToolRole::Cleaner) {
            ++cleaners;
            EXPECT_NE(cleaningRule(b.page), nullptr) << b.page;
        }
    }
    // Compares the set of pages, so a gap, a page left without buttons or a page beyond 6 would
    // show.
    EXPECT_EQ(pages, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cleaners, kCleanerCount);
    // The first and the last page have no cleaning rule, and the lookup answers null for them.
    EXPECT_EQ(cleaningRule(0), nullptr);
    EXPECT_EQ(cleaningRule(6), nullptr);
}

} // namespace

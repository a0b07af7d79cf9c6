/*
 * Checks the dress-up tables without building a scene. Each category's record is compared with the
 * lookups that should lead back to it, with the panel space its thumbnails take and with the rule
 * for which items can be taken off. The doll's layer table is then checked for drawing order,
 * unique names and agreement with the entry tint order. The tests share no state of their own, so
 * they can run in any order.
 */
#include "dressup/CategoryCatalog.h"
#include "dressup/RigTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using dressup::categories;
using dressup::CategoryId;

TEST(DressupCatalog, EveryThumbnailTagNamesItsOwnCategoryAndNoOther) {
    std::set<int> ids;
    for (const auto& c : categories()) {
        EXPECT_TRUE(ids.insert(static_cast<int>(c.id)).second) << c.name;
        EXPECT_EQ(&dressup::category(c.id), &c);
        for (int n = c.firstItem; n <= c.lastItem; ++n) {
            EXPECT_EQ(dressup::categoryForTag(c.tagBase + n), &c) << c.name << " item " << n;
        }
    }
    EXPECT_EQ(ids.size(), 11u);
    // Tags outside the categories' ranges must give null, not the nearest category.
    for (int stray : {0, 100, 151, 299, 321, 530, 1020, 1300, 1311}) {
        EXPECT_EQ(dressup::categoryForTag(stray), nullptr) << stray;
    }
}

TEST(DressupCatalog, HighestThumbnailFitsInsideItsPanel) {
    constexpr double unit = 130, contentHeight = 3.7 * unit;
    for (const auto& c : categories()) {
        // The last thumbnail lies thumbCount - 1 steps above the first, so ten thumbnails add nine
        // steps.
        double top = contentHeight / c.firstYDivisor + (c.thumbCount() - 1) * double(c.step);
        EXPECT_LT(top, c.panelHeight * unit) << c.name;
    }
}

TEST(DressupCatalog, OnlyAccessoriesWithAnEmptyItemAreRemovable) {
    std::set<CategoryId> removable;
    for (const auto& c : categories()) {
        if (c.removable()) {
            removable.insert(c.id);
            EXPECT_EQ(c.apply, dressup::ApplyRule::Accessory) << c.name;
        }
    }
    EXPECT_EQ(removable, (std::set{CategoryId::Bracelet, CategoryId::Socks, CategoryId::Earrings,
                                   CategoryId::Gloves, CategoryId::Necklace}));
}

TEST(DressupCatalog, BraceletsOnTheRaisedArmSparkleThere) {
    const auto& bracelet = dressup::category(CategoryId::Bracelet);
    std::set<int> raised;
    for (int n = 0; n <= 15; ++n) {
        if (bracelet.arrivalPoint(n) == bl::Vec2(509, 660)) {
            raised.insert(n);
        } else {
            // Items off the raised arm must hit this exact point, so a third position fails.
            EXPECT_EQ(bracelet.arrivalPoint(n), bl::Vec2(302, 542)) << n;
        }
    }
    EXPECT_EQ(raised, (std::set{2, 3, 5, 8, 9, 10, 11, 12, 14}));
}

TEST(DressupRigTable, LayersAreAddedBackToFrontWithUniqueNames) {
    auto rig = dressup::rigLayers();
    ASSERT_EQ(rig.size(), dressup::kRigLayerCount);
    std::set<std::string> names;
    int lastZ = 0;
    for (const auto& row : rig.subspan(1)) { // the back hair's z follows the hair rules
        EXPECT_GE(row.z, lastZ) << row.memberName;
        lastZ = row.z;
        EXPECT_TRUE(names.insert(row.memberName).second) << row.memberName;
    }
    EXPECT_EQ(dressup::rigLayer(dressup::DollLayer::Background).memberName, std::string("backgroundSprite"));
    // Tint rule and tint order must change together: a tinted layer missing from the order fails,
    // and so does an untinted one listed in it.
    std::set<dressup::DollLayer> tinted(dressup::entryTintOrder().begin(), dressup::entryTintOrder().end());
    for (const auto& row : rig) {
        EXPECT_EQ(tinted.count(row.layer) == 1, row.tint != dressup::EntryTint::None) << row.memberName;
    }
}

} // namespace

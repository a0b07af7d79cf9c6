/*
 * Checks the starting values of the look state and that its name and value description follows the
 * live fields. Both tests reset the state first, because it is shared by the whole process and an
 * earlier test may have changed it.
 */
#include "look/LookState.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

TEST(LookState, FreshLookHasHairOneMascaraOneMusicAndHandOnAndEverythingElseZero) {
    look::reset();
    const std::set<std::string> startAtOne = {"HairNo", "WhichEyelash", "EyelashNo", "Sound_flag",
                                              "HandDisplay"};
    std::set<std::string> seen;
    for (const auto& [name, value] : look::describeLookState()) {
        EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
        EXPECT_EQ(value, startAtOne.count(name) ? 1.0 : 0.0) << name;
    }
    // The loop above judges just the names it is given, so a field dropped from the description
    // would go unnoticed without this list.
    for (const char* name :
         {"HairNo", "Hairpercent", "CrownPercent", "NeckLaceNo", "IsCheekGlowApply", "BgPercent"}) {
        EXPECT_TRUE(seen.count(name)) << name;
    }
    EXPECT_EQ(look::state().Hand, nullptr);
    EXPECT_FALSE(look::state().huemanger);
}

TEST(LookState, DescriptionFollowsChangesAndResetRestores) {
    look::reset();
    look::state().DressNo = 3;
    look::state().Hairpercent = 25;
    look::state().Sound_flag = 0;
    std::map<std::string, double> values;
    for (const auto& entry : look::describeLookState()) {
        values.insert(entry);
    }
    EXPECT_EQ(values["DressNo"], 3);
    EXPECT_EQ(values["Hairpercent"], 25);
    EXPECT_EQ(values["Sound_flag"], 0);
    look::reset();
    EXPECT_EQ(look::state().DressNo, 0);
    EXPECT_EQ(look::state().Sound_flag, 1);
}

} // namespace

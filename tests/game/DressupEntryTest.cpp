// The dress-up doll as the studio builds it from the look state.

#include "DressupTestRig.h"
#include "render/GLProgramState.h"
#include "sprite/Sprite.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Does not enter the studio in SetUp, unlike the other dress-up fixtures: the doll is built from
// the look state at entry, so each test must write its numbers first and call enter afterwards.
class DressupEntry : public studio_test::DressupTest {
  protected:
    DressupView* enter() { return enterDressup(); }
    // A layer counts as tinted as soon as it has a program state, even one with angle 0; null
    // means it is drawn plain.
    bool tinted(DollLayer l) const { return layer(l)->programState() != nullptr; }
};

TEST_F(DressupEntry, FreshLookWearsDressOneAndTheDefaultFace) {
    enter();
    EXPECT_EQ(picture(DollLayer::Body), "default_dressup_char.png");
    EXPECT_EQ(picture(DollLayer::Dress), "dress_1.png");
    EXPECT_TRUE(layer(DollLayer::Dress)->isVisible());
    // Clothes, closed lashes and the second back hair are switched off through visibility.
    for (DollLayer hidden : {DollLayer::DressFront, DollLayer::Top, DollLayer::TopFront, DollLayer::Bottom,
                             DollLayer::EyelashClose, DollLayer::HairBack2}) {
        EXPECT_FALSE(layer(hidden)->isVisible()) << layer(hidden)->name();
    }
    EXPECT_EQ(picture(DollLayer::Sandal), "dressup_sandal_1.png");
    EXPECT_EQ(layer(DollLayer::Sandal)->opacity(), 255);
    EXPECT_EQ(picture(DollLayer::Lips), "dressup_lipstick_1.png");
    EXPECT_EQ(picture(DollLayer::HairFront), "dressup_hairstyle_1.png");
    EXPECT_EQ(picture(DollLayer::HairBack), "dressup_hairstyle_1_back.png");
    EXPECT_TRUE(layer(DollLayer::HairBack)->isVisible());
    EXPECT_EQ(layer(DollLayer::HairBack)->localZOrder(), 18);
    EXPECT_EQ(picture(DollLayer::Eyebrow), "dressup_eyebrow (1).png");
    EXPECT_EQ(picture(DollLayer::EyeColor), "dressup_eye_color (1).png");
    EXPECT_EQ(picture(DollLayer::EyelashOpen), "dressup_ela_1_1_open.png");
    EXPECT_EQ(picture(DollLayer::Background), "background_1.jpg");
    // Accessories and make-up that are not worn are told by opacity 0 here, not by isVisible as
    // above, so a check of one property alone does not cover the whole doll.
    for (DollLayer clear :
         {DollLayer::Bracelet, DollLayer::Necklace, DollLayer::HandOn, DollLayer::Socks, DollLayer::Earring,
          DollLayer::EyeShadow, DollLayer::CheekGlow, DollLayer::EyeGlow, DollLayer::CheekShine}) {
        EXPECT_EQ(layer(clear)->opacity(), 0) << layer(clear)->name();
    }
    // Unconditional layers carry the hue program even at angle 0; the guarded ones stay plain.
    for (DollLayer l : {DollLayer::HairFront, DollLayer::HairBack, DollLayer::Dress, DollLayer::Top,
                        DollLayer::Bottom, DollLayer::EyelashOpen, DollLayer::Background}) {
        // An assertion, since the next line dereferences the program state.
        ASSERT_TRUE(tinted(l)) << layer(l)->name();
        EXPECT_EQ(layer(l)->programState()->debugValue(), 0) << layer(l)->name();
    }
    for (DollLayer l : {DollLayer::Body, DollLayer::Eyes, DollLayer::Sandal, DollLayer::Lips,
                        DollLayer::Eyebrow, DollLayer::EyeColor}) {
        EXPECT_FALSE(tinted(l)) << layer(l)->name();
    }
}

// One row of the outfit table: the three numbers put into the look, then what the doll must show
// for them. Pictures are checked for hidden layers too, as these keep a valid picture under number
// 0. pairShown covers the top, its front part and the bottom together.
struct Outfit {
    int dress, top, bottom;
    const char* dressPicture;
    bool dressShown, frontShown;
    const char* topPicture;
    const char* topFrontPicture;
    const char* bottomPicture;
    bool pairShown;
};

TEST_F(DressupEntry, OutfitRulesShowEitherTheDressOrTheWholePair) {
    // A number of 0 falls back to picture 1. In the first row top 3 comes with bottom 0, and the
    // doll shows top_3 with bottom_1, both visible. The last two rows differ in the front part:
    // dress 10 has one and dress 9 does not.
    const Outfit outfits[] = {
        {0, 3, 0, "dress_1.png", false, false, "top_3.png", "top_3_fornt.png", "bottom_1.png", true},
        {0, 0, 5, "dress_1.png", false, false, "top_1.png", "top_1_fornt.png", "bottom_5.png", true},
        {0, 7, 2, "dress_1.png", false, false, "top_7.png", "top_7_fornt.png", "bottom_2.png", true},
        {10, 0, 0, "dress_10.png", true, true, "top_1.png", "top_1_fornt.png", "bottom_1.png", false},
        {9, 0, 0, "dress_9.png", true, false, "top_1.png", "top_1_fornt.png", "bottom_1.png", false},
    };
    for (const Outfit& o : outfits) {
        SCOPED_TRACE(testing::Message() << "dress " << o.dress << " top " << o.top << " bottom " << o.bottom);
        // Clears the row before, so its numbers cannot mix with this one's.
        look::reset();
        look::state().DressNo = o.dress;
        look::state().TopNo = o.top;
        look::state().BottomNo = o.bottom;
        enter();
        EXPECT_EQ(picture(DollLayer::Dress), o.dressPicture);
        EXPECT_EQ(layer(DollLayer::Dress)->isVisible(), o.dressShown);
        EXPECT_EQ(layer(DollLayer::DressFront)->isVisible(), o.frontShown);
        EXPECT_EQ(picture(DollLayer::Top), o.topPicture);
        EXPECT_EQ(picture(DollLayer::TopFront), o.topFrontPicture);
        EXPECT_EQ(picture(DollLayer::Bottom), o.bottomPicture);
        for (DollLayer l : {DollLayer::Top, DollLayer::TopFront, DollLayer::Bottom}) {
            EXPECT_EQ(layer(l)->isVisible(), o.pairShown) << layer(l)->name();
        }
        // The front picture is compared only where it is shown; for the other rows the table
        // states nothing about it.
        if (o.frontShown) {
            EXPECT_EQ(picture(DollLayer::DressFront), "dress_10_front.png");
        }
    }
}

TEST_F(DressupEntry, HairRulesPlaceTheBackLayers) {
    for (int hair = 1; hair <= 15; ++hair) {
        SCOPED_TRACE(hair);
        look::reset();
        look::state().HairNo = hair;
        enter();
        // Styles 3, 6, 7 and 13 have no back layer, which leaves 11 of the 15 with one.
        bool hasBack = hair != 3 && hair != 6 && hair != 7 && hair != 13;
        bool behindBody = hair == 4 || hair == 11 || hair == 14;
        EXPECT_EQ(picture(DollLayer::HairFront), "dressup_hairstyle_" + std::to_string(hair) + ".png");
        EXPECT_EQ(layer(DollLayer::HairBack)->isVisible(), hasBack);
        if (hasBack) {
            EXPECT_EQ(picture(DollLayer::HairBack),
                      "dressup_hairstyle_" + std::to_string(hair) + "_back.png");
        }
        // The z order is checked even when the back layer is hidden: style 3 has no back but must
        // still report 18.
        EXPECT_EQ(layer(DollLayer::HairBack)->localZOrder(), behindBody ? 1 : 18);
        // The second back layer belongs to style 2 alone.
        EXPECT_EQ(layer(DollLayer::HairBack2)->isVisible(), hair == 2);
    }
}

TEST_F(DressupEntry, MakeUpAndAccessoriesCarryOverWithTheirTints) {
    // Gives most parts different numbers and percents, so that a layer reading its neighbour's
    // field shows a wrong picture or angle.
    look::LookState& s = look::state();
    s.LensNo = 3;
    s.LensPercent = 25;
    s.WhicheyeBrow = 2;
    s.WhichEyelash = 4;
    s.EyelashNo = 7;
    s.LashesPercent = 50;
    s.EyeShadowNo = 4; // tinted even at 0 percent
    s.LipsNo = 12;     // a gloss, percent 0: plain
    s.GlowNo = 2;
    s.GlowPercent = 10;
    s.IsEyeGlow = 1;
    s.NeckLaceNo = 6;
    s.NecklacePercent = 75;
    s.SocksNo = 3;
    s.CrownPercent = 20;
    s.BraceletNo = 5;
    s.BgNo = 4;
    s.BgPercent = 40;
    enter();
    EXPECT_EQ(picture(DollLayer::EyeColor), "dressup_eye_color (3).png");
    // Percent times 3.6 gives the angle: 25 becomes 90 degrees here, and below 50 becomes 180, 10
    // becomes 36 and 75 becomes 270.
    EXPECT_FLOAT_EQ(layer(DollLayer::EyeColor)->programState()->debugValue(), 90);
    EXPECT_EQ(picture(DollLayer::Eyebrow), "dressup_eyebrow (2).png");
    EXPECT_FALSE(tinted(DollLayer::Eyebrow));
    // The name joins two fields, WhichEyelash 4 and EyelashNo 7. The open and closed pictures must
    // use the same pair, or the lashes would change style at each blink.
    EXPECT_EQ(picture(DollLayer::EyelashOpen), "dressup_ela_4_7_open.png");
    EXPECT_EQ(picture(DollLayer::EyelashClose), "dressup_ela_4_7_close.png");
    EXPECT_FLOAT_EQ(layer(DollLayer::EyelashClose)->programState()->debugValue(), 180);
    EXPECT_EQ(layer(DollLayer::EyeShadow)->opacity(), 255);
    EXPECT_FLOAT_EQ(layer(DollLayer::EyeShadow)->programState()->debugValue(), 0);
    EXPECT_EQ(picture(DollLayer::Lips), "dressup_lipstick_12.png");
    EXPECT_FALSE(tinted(DollLayer::Lips));
    // With IsEyeGlow set, the cheek and eye glows are opaque while the cheek shine stays clear.
    EXPECT_EQ(layer(DollLayer::CheekGlow)->opacity(), 255);
    EXPECT_FLOAT_EQ(layer(DollLayer::CheekGlow)->programState()->debugValue(), 36);
    EXPECT_EQ(layer(DollLayer::EyeGlow)->opacity(), 255);
    EXPECT_EQ(layer(DollLayer::CheekShine)->opacity(), 0);
    EXPECT_EQ(picture(DollLayer::Necklace), "dressup_necklace_6.png");
    EXPECT_EQ(layer(DollLayer::Necklace)->opacity(), 255);
    EXPECT_FLOAT_EQ(layer(DollLayer::Necklace)->programState()->debugValue(), 270);
    // The socks keep their colour under the crown's percent.
    EXPECT_EQ(picture(DollLayer::Socks), "dressup_goggles_3.png");
    EXPECT_FLOAT_EQ(layer(DollLayer::Socks)->programState()->debugValue(), 72);
    EXPECT_EQ(picture(DollLayer::Bracelet), "dressup_bracelet_5.png");
    // The bracelet is worn but its percent was left alone, so it stays plain, unlike the eye
    // shadow.
    EXPECT_FALSE(tinted(DollLayer::Bracelet));
    EXPECT_EQ(picture(DollLayer::Background), "background_4.jpg");
    EXPECT_FLOAT_EQ(layer(DollLayer::Background)->programState()->debugValue(), 144);
}

TEST_F(DressupEntry, EyesCloseTogetherForTwoTenthsOfEveryCycle) {
    enter();
    // The four layers must agree. The two helpers are not opposites: a half-switched face, say
    // with lashes closed but the eye colour still showing, satisfies neither.
    auto eyesOpen = [&] {
        return layer(DollLayer::Eyes)->isVisible() && layer(DollLayer::EyelashOpen)->isVisible() &&
               layer(DollLayer::EyeColor)->isVisible() && !layer(DollLayer::EyelashClose)->isVisible();
    };
    auto eyesClosed = [&] {
        return !layer(DollLayer::Eyes)->isVisible() && !layer(DollLayer::EyelashOpen)->isVisible() &&
               !layer(DollLayer::EyeColor)->isVisible() && layer(DollLayer::EyelashClose)->isVisible();
    };
    EXPECT_TRUE(eyesOpen());
    // The probes fall at 3.1, 3.3 and 6.3 s. With about 3 s open and 0.2 s closed, the eyes close
    // from 3.0 to 3.2 s and again from 6.2 to 6.4 s, so the last probe shows that the blink
    // repeats.
    wait(3.1);
    EXPECT_TRUE(eyesClosed());
    wait(0.2);
    EXPECT_TRUE(eyesOpen());
    wait(3.0);
    EXPECT_TRUE(eyesClosed());
}

} // namespace

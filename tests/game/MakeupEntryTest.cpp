// The make-up studio as it is built from the look state: the doll, its guides,
// the panels and pages, the open hair list, the slider and the hand hint.

#include "MakeupTestRig.h"
#include "dressup/DressupView.h"
#include "render/GLProgramState.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using makeup::kHairList;

// Enters the make-up studio with a prepared look state and checks the scene that results. A test
// writes look::state() first and then calls enterMakeup(), because the view takes pictures,
// opacities and tints from the state while it is built. Layers are then read by FaceLayer and
// other nodes by name. The two helpers read a layer's hue program, whose angle in degrees is the
// stored percent times 3.6. The blink test also lets time pass, and the tall phone test changes
// the window before entering.
class MakeupEntry : public makeup_test::MakeupTest {
  protected:
    // Having a hue program counts as tinted even when its angle is 0; the fresh back hair is such
    // a case.
    bool tinted(FaceLayer l) const { return layer(l)->programState() != nullptr; }
    // Dereferences the program without a check, so a caller must know that the layer is tinted. A
    // plain layer would crash here instead of failing an expectation.
    float angleOf(FaceLayer l) const { return layer(l)->programState()->debugValue(); }
};

TEST_F(MakeupEntry, FreshLookShowsTheDefaultFaceWithTheHairListOpen) {
    enterMakeup();
    EXPECT_EQ(runningScreen(), "MakeUpView");
    EXPECT_EQ(callsOf("setCurrentScreen"), 1u);
    // Both values are logged under the label w; the second one is the window height.
    EXPECT_TRUE(logged("w=768.000000  w=1024.000000"));

    EXPECT_EQ(picture(FaceLayer::Face), "default_makeup_char.png");
    EXPECT_EQ(picture(FaceLayer::HairFront), "makeup_hairstyle_1.png");
    EXPECT_EQ(picture(FaceLayer::HairBack), "makeup_hairstyle_1_back.png");
    EXPECT_TRUE(layer(FaceLayer::HairBack)->isVisible());
    EXPECT_EQ(picture(FaceLayer::Eyebrow), "makeup_eyebrow_1.png");
    EXPECT_EQ(picture(FaceLayer::EyelashOpen), "makeup_ela_1_1_open.png");
    EXPECT_EQ(picture(FaceLayer::EyelashClose), "makeup_ela_1_1_close.png");
    // The doll starts with open eyes, so the closed lashes already have their picture but wait
    // hidden for the blink.
    EXPECT_FALSE(layer(FaceLayer::EyelashClose)->isVisible());
    // The doll wears lipstick 1 and eyebrow 1 until the cleaner takes them off.
    for (FaceLayer full :
         {FaceLayer::Eyebrow, FaceLayer::Lips, FaceLayer::EyelashOpen, FaceLayer::EyeColor}) {
        EXPECT_EQ(layer(full)->opacity(), 255) << layer(full)->name();
    }
    // These layers exist from the start and are kept clear by opacity, not by visibility. A check
    // of isVisible() would miss the difference.
    for (FaceLayer clear : {FaceLayer::EyeShadow, FaceLayer::EyeGlow, FaceLayer::EyebrowBase,
                            FaceLayer::EyelashBase, FaceLayer::LipsBase, FaceLayer::CheekGlow,
                            FaceLayer::CheekShine, FaceLayer::Necklace, FaceLayer::Earring}) {
        EXPECT_EQ(layer(clear)->opacity(), 0) << layer(clear)->name();
    }
    // With every percent at 0 only the back hair and the lashes carry the hue program.
    for (FaceLayer l : {FaceLayer::HairBack, FaceLayer::EyelashOpen, FaceLayer::EyelashClose}) {
        // The assertion has to stop the test here, since angleOf() on the next line would follow a
        // null program.
        ASSERT_TRUE(tinted(l)) << layer(l)->name();
        EXPECT_EQ(angleOf(l), 0);
    }
    for (FaceLayer l : {FaceLayer::HairFront, FaceLayer::EyeColor, FaceLayer::Eyebrow, FaceLayer::Lips,
                        FaceLayer::Face, FaceLayer::Eyes, FaceLayer::EyeGlow}) {
        EXPECT_FALSE(tinted(l)) << layer(l)->name();
    }
    EXPECT_NE(look::state().huemanger, nullptr);

    // The guides lie under the background, seen by nobody.
    EXPECT_EQ(layer(FaceLayer::Background)->localZOrder(), -2);
    EXPECT_EQ(layer(FaceLayer::EyeGuide)->localZOrder(), -1000);
    // At 768 x 1024 the scale is 1 and the centre is (384, 512). The eye guide sits 30 right of it
    // and 120 above, the lips guide 40 below. The cleaner tests drag to these same two points.
    EXPECT_EQ(layer(FaceLayer::EyeGuide)->position(), bl::Vec2(414, 632));
    EXPECT_EQ(layer(FaceLayer::LipsGuide)->position(), bl::Vec2(384, 472));
    EXPECT_FALSE(sprite("hitBoxSprite")->isVisible());
    EXPECT_FALSE(sprite("titleSprite")->isVisible());

    // Page numbers count from 1 but toolPage() counts from 0, so current page 1 is the page at
    // index 0.
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(view->currentCategory(), CategoryId::Hair);
    EXPECT_FALSE(view->toolbar().settingsOpen());
    EXPECT_EQ(view->toolPage(0)->position(), bl::Vec2(0, 0));
    // Pages that are not current are parked at x 3000, far to the right of a 768 wide window,
    // instead of being removed.
    for (int page = 1; page < makeup::kToolPageCount; ++page) {
        EXPECT_EQ(view->toolPage(page)->position(), bl::Vec2(3000, 0)) << page;
    }
    EXPECT_EQ(view->toolPage(7)->childCount(), 0u);

    // Only the hair styles are open, their list eighteen cells high.
    for (size_t list = 0; list < makeup::kListCount; ++list) {
        // A closed list keeps its buttons in the tree at scale 0, so scale is what tells an open
        // list from a closed one.
        for (bl::Button* thumb : view->thumbnails(list)) {
            EXPECT_EQ(thumb->scale(), list == kHairList ? 1.0f : 0.0f) << thumb->name();
        }
    }
    auto* scroll = static_cast<bl::ScrollView*>(find("thumbScroll"));
    // The list is 18 * 130 = 2340 high inside a window of 3.8 * 130 = 494. The part of a fourth
    // cell that shows comes from the 3.8.
    EXPECT_FLOAT_EQ(scroll->innerContainerSize().height, 18 * 130);
    EXPECT_FLOAT_EQ(scroll->contentSize().height, 3.8f * 130);
    // The look state holds pointers to the very buttons in the view, not to copies of them.
    EXPECT_EQ(look::state().ThumbHair[3], thumbnail(kHairList, 3));
    EXPECT_EQ(thumbnail(kHairList, 3)->tag(), 503);
    EXPECT_EQ(look::state().EarringThumb[0]->tag(), 900);

    EXPECT_TRUE(slider()->isVisible());
    EXPECT_TRUE(find("sidePanelLayer")->isVisible());
    ASSERT_NE(look::state().Hand, nullptr);
    EXPECT_EQ(look::state().Hand, find("Hand"));
}

TEST_F(MakeupEntry, LookCarriedOverFromTheDressUpStudioComesBackWithItsTints) {
    look::LookState& s = look::state();
    s.HairNo = 4;
    // Percent turns into degrees at 3.6 per point: 25 gives the 90 expected below for front and
    // back hair alike, and 10 on the lashes gives 36.
    s.Hairpercent = 25;
    s.LensNo = 3;
    s.LensPercent = 50;
    s.WhicheyeBrow = 2;
    // The lash picture is named from both numbers, so set 4 with lash 7 becomes makeup_ela_4_7
    // with an open and a closed version.
    s.WhichEyelash = 4;
    s.EyelashNo = 7;
    s.LashesPercent = 10;
    s.EyeShadowNo = 4; // percent 0: plain
    s.IsEyeGlow = 1;
    // GlowNo and GlowPercent belong to the cheek glow, despite standing next to IsEyeGlow: 2 and
    // 20 become makeup_cheekglow_2 at 72 degrees.
    s.GlowNo = 2;
    s.GlowPercent = 20;
    s.IsCheekGlowApply = 1;
    s.LipsNo = 13; // gloss 3
    s.LipsPercent = 30;
    s.EarringNo = 5;
    s.EarringPercent = 40;
    s.NeckLaceNo = 6;
    // A zero here means the hand hint was already dismissed, so the studio must be built without
    // it.
    s.HandDisplay = 0;
    // The dress-up studio runs first and is replaced, as when its player comes back.
    run(DressupView::createScene());
    // Gives the dress-up scene a frame of its own before the make-up scene takes its place.
    frame();
    enterMakeup();

    EXPECT_EQ(picture(FaceLayer::HairFront), "makeup_hairstyle_4.png");
    EXPECT_EQ(picture(FaceLayer::HairBack), "makeup_hairstyle_4_back.png");
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::HairFront), 90);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::HairBack), 90);
    EXPECT_EQ(picture(FaceLayer::EyeColor), "makeup_eyecolor_3.png");
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::EyeColor), 180);
    EXPECT_EQ(picture(FaceLayer::Eyebrow), "makeup_eyebrow_2.png");
    // No percent was set for the eyebrow, so its picture changes while it stays without a program.
    // The necklace below is the same case.
    EXPECT_FALSE(tinted(FaceLayer::Eyebrow));
    EXPECT_EQ(picture(FaceLayer::EyelashOpen), "makeup_ela_4_7_open.png");
    EXPECT_EQ(picture(FaceLayer::EyelashClose), "makeup_ela_4_7_close.png");
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::EyelashClose), 36);
    EXPECT_EQ(picture(FaceLayer::EyeShadow), "makeup_eyeshadow_4.png");
    EXPECT_EQ(layer(FaceLayer::EyeShadow)->opacity(), 255);
    EXPECT_FALSE(tinted(FaceLayer::EyeShadow));
    EXPECT_EQ(layer(FaceLayer::EyeGlow)->opacity(), 255);
    EXPECT_EQ(picture(FaceLayer::CheekGlow), "makeup_cheekglow_2.png");
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::CheekGlow), 72);
    EXPECT_EQ(layer(FaceLayer::CheekShine)->opacity(), 255);
    EXPECT_EQ(picture(FaceLayer::Lips), "makeup_lipstick_13.png");
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Lips), 108);
    EXPECT_EQ(picture(FaceLayer::Earring), "makeup_earring_5.png");
    EXPECT_EQ(layer(FaceLayer::Earring)->opacity(), 255);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Earring), 144);
    EXPECT_EQ(picture(FaceLayer::Necklace), "makeup_necklace_6.png");
    EXPECT_EQ(layer(FaceLayer::Necklace)->opacity(), 255);
    EXPECT_FALSE(tinted(FaceLayer::Necklace));
    // Layers tinted at different angles keep them: each has its own tint object.
    EXPECT_NE(layer(FaceLayer::Lips)->programState(), layer(FaceLayer::Earring)->programState());

    // Hair is the category open at entry, so the slider starts at the hair percent and not at one
    // of the others set above.
    EXPECT_EQ(slider()->percent(), 25);
    EXPECT_EQ(find("Hand"), nullptr);
    // The shared pointer must be cleared as well as the node left out, since other code reaches
    // the hand through the state.
    EXPECT_EQ(look::state().Hand, nullptr);
}

TEST_F(MakeupEntry, BackHairOnlyForTheStylesThatHaveIt) {
    // The whole table of styles is checked against the art in the catalog test.
    for (int hair : {3, 4, 14, 15}) {
        SCOPED_TRACE(hair);
        // Puts the shared state back before each style, so nothing from the previous pass reaches
        // the next entry.
        look::reset();
        look::state().HairNo = hair;
        enterMakeup();
        bool hasBack = hair == 4 || hair == 14;
        EXPECT_EQ(layer(FaceLayer::HairBack)->isVisible(), hasBack);
        // For styles 3 and 15 the back layer just has to be hidden; which picture it holds then is
        // not checked.
        if (hasBack) {
            EXPECT_EQ(picture(FaceLayer::HairBack), "makeup_hairstyle_" + std::to_string(hair) + "_back.png");
        }
        EXPECT_EQ(picture(FaceLayer::HairFront), "makeup_hairstyle_" + std::to_string(hair) + ".png");
    }
}

TEST_F(MakeupEntry, CleanedMakeUpComesBackAsTheBareDefaults) {
    look::LookState& s = look::state();
    s.WhichEyelash = 3;
    // Lash number 0 means none is worn, and it overrides the set: although WhichEyelash is 3, the
    // doll falls back to set 1, lash 1.
    s.EyelashNo = 0;
    // Zero falls back to picture 1 for the brow and the lips, which stay fully opaque. For the eye
    // shadow zero means clear, so opacity 0 is expected there.
    s.WhicheyeBrow = 0;
    s.LipsNo = 0;
    s.LipsPercent = 0;
    s.EyeShadowNo = 0;
    // The eye glow has its own flag and shows even with no eye shadow on.
    s.IsEyeGlow = 1;
    enterMakeup();
    EXPECT_EQ(picture(FaceLayer::EyelashOpen), "makeup_ela_1_1_open.png");
    EXPECT_EQ(picture(FaceLayer::EyelashClose), "makeup_ela_1_1_close.png");
    EXPECT_EQ(picture(FaceLayer::Eyebrow), "makeup_eyebrow_1.png");
    EXPECT_EQ(layer(FaceLayer::Eyebrow)->opacity(), 255);
    EXPECT_EQ(picture(FaceLayer::Lips), "makeup_lipstick_1.png");
    EXPECT_FALSE(tinted(FaceLayer::Lips));
    EXPECT_EQ(layer(FaceLayer::EyeShadow)->opacity(), 0);
    EXPECT_EQ(layer(FaceLayer::EyeGlow)->opacity(), 255);
}

TEST_F(MakeupEntry, EyesCloseForTwoTenthsOfEveryCycle) {
    enterMakeup();
    // open and closed are not opposites: each wants all five layers to agree, so a half-finished
    // switch, with some layers changed and others not, fails both.
    auto open = [&] {
        for (FaceLayer l :
             {FaceLayer::Eyes, FaceLayer::EyeColor, FaceLayer::EyelashOpen, FaceLayer::EyelashBase}) {
            if (!layer(l)->isVisible()) {
                return false;
            }
        }
        return !layer(FaceLayer::EyelashClose)->isVisible();
    };
    auto closed = [&] {
        for (FaceLayer l :
             {FaceLayer::Eyes, FaceLayer::EyeColor, FaceLayer::EyelashOpen, FaceLayer::EyelashBase}) {
            if (layer(l)->isVisible()) {
                return false;
            }
        }
        return layer(FaceLayer::EyelashClose)->isVisible();
    };
    // The checks fall at 2.95, 3.05, 3.25 and 6.25 seconds. With eyes shut from 3.0 to 3.2 the
    // cycle is 3.2 long, so the next blink runs from 6.2 to 6.4 and the last check lands inside
    // it.
    wait(2.95);
    EXPECT_TRUE(open());
    wait(0.1);
    EXPECT_TRUE(closed());
    wait(0.2);
    EXPECT_TRUE(open());
    wait(3.0);
    EXPECT_TRUE(closed());
}

TEST_F(MakeupEntry, LaysOutOnATallPhone) {
    bl::Director::instance().setWinSize({1080, 1920});
    enterMakeup();
    const float fx = 1.40625f, fy = 1.875f;
    EXPECT_TRUE(logged("w=1080.000000  w=1920.000000"));
    EXPECT_EQ(layer(FaceLayer::Face)->position(), bl::Vec2(540, 960));
    EXPECT_EQ(layer(FaceLayer::Face)->scaleX(), fy);
    EXPECT_EQ(layer(FaceLayer::Background)->scaleX(), fx);
    EXPECT_EQ(layer(FaceLayer::Background)->scaleY(), fy);
    EXPECT_EQ(layer(FaceLayer::EyeGuide)->position(), bl::Vec2(540 + 30 * fx, 960 + 120 * fy));
    bl::Sprite* panel = sprite("bottomPanelSprite");
    EXPECT_EQ(panel->position(), bl::Vec2(540, 87 * fy));
    EXPECT_EQ(panel->scaleX(), fx);
    EXPECT_EQ(panel->scaleY(), fy);
    bl::Sprite* eyeColor = sprite("eyeColorButton");
    EXPECT_EQ(eyeColor->position(), bl::Vec2(float(526.194 * fx), float(170.032 * fy)));
    EXPECT_EQ(eyeColor->scaleX(), fx);
    // The arrows keep to the width, so that they stay whole at the edges.
    EXPECT_EQ(sprite("pageNextArrow")->scaleX(), fx);
    EXPECT_EQ(sprite("sidePanelSprite")->scaleX(), fx);
    EXPECT_EQ(sprite("titleSprite")->position(), bl::Vec2(float(155.875 * fx), float(926.278 * fy)));
    EXPECT_EQ(slider()->position(), bl::Vec2(float(55.409 * fx), 582 * fy));
    EXPECT_EQ(slider()->rotation(), 90);
    EXPECT_EQ(sprite("hitBoxSprite")->scaleX(), 2 * fx);
}

} // namespace

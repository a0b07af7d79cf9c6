// Choosing make-up in the studio: tool pages, category buttons, thumbnails,
// pencils and mascaras, the flights onto the doll and their application.

#include "MakeupTestRig.h"
#include "dressup/DressupView.h"
#include "dressup/RigTable.h"
#include "makeup/FaceRigTable.h"
#include "render/GLProgramState.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "screens/LevelScreen.h"
#include "sprite/SpriteFrame.h"
#include "sprite/SpriteFrameCache.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace makeup;

// Enters the studio anew for each test and lets 1.6 seconds pass, so that the tests begin on the
// first tool page with the entry behind them.
class MakeupChoice : public makeup_test::MakeupTest {
  protected:
    void SetUp() override {
        MakeupTest::SetUp();
        enterMakeup();
        wait(1.6);
    }
};

// One row of the choice test: which thumbnail to tap, what the look state should then hold and
// what the doll should show. The number is the thumbnail's place in its list and the value is what
// gets stored; they differ for gloss, where 3 becomes 13.
struct Pick {
    size_t list;
    int number;
    CategoryId category;
    // A pointer to the member, so that one loop can check a different field of the look state for
    // each row.
    int32_t look::LookState::*stored;
    int value;
    FaceLayer layer;
    const char* picture;
    int sparkles; // arrival bursts
};

TEST_F(MakeupChoice, AChosenThumbnailFliesAndLandsOnTheDollHalfASecondLater) {
    using S = look::LookState;
    const Pick picks[] = {
        {kHairList, 5, CategoryId::Hair, &S::HairNo, 5, FaceLayer::HairFront, "makeup_hairstyle_5.png", 1},
        {kEyeColorList, 2, CategoryId::EyeColor, &S::LensNo, 2, FaceLayer::EyeColor, "makeup_eyecolor_2.png",
         1},
        // Mascara 2's list shows the files numbered 3, mascara 3's those numbered 2.
        {lashList(2), 3, CategoryId::Eyelashes, &S::EyelashNo, 3, FaceLayer::EyelashOpen,
         "makeup_ela_2_3_open.png", 1},
        {lashList(3), 4, CategoryId::Eyelashes, &S::EyelashNo, 4, FaceLayer::EyelashOpen,
         "makeup_ela_3_4_open.png", 1},
        {lashList(4), 9, CategoryId::Eyelashes, &S::EyelashNo, 9, FaceLayer::EyelashOpen,
         "makeup_ela_4_9_open.png", 1},
        {kEyeShadowList, 7, CategoryId::EyeShadow, &S::EyeShadowNo, 7, FaceLayer::EyeShadow,
         "makeup_eyeshadow_7.png", 1},
        {kCheekList, 4, CategoryId::CheekColor, &S::GlowNo, 4, FaceLayer::CheekGlow, "makeup_cheekglow_4.png",
         1},
        {kLipstickList, 6, CategoryId::Lips, &S::LipsNo, 6, FaceLayer::Lips, "makeup_lipstick_6.png", 1},
        // Gloss n is stored as 10 + n and shows the lips frame of that number.
        {kGlossList, 3, CategoryId::Lips, &S::LipsNo, 13, FaceLayer::Lips, "makeup_lipstick_13.png", 1},
        {kEarringList, 6, CategoryId::Earrings, &S::EarringNo, 6, FaceLayer::Earring, "makeup_earring_6.png",
         2},
        {kNecklaceList, 11, CategoryId::Necklace, &S::NeckLaceNo, 11, FaceLayer::Necklace,
         "makeup_necklace_11.png", 1},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(thumbLists()[p.list].thumbPattern + std::to_string(p.number));
        open(p.list);
        EXPECT_EQ(view->currentCategory(), p.category);
        EXPECT_TRUE(find("sidePanelLayer")->isVisible());
        // Thumbnails of lists that are not open are kept at scale 0, so full scale shows that this
        // list has been opened.
        EXPECT_EQ(thumbnail(p.list, p.number)->scale(), 1.0f);
        // Counts are taken before the tap and compared as differences, because the rows share one
        // scene and the effects of earlier rows add up.
        size_t flights = particles("MoveParticle.plist").size();
        size_t bursts = particles("Sparkling.plist").size();
        size_t arrivals = effectsOf("particle.mp3");

        reveal(p.list, p.number);
        tapNode(thumbnail(p.list, p.number));
        // The number is stored at the tap, while the doll changes when the flight lands. Until
        // then the state is ahead of the picture.
        EXPECT_EQ(look::state().*p.stored, p.value);
        EXPECT_TRUE(view->applyBusy());
        EXPECT_NE(picture(p.layer), p.picture);
        // Earrings and necklaces fly as a copy of the jewel and start no particle flight, so 1 is
        // added for them to make the sums equal. The comparison relies on these two categories
        // ranking at or above Earrings and the other ones in the table below it.
        EXPECT_EQ(particles("MoveParticle.plist").size() + (p.category >= CategoryId::Earrings ? 1 : 0),
                  flights + 1);
        // 27 frames, then 3 more below: the picture has to change within those three.
        wait(0.45);
        EXPECT_NE(picture(p.layer), p.picture) << "not before half a second";
        wait(0.05);
        EXPECT_EQ(picture(p.layer), p.picture);
        EXPECT_EQ(layer(p.layer)->opacity(), 255);
        EXPECT_TRUE(layer(p.layer)->isVisible() || p.layer == FaceLayer::EyeColor ||
                    p.layer == FaceLayer::EyelashOpen); // the blink may have the eyes closed
        // A pair of earrings bursts at both ears, but the arrival sound below still plays once.
        EXPECT_EQ(particles("Sparkling.plist").size(), bursts + static_cast<size_t>(p.sparkles));
        EXPECT_EQ(effectsOf("particle.mp3"), arrivals + 1);
        EXPECT_FALSE(view->applyBusy());
    }
    // The last lashes picked were shape 9 of mascara 4, and the rows after them leave the pair
    // alone. The closed eye follows the same pair.
    EXPECT_EQ(look::state().WhichEyelash, 4);
    EXPECT_EQ(picture(FaceLayer::EyelashClose), "makeup_ela_4_9_close.png");
    // The bare lips fade out once a colour lies over them.
    EXPECT_EQ(layer(FaceLayer::LipsBase)->opacity(), 0);
    EXPECT_TRUE(logged("onOptionButtonCallback tag : 803"));
}

TEST_F(MakeupChoice, HairStylesWithoutABackPictureHideTheBackLayer) {
    choose(kHairList, 3);
    // Style 3 has no back picture, so the layer is hidden; otherwise it would go on showing the
    // back of another style. Style 4 below brings it back.
    EXPECT_FALSE(layer(FaceLayer::HairBack)->isVisible());
    EXPECT_EQ(picture(FaceLayer::HairFront), "makeup_hairstyle_3.png");
    reveal(kHairList, 4);
    tapNode(thumbnail(kHairList, 4));
    wait(0.5);
    EXPECT_TRUE(layer(FaceLayer::HairBack)->isVisible());
    EXPECT_EQ(picture(FaceLayer::HairBack), "makeup_hairstyle_4_back.png");
}

TEST_F(MakeupChoice, ASecondTapWithinHalfASecondChangesNothing) {
    bl::Button* first = thumbnail(kHairList, 2);
    bl::Button* second = thumbnail(kHairList, 3);
    tapNode(first);
    tapNode(second); // two frames later
    EXPECT_EQ(look::state().HairNo, 2);
    // The callback logs its tag before it checks the hold, so the line shows that the second tap
    // did arrive and was then refused.
    EXPECT_TRUE(logged("onOptionButtonCallback tag : 503"));
    wait(0.5);
    EXPECT_EQ(picture(FaceLayer::HairFront), "makeup_hairstyle_2.png");
    EXPECT_EQ(effectsOf("particle.mp3"), 1u);
    EXPECT_FALSE(view->applyBusy());
    // The landing has released the hold, so the same button that was refused is now accepted.
    tapNode(second);
    EXPECT_EQ(look::state().HairNo, 3);
}

TEST_F(MakeupChoice, ATapWhileHeldOffDoesNotLengthenTheWait) {
    open(kEarringList);
    tapNode(thumbnail(kEarringList, 0)); // a removal: nothing lands to free the hold early
    wait(0.25);
    tapNode(thumbnail(kEarringList, 3)); // held off, ignored
    EXPECT_EQ(look::state().EarringNo, 0);
    // If the ignored tap had started the half second anew, the hold would still run here and
    // earring 4 would be refused, leaving the number at 0.
    wait(0.25);
    tapNode(thumbnail(kEarringList, 4)); // half a second after the first tap
    EXPECT_EQ(look::state().EarringNo, 4);
}

TEST_F(MakeupChoice, FinishedSparklesLeaveTheScene) {
    // Taken as the baseline, since the studio may run particle systems of its own.
    size_t atEntry = particleSystemCount();
    for (int n = 1; n <= 10; ++n) {
        tapNode(thumbnail(kHairList, n));
        // Longer than the half-second hold, so that the next tap in the loop is accepted and
        // starts sparkles of its own.
        wait(0.6);
    }
    turnTo(1);
    for (int pencil = 0; pencil < kPencilCount; ++pencil) {
        tapNamed("pencilButtons[" + std::to_string(pencil) + "]");
        wait(0.6);
    }
    // Gives the last burst time to play out before the systems are counted.
    wait(1);
    EXPECT_EQ(particleSystemCount(), atEntry);
}

TEST_F(MakeupChoice, NoEarringsAndNoNecklaceTakeTheJewelOffAtOnce) {
    choose(kEarringList, 3);
    ASSERT_TRUE(layer(FaceLayer::Earring)->isVisible());
    wait(1); // the arrival sparkles play out and leave
    size_t bursts = particles("Sparkling.plist").size();
    tapNode(thumbnail(kEarringList, 0));
    EXPECT_EQ(look::state().EarringNo, 0);
    // Checked without a wait: taking a jewel off has no flight, and the colour slider goes with
    // it.
    EXPECT_FALSE(layer(FaceLayer::Earring)->isVisible());
    EXPECT_FALSE(slider()->isVisible());
    wait(0.6);
    EXPECT_EQ(particles("Sparkling.plist").size(), bursts);
    // The one sound comes from putting the earring on; the removal adds none.
    EXPECT_EQ(effectsOf("particle.mp3"), 1u);

    choose(kNecklaceList, 2);
    ASSERT_TRUE(layer(FaceLayer::Necklace)->isVisible());
    tapNode(thumbnail(kNecklaceList, 0));
    EXPECT_EQ(look::state().NeckLaceNo, 0);
    EXPECT_FALSE(layer(FaceLayer::Necklace)->isVisible());
}

TEST_F(MakeupChoice, AJewelFliesAsATintedCopyThatGrowsToTheDollsSize) {
    // Set before the tap because the copy is tinted when it takes off. 50 percent reaches its
    // shader as 180, which is 360 × 0.5.
    look::state().EarringPercent = 50;
    open(kEarringList);
    bl::Node* panel = find("sidePanelLayer");
    // The copy is added to the panel as one more child, so the count shows both its start and its
    // end.
    size_t before = panel->childCount();
    reveal(kEarringList, 7);
    tapNode(thumbnail(kEarringList, 7));
    ASSERT_EQ(panel->childCount(), before + 1);
    bl::Sprite* copy = nullptr;
    for (bl::Node* child : panel->children()) {
        // Children that are not sprites give null and are passed over; the frame name then tells
        // the copy from other sprites.
        if (auto* s = dynamic_cast<bl::Sprite*>(child);
            s != nullptr && s->frameName() == "makeup_earring_7.png") {
            copy = s;
        }
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->programState(), nullptr);
    EXPECT_FLOAT_EQ(copy->programState()->debugValue(), 180);
    wait(0.25);
    // Halfway through the flight the scale is between its small start and the full size.
    EXPECT_GT(copy->scale(), 0.2f);
    EXPECT_LT(copy->scale(), 0.8f);
    // Together with the wait above this makes 0.55 seconds, just past the landing.
    wait(0.3);
    EXPECT_EQ(panel->childCount(), before) << "the copy is gone when the jewel lands";
}

TEST_F(MakeupChoice, ALashThumbnailOffItsPageIsIgnored) {
    open(lashList(1));
    bl::Button* lash = thumbnail(lashList(1), 2);
    turnTo(3);
    view->onOptionButtonCallback(lash); // the list can be shown again off its page by sharing
    EXPECT_EQ(look::state().EyelashNo, 1);
    // The hold begins before the page is checked, so even a refused lash blocks the next choice.
    // That is why the wait below is needed before the second try.
    EXPECT_TRUE(view->applyBusy());
    wait(0.6);
    turnTo(2);
    // The same button and the same call, now on the lash page, so the page alone makes the
    // difference.
    view->onOptionButtonCallback(lash);
    EXPECT_EQ(look::state().EyelashNo, 2);
}

TEST_F(MakeupChoice, PencilsChooseTheEyebrowDirectly) {
    turnTo(1);
    look::state().EyebrowPercent = 25;
    size_t flights = particles("MoveParticle.plist").size();
    // Buttons count from 0 and eyebrows from 1, so the third pencil stores 3.
    tapNamed("pencilButtons[2]");
    EXPECT_EQ(look::state().WhicheyeBrow, 3);
    EXPECT_EQ(view->currentCategory(), CategoryId::Eyebrow);
    EXPECT_TRUE(slider()->isVisible());
    // The slider opens at the strength stored for the eyebrow, not at a default.
    EXPECT_EQ(slider()->percent(), 25);
    EXPECT_FALSE(find("sidePanelLayer")->isVisible()) << "the page turn hid it and the pencil has no list";
    // Scale 0 is how a closed list is kept out of sight, and the hair list was the one open on the
    // first page.
    for (bl::Button* thumb : view->thumbnails(kHairList)) {
        EXPECT_EQ(thumb->scale(), 0);
    }
    EXPECT_EQ(particles("MoveParticle.plist").size(), flights + 1);
    EXPECT_GT(sprite("pencilButtons[2]")->numberOfRunningActions(), 0u);
    wait(0.5);
    EXPECT_EQ(picture(FaceLayer::Eyebrow), "makeup_eyebrow_3.png");
    EXPECT_EQ(layer(FaceLayer::Eyebrow)->opacity(), 255);
    // The natural brow is faded out, or it would show beneath the drawn one.
    EXPECT_EQ(layer(FaceLayer::EyebrowBase)->opacity(), 0);

    // The next pencil stops the first one's pulse where it stands.
    tapNamed("pencilButtons[1]");
    EXPECT_EQ(sprite("pencilButtons[2]")->numberOfRunningActions(), 0u);
    EXPECT_GT(sprite("pencilButtons[1]")->numberOfRunningActions(), 0u);
    EXPECT_EQ(look::state().WhicheyeBrow, 2);
}

TEST_F(MakeupChoice, APencilDoesNotCancelAThumbnailOnItsWay) {
    open(kEyeColorList);
    tapNode(thumbnail(kEyeColorList, 4));
    // Straight on to the pencils: the eye colour lands all the same.
    tapNamed("pageNextArrow");
    wait(0.55);
    tapNamed("pencilButtons[0]");
    wait(0.5);
    EXPECT_EQ(picture(FaceLayer::EyeColor), "makeup_eyecolor_4.png");
    EXPECT_EQ(picture(FaceLayer::Eyebrow), "makeup_eyebrow_1.png");
    // Two arrival sounds mean that both the eye colour and the eyebrow landed and neither replaced
    // the other.
    EXPECT_EQ(effectsOf("particle.mp3"), 2u);
}

TEST_F(MakeupChoice, MascarasPulseUntilTheNextTouchAndOpenTheirLashes) {
    turnTo(2);
    tapNamed("mascaraButtons[3]");
    // The fourth mascara would store 4, but opening its list leaves the pair alone until a lash is
    // tapped.
    EXPECT_EQ(look::state().WhichEyelash, 1) << "nothing is chosen yet";
    EXPECT_EQ(view->currentCategory(), CategoryId::Eyelashes);
    bl::Node* mascara = find("mascaraButtons[3]");
    EXPECT_GT(mascara->numberOfRunningActions(), 0u);
    // The scroll content is sized for the ten lashes of this mascara: 8.6 × 130 = 1118.
    EXPECT_FLOAT_EQ(static_cast<bl::ScrollView*>(find("thumbScroll"))->innerContainerSize().height,
                    8.6f * 130);
    wait(0.3);
    tapWindow(metrics.point(384, 700)); // anywhere on the doll
    EXPECT_EQ(mascara->numberOfRunningActions(), 0u);
    // The touch stops the pulse without putting the scale back.
    EXPECT_LT(mascara->scale(), 1.0f) << "frozen mid-pulse";
}

TEST_F(MakeupChoice, TheLashPairAlwaysNamesLashesThatExistAndTheDollWears) {
    const look::LookState& s = look::state();
    // Checks one lash pair in three places: the numbers in the look state, the loaded atlas frames
    // and the two eye layers on the doll. For 4 and 8 the open eye has to show
    // makeup_ela_4_8_open.png.
    auto expectWorn = [&](int style, int shape) {
        EXPECT_EQ(s.WhichEyelash, style);
        EXPECT_EQ(s.EyelashNo, shape);
        for (const char* pattern : {"makeup_ela_%d_%d_open.png", "makeup_ela_%d_%d_close.png"}) {
            std::string name = FaceRig::pictureName(pattern, style, shape);
            EXPECT_NE(bl::SpriteFrameCache::instance().spriteFrameByName(name), nullptr) << name;
        }
        EXPECT_EQ(picture(FaceLayer::EyelashOpen),
                  FaceRig::pictureName("makeup_ela_%d_%d_open.png", style, shape));
        EXPECT_EQ(picture(FaceLayer::EyelashClose),
                  FaceRig::pictureName("makeup_ela_%d_%d_close.png", style, shape));
    };
    choose(lashList(4), 8);
    expectWorn(4, 8);
    // Opening another mascara's list, and leaving, chooses nothing.
    open(lashList(1));
    wait(0.6);
    // Had opening the list stored its mascara at once, the pair would now read 1 and 8.
    expectWorn(4, 8);
    // Building the studio again dresses the doll from the look state, so the pair has to survive
    // there.
    enterMakeup();
    expectWorn(4, 8);
    // The dress-up studio reads the same pair but shows it with frames of its own.
    DressupView* dressup = enter<DressupView>();
    EXPECT_EQ(dressup->rig().sprite(dressup::DollLayer::EyelashOpen)->frameName(),
              "dressup_ela_4_8_open.png");

    enterMakeup();
    wait(1.6);
    choose(lashList(1), 2);
    expectWorn(1, 2);
}

TEST_F(MakeupChoice, PageArrowsTurnOnePageASecondBetweenTheFirstAndTheLast) {
    bl::Sprite* next = sprite("pageNextArrow");
    bl::Sprite* prev = sprite("pagePrevArrow");
    // On the first page the back arrow is dimmed to 150, and the tap below has to leave the page
    // as it is.
    EXPECT_EQ(prev->opacity(), 150);
    tapNode(prev);
    EXPECT_EQ(view->currentPage(), 1);

    // The hint hand is on in a fresh look; the first page turn clears the flag and hides it for
    // good.
    ASSERT_EQ(look::state().HandDisplay, 1);
    tapNode(next);
    tapNode(next);
    EXPECT_EQ(view->currentPage(), 2) << "a double tap turns one page";
    EXPECT_EQ(look::state().HandDisplay, 0);
    EXPECT_FALSE(find("Hand")->isVisible());
    EXPECT_FALSE(find("sidePanelLayer")->isVisible());
    EXPECT_FALSE(slider()->isVisible());
    // The slide is over after 33 frames. Page numbers count from 1 but toolPage() counts from 0,
    // so page 2 is toolPage(1), and the page before it is parked at x = -5000.
    wait(0.55);
    EXPECT_EQ(view->toolPage(1)->position(), bl::Vec2(0, 0));
    EXPECT_EQ(view->toolPage(0)->position(), bl::Vec2(-5000, 0));
    wait(0.5);
    EXPECT_EQ(prev->opacity(), 255);

    turnTo(6);
    EXPECT_EQ(next->opacity(), 150);
    // On the last page the forward arrow is moved far off screen, which frees its place for the
    // arrow into the dress-up studio.
    EXPECT_EQ(next->position(), bl::Vec2(5000, 159));
    tapWindow(metrics.point(723, 159)); // where the arrow into the dress-up studio now stands
    // The page number stays at 7: the tap started a change of screen and no page turn.
    EXPECT_EQ(view->currentPage(), 7);
    EXPECT_TRUE(bl::Director::instance().isFading());
}

TEST_F(MakeupChoice, TheArrowOnTheLastPageLeadsIntoTheDressUpStudio) {
    look::state().HandDisplay = 0;
    bl::SpriteFrameCache& frames = bl::SpriteFrameCache::instance();
    // Keeps a reference to each atlas texture, so that its count can still be read after the
    // studio is gone. A plain pointer could dangle by then.
    bl::RefPtr<bl::Texture2D> face(frames.spriteFrameByName("makeup_lipstick_1.png")->texture());
    bl::RefPtr<bl::Texture2D> buttons(frames.spriteFrameByName("btn_makeup_lipstick.png")->texture());
    turnTo(6);
    tapNamed("nextSceneArrow");
    EXPECT_EQ(effectsOf("btn_click.mp3"), 7u); // six page turns and the arrow
    // The make-up pictures left the cache before the dress-up studio was built.
    EXPECT_EQ(bl::TextureCache::instance().textureForKey("default_makeup_char.png"), nullptr);
    // Already true before any frame of the fade is waited for, so the next studio is built at the
    // tap itself.
    EXPECT_NE(bl::TextureCache::instance().textureForKey("default_dressup_char.png"), nullptr);
    // Lets the fade finish. Until then the make-up scene is still alive and holds its atlases.
    wait(0.6);
    EXPECT_EQ(runningScreen(), "DressupView");
    // Once the make-up studio is gone, nothing holds its atlases but this test.
    EXPECT_FALSE(frames.isLoaded(makeup::kFaceAtlas));
    EXPECT_FALSE(frames.isLoaded(makeup::kButtonAtlas));
    EXPECT_TRUE(frames.isLoaded(dressup::kDressupAtlas));
    EXPECT_EQ(face->refCount(), 1);
    EXPECT_EQ(buttons->refCount(), 1);
}

TEST_F(MakeupChoice, TheModeSelectionOpensTheStudio) {
    // Drops the studio that SetUp() entered, so that the one found at the end was opened by the
    // mode selection.
    bl::Director::instance().reset();
    run(LevelScreen::createScene());
    frame();
    // The design point of the make-up button on the mode selection; the wait after it covers the
    // sparkle and the fade.
    tap(317.516, 352.407);
    wait(1.6);
    EXPECT_EQ(runningScreen(), "MakeUpView");
}

} // namespace

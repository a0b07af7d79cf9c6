// The tools rubbed over the doll's face: the glow sponges, the cleaner that
// wipes a make-up off as a whole, and the eyes that close under a tool.

#include "MakeupTestRig.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace makeup;

// Design points over the guides.
constexpr bl::Vec2 kEyes{414, 632};
// Cheeks and lips share x 384 and lie 40 points apart in height, so a rub on one is a separate
// target from the other.
constexpr bl::Vec2 kCheeks{384, 512};
constexpr bl::Vec2 kLips{384, 472};
// Outside the eyes, cheeks and lips; the tests go here to leave a face area or to start a touch
// that rubs nothing.
constexpr bl::Vec2 kAway{700, 300};
// The eye glow sponge rubs 110 points left of the finger.
constexpr bl::Vec2 kEyeGlowFinger{kEyes.x + 110, kEyes.y};

// Every rub is counted in move events: moveTo sends one per frame, and each event over the right
// area changes a layer's opacity by a fixed step. The expected opacities below are therefore step
// times moves.
class MakeupTools : public makeup_test::MakeupTest {
  protected:
    // Turns a design point into a window point by the metrics' factors. Parked tool positions are
    // compared without it, as they are plain window values.
    bl::Vec2 at(bl::Vec2 design) const { return metrics.point(design.x, design.y); }
    // Closed means three open-eye layers hidden and the closed lash shown. It is not the negation
    // of eyesOpen: with only some of the layers switched, both are false.
    bool eyesClosed() const {
        return !layer(FaceLayer::Eyes)->isVisible() && !layer(FaceLayer::EyeColor)->isVisible() &&
               !layer(FaceLayer::EyelashOpen)->isVisible() && layer(FaceLayer::EyelashClose)->isVisible();
    }
    bool eyesOpen() const {
        return layer(FaceLayer::Eyes)->isVisible() && layer(FaceLayer::EyeColor)->isVisible() &&
               layer(FaceLayer::EyelashOpen)->isVisible() && !layer(FaceLayer::EyelashClose)->isVisible();
    }
    // Buttons are indexed from 0 but the first cleaner is on page 1, so page 3 takes
    // cleanerButtons[2]. Finger 1 is still down on return; the caller has to lift it or end the
    // touch in another way.
    void takeCleaner(int page) {
        turnTo(page);
        press(find("cleanerButtons[" + std::to_string(page - 1) + "]"));
    }
    // Reads the pictures of all the cleaner buttons, not just the one pressed, because taking or
    // returning the cleaner changes them together.
    std::vector<std::string> cleanerFrames() const {
        std::vector<std::string> frames;
        for (int i = 0; i < kCleanerCount; ++i) {
            frames.push_back(sprite("cleanerButtons[" + std::to_string(i) + "]")->frameName());
        }
        return frames;
    }
};

// The step is 3 per move: 80 moves give 240 and the 81st gives 243, still unfinished. The 82nd
// completes the glow, which sets the look variable, stores opacity 254, parks the sponge and
// throws one burst of sparkles.
TEST_F(MakeupTools, RubbingTheEyeGlowOverTheEyesShimmersThemInThreeStepsAMove) {
    enterMakeup();
    turnTo(3);
    press(find("eyeGlowButton"));
    EXPECT_TRUE(view->tools().holdingEyeGlowSponge());
    EXPECT_EQ(sprite("eyeGlowButton")->frameName(), "btn_makeup_cheekglow_glow_empty.png");
    bl::Sprite* glow = layer(FaceLayer::EyeGlow);

    moveTo(at(kEyeGlowFinger), 80);
    EXPECT_EQ(glow->opacity(), 240);
    EXPECT_TRUE(eyesClosed()) << "the sponge covers the eyes";
    // The sponge is drawn 70 design points left of the finger although it rubs 110 left of it:
    // with the finger at x 524 the sponge stands at 454 and the rubbed point is 414.
    EXPECT_EQ(sprite("eyeGlowSponge")->position(), at({kEyeGlowFinger.x - 70, kEyeGlowFinger.y}));
    moveTo(at(kEyeGlowFinger));
    EXPECT_EQ(glow->opacity(), 243);
    EXPECT_EQ(look::state().IsEyeGlow, 0);

    // Counted just before the finishing move, so that the check below sees only the burst this
    // move adds.
    size_t sparkles = particles("Sparkling.plist").size();
    moveTo(at(kEyeGlowFinger)); // saturates at 255: done
    EXPECT_EQ(look::state().IsEyeGlow, 1);
    EXPECT_EQ(glow->opacity(), 254);
    EXPECT_TRUE(view->tools().eyeGlowDone());
    EXPECT_FALSE(view->tools().holdingEyeGlowSponge());
    EXPECT_EQ(sprite("eyeGlowSponge")->position(), bl::Vec2(5000000, 500000));
    EXPECT_EQ(sprite("eyeGlowButton")->frameName(), "btn_makeup_cheekglow_glow.png");
    ASSERT_EQ(particles("Sparkling.plist").size(), sparkles + 1);
    bl::ParticleSystem* burst = particles("Sparkling.plist").back();
    EXPECT_EQ(burst->position(), at({418, 614}));
    // This burst is scaled with the window width factor, unlike the cleaner's, which stays at 1.
    EXPECT_EQ(burst->scaleX(), metrics.fx);

    // The finger is still down, but finishing ended the hold, so further moves must not change the
    // opacity.
    moveTo(at(kEyeGlowFinger), 5);
    EXPECT_EQ(glow->opacity(), 254) << "the sponge is back on its button";
    lift(at(kEyeGlowFinger));

    // Once done, the glow can be rubbed to full again but nothing more happens.
    press(find("eyeGlowButton"));
    // From 254 one step of 3 would pass the top, so the value is held at 255. The sponge stays in
    // the hand this time, because the completion runs only once.
    moveTo(at(kEyeGlowFinger), 2);
    EXPECT_EQ(glow->opacity(), 255);
    EXPECT_TRUE(view->tools().holdingEyeGlowSponge());
    EXPECT_EQ(particles("Sparkling.plist").size(), sparkles + 1);
    lift(at(kEyeGlowFinger));
    EXPECT_FALSE(view->tools().holdingEyeGlowSponge());
}

// Moving off the eyes only releases the blink; the open layers return when the blink next reaches
// its opening step. That is why the test waits frame by frame instead of checking straight after
// the move.
TEST_F(MakeupTools, EyesClosedUnderASpongeOpenAtTheBlinksNextTurn) {
    enterMakeup();
    turnTo(3);
    press(find("eyeGlowButton"));
    moveTo(at(kEyeGlowFinger));
    ASSERT_TRUE(eyesClosed());
    wait(4); // the blink is held: the eyes stay shut
    moveTo(at(kEyeGlowFinger));
    EXPECT_TRUE(eyesClosed());
    moveTo(at(kAway));
    EXPECT_TRUE(eyesClosed()) << "not at once";
    int frames = 0;
    // The cap of 300 frames ends the loop if the eyes never open; the real limit, 3.2 seconds or
    // 192 frames, is checked afterwards.
    while (!eyesOpen() && frames < 300) {
        frame();
        ++frames;
    }
    EXPECT_TRUE(eyesOpen());
    EXPECT_LE(frames, 3.2 * 60);
    lift(at(kAway));
}

// At 5 a move, 49 moves give 245 and the 50th finishes. The finished opacity is 254, not the 250
// that plain adding would give.
TEST_F(MakeupTools, TheCheekSpongeShinesTheCheeksFiveStepsAMoveWithoutClosingTheEyes) {
    enterMakeup();
    turnTo(4);
    press(find("cheekShineButton"));
    moveTo(at(kCheeks), 49);
    EXPECT_EQ(layer(FaceLayer::CheekShine)->opacity(), 245);
    moveTo(at(kCheeks));
    EXPECT_EQ(look::state().IsCheekGlowApply, 1);
    EXPECT_EQ(layer(FaceLayer::CheekShine)->opacity(), 254);
    EXPECT_EQ(particles("Sparkling.plist").back()->position(), at({384, 512}));
    EXPECT_EQ(sprite("cheekShineSponge")->position(), bl::Vec2(5000000, 500000));
    EXPECT_EQ(sprite("cheekShineButton")->frameName(), "btn_makeup_cheekglow_glow.png");
    lift(at(kCheeks));

    // Rubbed again over the cheeks for a whole blink cycle, the eyes go on blinking.
    press(find("cheekShineButton"));
    bool shut = false, reopened = false;
    // About 198 moves at one frame each, slightly longer than the 3.2 seconds allowed for a blink
    // turn. An opening counts only after a closing was seen, so eyes that were simply open from
    // the start do not pass.
    for (int i = 0; i < 3.3 * 60; ++i) {
        moveTo(at(kCheeks));
        shut = shut || eyesClosed();
        reopened = reopened || (shut && eyesOpen());
    }
    EXPECT_TRUE(shut && reopened);
    lift(at(kCheeks));
}

// One case of the wipe test: target is the layer that fades out, base the bare layer that fades in
// under it, and overlay a second layer that fades out along with the target. FaceLayer::None skips
// the checks for a part the category lacks.
struct Wipe {
    int page;
    bl::Vec2 over;
    FaceLayer target;
    FaceLayer base; // None: no base layer
    FaceLayer overlay;
    bool closesEyes;
};

TEST_F(MakeupTools, TheCleanerWipesAMakeUpOffAsAWhole) {
    // Taken once and used in every round, so it relies on look::reset() refilling the same object.
    look::LookState& s = look::state();
    const Wipe wipes[] = {
        {1, kEyes, FaceLayer::Eyebrow, FaceLayer::EyebrowBase, FaceLayer::None, true},
        {2, kEyes, FaceLayer::EyelashOpen, FaceLayer::EyelashBase, FaceLayer::None, true},
        {3, kEyes, FaceLayer::EyeShadow, FaceLayer::None, FaceLayer::EyeGlow, true},
        {4, kCheeks, FaceLayer::CheekGlow, FaceLayer::None, FaceLayer::CheekShine, false},
        {5, kLips, FaceLayer::Lips, FaceLayer::LipsBase, FaceLayer::None, false},
    };
    for (const Wipe& w : wipes) {
        SCOPED_TRACE(w.page);
        // The state is shared between rounds and the studio is built from it, so it is reset and
        // filled before enterMakeup. Every category gets nonzero values, so that a variable
        // cleared by the wrong cleaner shows up.
        look::reset();
        s.HandDisplay = 0;
        s.WhicheyeBrow = 2;
        s.EyebrowPercent = 30;
        s.WhichEyelash = 2;
        s.EyelashNo = 3;
        s.LashesPercent = 30;
        s.EyeShadowNo = 4;
        s.EyeshadowPercent = 30;
        s.IsEyeGlow = 1;
        s.GlowNo = 5;
        s.GlowPercent = 30;
        s.IsCheekGlowApply = 1;
        s.LipsNo = 6;
        s.LipsPercent = 30;
        enterMakeup();
        takeCleaner(w.page);
        EXPECT_TRUE(view->tools().holdingCleaner());
        EXPECT_EQ(cleanerFrames(), std::vector<std::string>(kCleanerCount, "btn_makeup_cleaner_empty.png"));

        // Fifty moves of 5 take the target from 255 to 5, one move short of the end, so nothing
        // may be cleared yet.
        moveTo(at(w.over), 50);
        EXPECT_EQ(layer(w.target)->opacity(), 5);
        EXPECT_EQ(sprite("removerSponge")->position(), at(w.over));
        if (w.base != FaceLayer::None) {
            EXPECT_EQ(layer(w.base)->opacity(), 255);
        }
        if (w.overlay != FaceLayer::None) {
            EXPECT_EQ(layer(w.overlay)->opacity(), 5);
        }
        if (w.closesEyes) {
            EXPECT_TRUE(eyesClosed());
        }
        size_t sparkles = particles("Sparkling.plist").size();

        moveTo(at(w.over)); // at 5 the make-up is gone
        EXPECT_EQ(layer(w.target)->opacity(), 0);
        EXPECT_FALSE(layer(w.target)->isVisible());
        if (w.overlay != FaceLayer::None) {
            EXPECT_EQ(layer(w.overlay)->opacity(), 0);
        }
        EXPECT_FALSE(slider()->isVisible());
        EXPECT_FALSE(view->tools().holdingCleaner());
        // A finished wipe parks the sponge at a different place from a lifted finger, which uses
        // 5000000, 500000.
        EXPECT_EQ(sprite("removerSponge")->position(), bl::Vec2(50000, 5000));
        EXPECT_EQ(cleanerFrames(), std::vector<std::string>(kCleanerCount, "btn_makeup_cleaner.png"));
        ASSERT_EQ(particles("Sparkling.plist").size(), sparkles + 1);
        EXPECT_EQ(particles("Sparkling.plist").back()->position(), at({411, 609}));
        EXPECT_EQ(particles("Sparkling.plist").back()->scaleX(), 1.0f);

        // Exactly the category's variables are cleared.
        EXPECT_EQ(s.WhicheyeBrow, w.page == 1 ? 0 : 2);
        EXPECT_EQ(s.EyebrowPercent, w.page == 1 ? 0 : 30);
        EXPECT_EQ(s.EyelashNo, w.page == 2 ? 0 : 3);
        EXPECT_EQ(s.LashesPercent, w.page == 2 ? 0 : 30);
        EXPECT_EQ(s.WhichEyelash, 2) << "the mascara style stays";
        EXPECT_EQ(s.EyeShadowNo, w.page == 3 ? 0 : 4);
        EXPECT_EQ(s.EyeshadowPercent, w.page == 3 ? 0 : 30);
        EXPECT_EQ(s.IsEyeGlow, w.page == 3 ? 0 : 1);
        EXPECT_EQ(s.GlowNo, w.page == 4 ? 0 : 5);
        EXPECT_EQ(s.GlowPercent, w.page == 4 ? 0 : 30);
        EXPECT_EQ(s.IsCheekGlowApply, w.page == 4 ? 0 : 1);
        EXPECT_EQ(s.LipsNo, w.page == 5 ? 0 : 6);
        EXPECT_EQ(s.LipsPercent, w.page == 5 ? 0 : 30);
        // Without a chosen lash both lash layers fall back to the first plain pair, even though
        // the open one is hidden at this moment.
        if (w.page == 2) {
            EXPECT_EQ(picture(FaceLayer::EyelashOpen), "makeup_ela_1_1_open.png");
            EXPECT_EQ(picture(FaceLayer::EyelashClose), "makeup_ela_1_1_close.png");
        }

        // The same finger goes on rubbing after the wipe ended; the sponge must not follow it
        // again.
        moveTo(at(w.over), 3);
        EXPECT_EQ(sprite("removerSponge")->position(), bl::Vec2(50000, 5000)) << "the cleaner is put back";
        lift(at(w.over));
    }
}

// Twenty moves of 5 bring the lips from 255 to 155 and the bare lips from 0 to 100. Only a
// completed wipe clears LipsNo, so the half-faded layers stay while the choice is kept.
TEST_F(MakeupTools, LiftingTheFingerMidWipeKeepsThePartlyCleanedLook) {
    look::state().LipsNo = 4;
    enterMakeup();
    takeCleaner(5);
    moveTo(at(kLips), 20);
    lift(at(kLips));
    EXPECT_EQ(layer(FaceLayer::Lips)->opacity(), 155);
    EXPECT_EQ(layer(FaceLayer::LipsBase)->opacity(), 100);
    EXPECT_EQ(look::state().LipsNo, 4);
    EXPECT_FALSE(view->tools().holdingCleaner());
    EXPECT_EQ(sprite("removerSponge")->position(), bl::Vec2(5000000, 500000));
    EXPECT_EQ(cleanerFrames(), std::vector<std::string>(kCleanerCount, "btn_makeup_cleaner.png"));
}

// A touch can end without a lift, by a cancel or by the same finger id going down anew. In both
// cases the cleaner has to let go, or the next touch would carry on the wipe.
TEST_F(MakeupTools, ATouchTakenAwayMidWipePutsTheCleanerBackLikeALiftedFinger) {
    enum class End { Cancelled, SameFingerDownAgain };
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    for (End end : {End::Cancelled, End::SameFingerDownAgain}) {
        SCOPED_TRACE(end == End::Cancelled ? "cancelled" : "down again");
        look::reset();
        look::state().LipsNo = 4;
        enterMakeup();
        takeCleaner(5);
        moveTo(at(kLips), 20);
        if (end == End::Cancelled) {
            input.dispatchTouchCancelled(1, at(kLips));
        } else {
            input.dispatchTouchBegan(1, at(kAway)); // the lift never came; this is a new touch
        }
        frame();
        EXPECT_FALSE(view->tools().holdingCleaner());
        EXPECT_EQ(cleanerFrames(), std::vector<std::string>(kCleanerCount, "btn_makeup_cleaner.png"));
        if (end == End::Cancelled) {
            // After a cancel no finger is down, so a new touch is begun here; in the other case
            // the new touch has already begun.
            input.dispatchTouchBegan(1, at(kAway));
            frame();
        }
        // The next touch rubbing over the lips wipes nothing.
        moveTo(at(kLips), 10);
        lift(at(kLips));
        // Had the cleaner still been held, these 10 moves would have taken the opacity from 155 to
        // 105.
        EXPECT_EQ(layer(FaceLayer::Lips)->opacity(), 155);
        EXPECT_EQ(look::state().LipsNo, 4);
    }
}

TEST_F(MakeupTools, WithNothingLeftToCleanTheCleanerOnlyClosesTheEyes) {
    look::state().IsEyeGlow = 1; // a glow without eye shadow cannot be cleaned
    enterMakeup();
    takeCleaner(3);
    // Sixty moves are more than the 51 a full wipe takes, so an unchanged glow shows that the wipe
    // never started.
    moveTo(at(kEyes), 60);
    EXPECT_TRUE(eyesClosed());
    EXPECT_EQ(layer(FaceLayer::EyeGlow)->opacity(), 255);
    EXPECT_TRUE(view->tools().holdingCleaner());
    lift(at(kEyes));

    turnTo(1);
    press(find("cleanerButtons[0]"));
    moveTo(at(kEyes), 52); // the brows go
    // The second half needs bare brows, so the test stops here if the first wipe did not finish.
    ASSERT_EQ(look::state().WhicheyeBrow, 0);
    lift(at(kEyes));
    press(find("cleanerButtons[0]"));
    moveTo(at(kEyes), 3);
    EXPECT_TRUE(eyesClosed());
    // With no brow left the bare layer keeps its full opacity, and since no wipe can complete, the
    // cleaner stays in the hand until the lift.
    EXPECT_EQ(layer(FaceLayer::EyebrowBase)->opacity(), 255);
    EXPECT_TRUE(view->tools().holdingCleaner());
    lift(at(kEyes));
}

TEST_F(MakeupTools, TheCleanerIsRefusedOnThePagesWithoutOne) {
    enterMakeup();
    // The first and last tool pages; the ones between, 1 to 5, each have a cleaner.
    for (int page : {0, 6}) {
        SCOPED_TRACE(page);
        turnTo(page);
        // Read after the page turn and compared with itself, so the test does not depend on where
        // an unused sponge is parked.
        bl::Vec2 parked = sprite("removerSponge")->position();
        press(find("cleanerButtons[0]")); // the place of the cleaners, page or not
        moveTo(at(kLips), 5);
        EXPECT_FALSE(view->tools().holdingCleaner());
        EXPECT_EQ(sprite("removerSponge")->position(), parked);
        lift(at(kLips));
    }
    EXPECT_EQ(view->currentCategory(), CategoryId::Hair) << "the hair button under it still opens its list";
}

} // namespace

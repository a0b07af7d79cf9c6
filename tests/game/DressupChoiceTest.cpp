// Touches in the dress-up studio: pages, categories, thumbnails, the busy
// flag, the flights and what lands on the doll.

#include "DressupTestRig.h"
#include "particles/ParticleSystem.h"
#include "render/GLProgramState.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Starts each test with the dress panel open and at rest. A test that calls enterDressup again
// gets a new view, so layers, buttons and thumbnails fetched before that call belong to the old
// studio and must be looked up again.
class DressupChoice : public studio_test::DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        enterDressup();
        wait(1.6); // the dress panel scrolls in
    }

    /// The particle systems the studio layer holds, with their files and positions.
    std::vector<bl::ParticleSystem*> sparkles() const {
        // The result keeps the order of the layer's children. ArrivalSparklesMatchTheCategory
        // relies on this when it takes the entries after the earlier count as the new systems.
        std::vector<bl::ParticleSystem*> found;
        for (bl::Node* child : view->children()) {
            if (auto* p = dynamic_cast<bl::ParticleSystem*>(child)) {
                found.push_back(p);
            }
        }
        return found;
    }
};

TEST_F(DressupChoice, DressTopAndDressAgainKeepTheOutfitRules) {
    look::LookState& s = look::state();
    // Pins the bottom to none, so that the zero expected after the top is chosen shows that a top
    // records no bottom of its own.
    s.BottomNo = 0;
    choose(CategoryId::Dress, 3);
    EXPECT_EQ(s.DressNo, 3);                             // written at the tap
    EXPECT_EQ(picture(DollLayer::Dress), "dress_1.png"); // the doll changes on arrival
    wait(0.6);
    EXPECT_EQ(picture(DollLayer::Dress), "dress_3.png");
    EXPECT_EQ(effectsOf("particle.mp3"), 1u);

    // Choosing a top clears the dress number and brings in the pair as a whole. The look still
    // records bottom 0, while the doll shows bottom picture 1 in its place: number and picture
    // differ here on purpose, and code that reads the look must not take 0 for a bare doll.
    wear(CategoryId::Top, 2);
    EXPECT_EQ(s.DressNo, 0);
    EXPECT_EQ(s.TopNo, 2);
    EXPECT_EQ(s.BottomNo, 0);
    EXPECT_FALSE(layer(DollLayer::Dress)->isVisible());
    EXPECT_EQ(picture(DollLayer::Top), "top_2.png");
    EXPECT_EQ(picture(DollLayer::TopFront), "top_2_fornt.png");
    EXPECT_EQ(picture(DollLayer::Bottom), "bottom_1.png");
    for (DollLayer l : {DollLayer::Top, DollLayer::TopFront, DollLayer::Bottom}) {
        EXPECT_TRUE(layer(l)->isVisible()) << layer(l)->name();
    }

    wear(CategoryId::Bottom, 2);
    EXPECT_EQ(s.TopNo, 2);
    EXPECT_EQ(s.BottomNo, 2);
    EXPECT_EQ(picture(DollLayer::Bottom), "bottom_2.png");
    EXPECT_EQ(picture(DollLayer::Top), "top_2.png");

    // A dress clears both halves at once. The front layer stays hidden as well, because dress 1
    // has no front part.
    wear(CategoryId::Dress, 1);
    EXPECT_EQ(s.DressNo, 1);
    EXPECT_EQ(s.TopNo, 0);
    EXPECT_EQ(s.BottomNo, 0);
    EXPECT_TRUE(layer(DollLayer::Dress)->isVisible());
    for (DollLayer l : {DollLayer::Top, DollLayer::TopFront, DollLayer::Bottom, DollLayer::DressFront}) {
        EXPECT_FALSE(layer(l)->isVisible()) << layer(l)->name();
    }
}

TEST_F(DressupChoice, ASecondTapWithinHalfASecondIsIgnoredAndOneAfterIsAccepted) {
    look::LookState& s = look::state();
    choose(CategoryId::Dress, 2); // the click lands on the frame the finger lifts
    EXPECT_TRUE(view->applyBusy());
    // Two frames are taken off for the time the tap itself uses, which puts the second tap about
    // 0.3 s after the first, inside the half second, and the next check at about 0.6 s, outside
    // it.
    wait(0.3 - 2.0 / 60);
    choose(CategoryId::Dress, 3);
    EXPECT_EQ(s.DressNo, 2);
    wait(0.3 - 2.0 / 60);
    EXPECT_FALSE(view->applyBusy()); // the first choice's application freed it at 0.5 s
    choose(CategoryId::Dress, 1);
    EXPECT_EQ(s.DressNo, 1);
    wait(0.6);
    EXPECT_EQ(picture(DollLayer::Dress), "dress_1.png");
    // Two sounds for three taps: dresses 2 and 1 landed, and the refused dress 3 never did.
    EXPECT_EQ(effectsOf("particle.mp3"), 2u);
}

TEST_F(DressupChoice, LeavingWhileAChoiceIsOnItsWayKeepsTheOutfitRule) {
    struct Case {
        CategoryId worn, chosen;
    };
    // Covers both directions of the rule: a dress chosen over a bottom, and a top chosen over a
    // dress.
    const Case cases[] = {{CategoryId::Bottom, CategoryId::Dress}, {CategoryId::Dress, CategoryId::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(dressup::category(c.chosen).name);
        look::reset();
        enterDressup();
        wait(1.6);
        wear(c.worn, 3);
        open(c.chosen);
        choose(c.chosen, 2);
        enterDressup(); // the studio is gone before the choice lands, and built again
        const look::LookState& s = look::state();
        // The number is written at the tap, so it outlives a flight that never lands. The
        // conflicting piece must be gone from the look too, or the rebuilt doll would have a dress
        // and a pair to show together.
        EXPECT_EQ(*dressup::category(c.chosen).item, 2);
        EXPECT_FALSE(s.DressNo >= 1 && (s.TopNo >= 1 || s.BottomNo >= 1))
            << "dress " << s.DressNo << " with top " << s.TopNo << " and bottom " << s.BottomNo;
        expectDollShowsLook();
    }
}

TEST_F(DressupChoice, ATapWhileHeldOffDoesNotLengthenTheWait) {
    look::LookState& s = look::state();
    open(CategoryId::Socks);
    choose(CategoryId::Socks, 0); // a removal: nothing lands to free the hold early
    wait(0.25);
    choose(CategoryId::Socks, 1); // held off, ignored
    EXPECT_EQ(s.SocksNo, 0);
    // The taps fall at about 0, 0.25 and 0.5 s. If the ignored one restarted the hold, it would
    // last until about 0.75 s and the third tap would be refused, leaving SocksNo at 0.
    wait(0.25);
    choose(CategoryId::Socks, 2); // half a second after the first tap
    EXPECT_EQ(s.SocksNo, 2);
}

TEST_F(DressupChoice, FinishedSparklesLeaveTheScene) {
    size_t atEntry = particleSystemCount();
    open(CategoryId::Dress);
    // Thirty choices, each 0.6 s after the last, so the half-second hold has passed and every tap
    // counts.
    for (int round = 0; round < 3; ++round) {
        for (int n = 1; n <= 10; ++n) {
            choose(CategoryId::Dress, n);
            wait(0.6);
        }
    }
    wait(1);
    // Compared with the count at entry rather than with zero, so systems that were there from the
    // start do not disturb the result.
    EXPECT_EQ(particleSystemCount(), atEntry);
}

TEST_F(DressupChoice, ItemZeroRemovesTheAccessoryAtOnceWithoutASparkle) {
    look::LookState& s = look::state();
    wear(CategoryId::Socks, 2);
    EXPECT_EQ(picture(DollLayer::Socks), "dressup_goggles_2.png");
    EXPECT_EQ(layer(DollLayer::Socks)->opacity(), 255);
    wait(1); // the arrival sparkle plays out and leaves
    // Both counts are taken after the first sparkle has left; otherwise its departure could hide a
    // new one in the comparison below.
    size_t sparklesBefore = sparkles().size();
    size_t soundsBefore = effectsOf("particle.mp3");

    choose(CategoryId::Socks, 0);
    EXPECT_EQ(s.SocksNo, 0);
    EXPECT_EQ(layer(DollLayer::Socks)->opacity(), 0);
    EXPECT_FALSE(layer(DollLayer::Socks)->isVisible());
    EXPECT_FALSE(slider()->isVisible());
    // Waits as long as a worn item needs to land, so that a late sparkle or sound would still be
    // caught.
    wait(0.6);
    EXPECT_EQ(sparkles().size(), sparklesBefore);
    EXPECT_EQ(effectsOf("particle.mp3"), soundsBefore);

    tapNode(categoryButton(CategoryId::Hair)); // any category brings the slider back
    EXPECT_TRUE(slider()->isVisible());
}

TEST_F(DressupChoice, PageArrowsTurnThePagesAndTheArrowToTheShownPageIsDim) {
    bl::Node* next = node("pageNextArrow");
    bl::Node* prev = node("pagePrevArrow");
    bl::Node* page1 = node("categoryPage1");
    bl::Node* page2 = node("categoryPage2");
    EXPECT_EQ(prev->opacity(), 150);
    EXPECT_EQ(next->opacity(), 255);
    // Page 2 waits at x 3000 after entry, but turning back later parks it at 5000, so neither
    // number alone marks the hidden page.
    EXPECT_EQ(page2->position(), bl::Vec2(3000, 0));
    // Stops here on null, because the hand is dereferenced below.
    ASSERT_NE(look::state().Hand, nullptr);

    tapNode(prev); // dim: refused
    EXPECT_EQ(view->currentPage(), 1);
    tapNode(next);
    EXPECT_EQ(view->currentPage(), 2);
    // Turning the page puts away everything tied to the open category: the slider, the side panel
    // and the hand hint.
    EXPECT_FALSE(slider()->isVisible());
    EXPECT_FALSE(node("sidePanelLayer")->isVisible());
    EXPECT_FALSE(look::state().Hand->isVisible());
    EXPECT_EQ(look::state().HandDisplay, 0);
    tapNode(prev); // both arrows locked for a second
    EXPECT_EQ(view->currentPage(), 2);
    wait(0.6);
    EXPECT_EQ(page1->position(), bl::Vec2(-5000, 0));
    EXPECT_EQ(page2->position(), bl::Vec2(0, 0));
    EXPECT_EQ(next->opacity(), 150);
    EXPECT_EQ(prev->opacity(), 255);
    // Brings the time since the turn to about 1.1 s, past the one-second lock, so that the refusal
    // of the next tap can come only from the dim arrow.
    wait(0.5);
    tapNode(next); // dim: refused
    EXPECT_EQ(view->currentPage(), 2);

    tapNode(prev);
    EXPECT_EQ(view->currentPage(), 1);
    wait(0.6);
    EXPECT_EQ(page1->position(), bl::Vec2(0, 0));
    EXPECT_EQ(page2->position(), bl::Vec2(5000, 0));
    EXPECT_EQ(prev->opacity(), 150);
}

TEST_F(DressupChoice, OnlyTheButtonsOfThePageOnScreenOpenTheirCategory) {
    // The bracelet's button lies on page 2; its box in page space is under the finger but refused.
    bl::Rect box = categoryButton(CategoryId::Bracelet)->boundingBox();
    tapWindow({box.midX(), box.midY()});
    EXPECT_NE(view->currentCategory(), CategoryId::Bracelet);

    open(CategoryId::Top);
    EXPECT_EQ(view->currentCategory(), CategoryId::Top);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_FLOAT_EQ(thumbnail(CategoryId::Top, n)->scaleX(), metrics.fx) << n;
    }
    // Thumbnails of a closed category are folded to zero width, so scaleX and not isVisible tells
    // whether they show.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FLOAT_EQ(thumbnail(CategoryId::Dress, n)->scaleX(), 0) << n;
    }
    // The open category's button is raised and animated. The dress button, which was active at
    // entry, must have stopped and returned to rotation 0, not frozen in mid-swing.
    EXPECT_EQ(categoryButton(CategoryId::Top)->localZOrder(), 50);
    EXPECT_GT(categoryButton(CategoryId::Top)->numberOfRunningActions(), 0u);
    EXPECT_EQ(categoryButton(CategoryId::Dress)->numberOfRunningActions(), 0u);
    EXPECT_EQ(categoryButton(CategoryId::Dress)->rotation(), 0);

    open(CategoryId::Necklace);
    EXPECT_EQ(view->currentCategory(), CategoryId::Necklace);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_FLOAT_EQ(thumbnail(CategoryId::Top, n)->scaleX(), 0) << n;
    }
    // The look state points at buttons of the running studio. Slot 0 is the empty item, since the
    // necklace's numbering starts at 0.
    EXPECT_EQ(look::state().NecklaceThumb[0], thumbnail(CategoryId::Necklace, 0));
}

TEST_F(DressupChoice, AnAccessoryFliesAsATintedCopyFromTheFingerOntoTheDoll) {
    // 50 percent is half a turn of hue, so the flying copy must carry 180 degrees.
    look::state().NecklacePercent = 50;
    open(CategoryId::Necklace);
    bl::Button* thumb = thumbnail(CategoryId::Necklace, 3);
    bl::Rect box = thumb->boundingBox();
    // The box is in the parent's space, while the touch and the copy's position are compared in
    // window space.
    bl::Vec2 finger = thumb->parent()->convertToWorldSpace({box.midX(), box.midY()});
    tapWindow(finger);

    bl::Sprite* copy = nullptr;
    for (bl::Node* child : node("sidePanelLayer")->children()) {
        if (auto* sprite = dynamic_cast<bl::Sprite*>(child);
            sprite && sprite->frameName() == "dressup_necklace_3.png") {
            copy = sprite;
        }
    }
    ASSERT_NE(copy, nullptr);
    float path = finger.distance(metrics.centre());
    // Checked right after the tap: the copy has barely left the finger and has hardly begun to
    // grow.
    EXPECT_LT(copy->position().distance(finger), path / 10);
    EXPECT_LT(copy->scaleX(), 0.1f);
    ASSERT_NE(copy->programState(), nullptr);
    EXPECT_FLOAT_EQ(copy->programState()->debugValue(), 180);
    wait(0.25); // half way, half grown
    EXPECT_LT(copy->position().distance((finger + metrics.centre()) * 0.5f), path / 10);
    EXPECT_NEAR(copy->scaleX(), metrics.fy / 2, 0.1);
    // 0.25 + 0.35 = 0.6 s, just past the half-second flight.
    wait(0.35);
    for (bl::Node* child : node("sidePanelLayer")->children()) {
        // Only the address is compared. The copy has removed itself by now and may be freed, so it
        // must not be dereferenced.
        EXPECT_NE(child, copy) << "the copy removes itself";
    }
    EXPECT_EQ(picture(DollLayer::Necklace), "dressup_necklace_3.png");
    EXPECT_EQ(layer(DollLayer::Necklace)->opacity(), 255);
}

TEST_F(DressupChoice, ArrivalSparklesMatchTheCategory) {
    struct Case {
        CategoryId category;
        int item;
        const char* file;
        std::vector<bl::Vec2> points;
    };
    const Case cases[] = {
        {CategoryId::Earrings, 3, "Sparkling.plist", {{355.5f, 785.5f}, {449, 785.5f}}},
        {CategoryId::Bracelet, 2, "Sparkling.plist", {{509, 660}}},
        {CategoryId::Bracelet, 1, "Sparkling.plist", {{302, 542}}},
        {CategoryId::Background, 3, "SparklingBg.plist", {{397, 579.5f}}},
        {CategoryId::Top, 1, "SparklingDress.plist", {{408.5f, 866.5f}}},
        {CategoryId::Hair, 2, "Sparkling.plist", {{391, 839}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dressup::category(c.category).name);
        open(c.category); // meanwhile the sparkles of the last case play out and leave
        size_t before = sparkles().size();
        size_t sounds = effectsOf("particle.mp3");
        choose(c.category, c.item);
        wait(0.6);
        std::vector<bl::ParticleSystem*> now = sparkles();
        // An assertion, because the loop below indexes past the earlier count and would read
        // beyond the list if a sparkle were missing.
        ASSERT_EQ(now.size(), before + c.points.size());
        // One sound per choice, even for the earrings with their two sparkles.
        EXPECT_EQ(effectsOf("particle.mp3"), sounds + 1);
        for (size_t i = 0; i < c.points.size(); ++i) {
            bl::ParticleSystem* p = now[before + i];
            EXPECT_EQ(p->file(), c.file);
            EXPECT_EQ(p->position(), metrics.point(c.points[i].x, c.points[i].y));
            EXPECT_EQ(p->localZOrder(), 0);
        }
    }
    EXPECT_EQ(picture(DollLayer::Background), "background_3.jpg");
    EXPECT_EQ(layer(DollLayer::HairBack2)->isVisible(), true);
}

TEST_F(DressupChoice, TheTappedChoiceLandsWhateverIsOpenedBeforeIt) {
    struct Case {
        CategoryId tapped;
        int item;
        // Must have its button on the same page as the tapped category: the tap below does not
        // turn pages, and a button on the other page would be refused, leaving nothing tested.
        CategoryId openedNext; // its button is touched 0.2 s after the thumbnail
        int32_t look::LookState::*stored;
    };
    const Case cases[] = {
        {CategoryId::Top, 2, CategoryId::Sandals, &look::LookState::TopNo},
        {CategoryId::Hair, 2, CategoryId::Top, &look::LookState::HairNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dressup::category(c.tapped).name);
        look::reset();
        // Clears the recorded sounds so that the count below belongs to this case alone.
        bl::AudioEngine::instance().clearRecord();
        enterDressup();
        wait(1.6);
        wear(CategoryId::Dress, 2);
        open(c.tapped);
        choose(c.tapped, c.item);
        // The other category opens at 0.2 s, while the item is still in flight. The following 0.6
        // s carries the clock to 0.8 s, well past the landing.
        wait(0.2);
        tapNode(categoryButton(c.openedNext));
        wait(0.6);
        EXPECT_EQ(look::state().*c.stored, c.item);
        EXPECT_EQ(effectsOf("particle.mp3"), 2u); // the dress and the tapped item, nothing else
        expectDollShowsLook();

        enterDressup(); // the next visit shows the same doll
        expectDollShowsLook();
    }
}

} // namespace

// The dress-up hue slider: what it re-colours, what it skips, and the hand hint.

#include "DressupTestRig.h"
#include "render/GLProgramState.h"
#include "tint/HueManger.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Enters with the dress category open, so a test can move the slider for the dress without opening
// anything first.
class DressupSlider : public studio_test::DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        enterDressup();
        wait(1.6);
    }

    float angleOf(DollLayer l) const {
        bl::GLProgramState* state = layer(l)->programState();
        // -1 stands for a layer without a hue program, which keeps it apart from one that has the
        // program at angle 0.
        return state ? state->debugValue() : -1;
    }

    /// A window pixel where the layer is what the player sees: it changes when the layer is hidden.
    /// Both frames are drawn at one instant, so nothing else moves between them.
    std::optional<bl::Vec2> pixelOnTop(DollLayer l) {
        bl::Scene* scene = bl::Director::instance().runningScene();
        drawFrame(scene);
        std::vector<uint8_t> shown = pixels(bl::Rect(0, 0, metrics.W, metrics.H));
        layer(l)->setVisible(false);
        drawFrame(scene);
        std::vector<uint8_t> hidden = pixels(bl::Rect(0, 0, metrics.W, metrics.H));
        // Shows the layer whatever its state was before, so this helper is only for layers that
        // are already visible.
        layer(l)->setVisible(true);
        // Draws once more so that a pixelAt straight after the call reads the frame with the layer
        // in it.
        drawFrame(scene);
        int w = static_cast<int>(metrics.W), h = static_cast<int>(metrics.H);
        std::optional<bl::Vec2> best;
        int bestSaturation = 60; // a colourful pixel, so a hue turn shows
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 3) {
                // Four bytes per pixel, row by row: in a window 100 wide, x 3 and y 3 give (300 +
                // 3) * 4 = 1212.
                size_t i = (static_cast<size_t>(y) * w + x) * 4;
                int diff = std::abs(shown[i] - hidden[i]) + std::abs(shown[i + 1] - hidden[i + 1]) +
                           std::abs(shown[i + 2] - hidden[i + 2]);
                int saturation = std::max({shown[i], shown[i + 1], shown[i + 2]}) -
                                 std::min({shown[i], shown[i + 1], shown[i + 2]});
                // The pixel must both change clearly when the layer goes and be more colourful
                // than the best so far. If none qualifies, the result stays empty and the caller
                // has to check it.
                if (diff > 60 && saturation > bestSaturation) {
                    bestSaturation = saturation;
                    // Turns the row number into a height from the bottom: with h 600, row 3
                    // becomes 596.
                    best = bl::Vec2(static_cast<float>(x), static_cast<float>(h - 1 - y)); // rows top first
                }
            }
        }
        return best;
    }
};

TEST_F(DressupSlider, MovingItReColoursTheOpenCategoryOnScreen) {
    open(CategoryId::Hair);
    std::optional<bl::Vec2> hairAt = pixelOnTop(DollLayer::HairFront);
    std::optional<bl::Vec2> dressAt = pixelOnTop(DollLayer::Dress);
    ASSERT_TRUE(hairAt && dressAt);
    bl::Color4B hairBefore = pixelAt(int(hairAt->x), int(hairAt->y));
    bl::Color4B dressBefore = pixelAt(int(dressAt->x), int(dressAt->y));

    slideTo(50);
    EXPECT_EQ(slider()->percent(), 50);
    EXPECT_FLOAT_EQ(look::state().Hairpercent, 50);
    // All three hair layers take the angle, even HairBack2, which shows only with style 2, so a
    // later change of style finds the colour in place.
    for (DollLayer l : {DollLayer::HairFront, DollLayer::HairBack, DollLayer::HairBack2}) {
        EXPECT_FLOAT_EQ(angleOf(l), 180) << layer(l)->name();
    }
    drawFrame(bl::Director::instance().runningScene());
    bl::Color4B hairAfter = pixelAt(int(hairAt->x), int(hairAt->y));
    HueManger::Mat3 m;
    // Half a turn, the same 180 degrees that 50 percent gives, so the expected colour comes from
    // the matrix and the pixel read before the move.
    HueManger::hueMatrix(m, static_cast<float>(M_PI));
    // The matrix is uploaded untransposed: its rows are the shader's columns.
    auto channel = [&](int row) {
        float v = m[0][row] * hairBefore.r + m[1][row] * hairBefore.g + m[2][row] * hairBefore.b;
        return std::clamp(v, 0.0f, 255.0f);
    };
    EXPECT_NEAR(hairAfter.r, channel(0), 4);
    EXPECT_NEAR(hairAfter.g, channel(1), 4);
    EXPECT_NEAR(hairAfter.b, channel(2), 4);
    bl::Color4B dressAfter = pixelAt(int(dressAt->x), int(dressAt->y));
    // Compared exactly, without the tolerance given to the hair: the dress must not change at all.
    EXPECT_EQ(dressAfter, dressBefore);
    EXPECT_FLOAT_EQ(look::state().DressPercent, 0);
}

TEST_F(DressupSlider, ARemovedAccessoryIsSkippedButRemovedSocksStillTakeTheColour) {
    look::LookState& s = look::state();
    open(CategoryId::Bracelet); // none worn: transparent
    ASSERT_EQ(layer(DollLayer::Bracelet)->opacity(), 0);
    EXPECT_TRUE(slider()->isVisible()); // shown on any category open
    // With a transparent bracelet the move is dropped whole: no percent is stored and no program
    // is attached.
    slideTo(30);
    EXPECT_FLOAT_EQ(s.BraceletPercent, 0);
    EXPECT_EQ(layer(DollLayer::Bracelet)->programState(), nullptr);

    open(CategoryId::Socks);
    ASSERT_EQ(layer(DollLayer::Socks)->opacity(), 0);
    EXPECT_EQ(slider()->percent(), 0); // reloaded from the socks' percent
    // Socks are the exception: the move is stored in CrownPercent, the field they use, and 40
    // percent gives 144 degrees although nothing is worn.
    slideTo(40);
    EXPECT_FLOAT_EQ(s.CrownPercent, 40);
    EXPECT_FLOAT_EQ(angleOf(DollLayer::Socks), 144);
    choose(CategoryId::Socks, 2);
    wait(0.6);
    EXPECT_FLOAT_EQ(angleOf(DollLayer::Socks), 144); // the new pair wears the colour
}

TEST_F(DressupSlider, AStoredColourShowsAfterReEntryAndOnTheItemThatLands) {
    using S = look::LookState;
    struct Case {
        CategoryId category;
        float S::*percent;
    };
    // Colours set while the item was off (sandals are never off: picture 1 stands in).
    const Case cases[] = {
        {CategoryId::Sandals, &S::SandalPercent},    {CategoryId::Socks, &S::CrownPercent},
        {CategoryId::Bracelet, &S::BraceletPercent}, {CategoryId::Earrings, &S::EarringPercent},
        {CategoryId::Gloves, &S::HandonPercent},     {CategoryId::Necklace, &S::NecklacePercent},
    };
    bl::Director::instance().setFrameDrawer({}); // no pixels read here
    for (const Case& c : cases) {
        SCOPED_TRACE(dressup::category(c.category).name);
        // Clears the percent set by the case before, so the angle found can come only from this
        // category's field.
        look::reset();
        look::state().*c.percent = 50;
        enterDressup();
        wait(1.6);
        DollLayer l = dressup::category(c.category).layer;
        // The layer must carry the angle before anything is worn: 50 percent gives 180 degrees at
        // entry, and the item that lands must not reset it.
        EXPECT_FLOAT_EQ(angleOf(l), 180) << "at entry";
        open(c.category);
        EXPECT_EQ(slider()->percent(), 50);
        wear(c.category, 2);
        EXPECT_EQ(layer(l)->opacity(), 255);
        EXPECT_FLOAT_EQ(angleOf(l), 180) << "landed";
    }
}

TEST_F(DressupSlider, EachCategoryShowsItsOwnPercent) {
    slideTo(30);
    EXPECT_FLOAT_EQ(look::state().DressPercent, 30);
    EXPECT_FLOAT_EQ(angleOf(DollLayer::Dress), 108);
    // The front part follows the dress at 30 * 3.6 = 108 degrees even while hidden, so the two
    // match when a dress with a front is chosen.
    EXPECT_FLOAT_EQ(angleOf(DollLayer::DressFront), 108);
    open(CategoryId::Top);
    // Opening a category reloads the slider from that category's own percent, so the dress's 30
    // must not leak into the top and must come back below.
    EXPECT_EQ(slider()->percent(), 0);
    open(CategoryId::Dress);
    EXPECT_EQ(slider()->percent(), 30);
}

TEST_F(DressupSlider, TouchingTheBallHidesTheHandForGoodWithoutReColouring) {
    look::LookState& s = look::state();
    ASSERT_NE(s.Hand, nullptr);
    EXPECT_TRUE(s.Hand->isVisible());
    EXPECT_GT(s.Hand->numberOfRunningActions(), 0u);
    bl::Rect box = slider()->boundingBox();
    // The hint sits at the top right corner of the slider's box.
    EXPECT_FLOAT_EQ(s.Hand->position().x, box.maxX());
    EXPECT_NEAR(s.Hand->position().y, box.maxY(), 20); // it bobs up and down by 20

    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    // Presses and releases at the zero end without moving, so the touch hides the hand but leaves
    // the dress at angle 0.
    input.dispatchTouchBegan(1, barPoint(0));
    frame();
    input.dispatchTouchEnded(1, barPoint(0));
    frame();
    EXPECT_FALSE(s.Hand->isVisible());
    // The flag lives in the look state, not in the view, which is how it reaches the next visit.
    EXPECT_EQ(s.HandDisplay, 0);
    EXPECT_FLOAT_EQ(angleOf(DollLayer::Dress), 0);

    enterDressup(); // the next visit builds no hint
    EXPECT_EQ(find("Hand"), nullptr);
}

} // namespace

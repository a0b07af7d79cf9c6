// The make-up hue slider: it re-colours the open category on screen, skips a
// make-up that is not on the doll, and hides the hand hint for good.

#include "MakeupTestRig.h"
#include "render/GLProgramState.h"
#include "tint/HueManger.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace makeup;

// Moves the hue slider and follows the result from the stored percent through the layer's program
// angle to the pixels on screen. A move acts on the category that is open, so tests open a list or
// choose an item before sliding. Percents live in the shared look state and survive leaving and
// entering again, which several tests use. The cleaner tests show how taking a make-up off resets
// its colour and hides the slider.
class MakeupSlider : public makeup_test::MakeupTest {
  protected:
    void SetUp() override {
        MakeupTest::SetUp();
        enterMakeup();
        wait(1.6);
    }

    float angleOf(FaceLayer l) const {
        bl::GLProgramState* state = layer(l)->programState();
        // Minus one stands for no hue program at all, which keeps a plain layer apart from one
        // tinted at 0 degrees.
        return state ? state->debugValue() : -1;
    }

    /// A colourful window pixel where the layer is what the player sees (it changes when the layer is
    /// hidden). The frames are drawn at one instant, so nothing else moves between them.
    std::optional<bl::Vec2> pixelOnTop(FaceLayer l) {
        bl::Scene* scene = bl::Director::instance().runningScene();
        drawFrame(scene);
        std::vector<uint8_t> shown = pixels(bl::Rect(0, 0, metrics.W, metrics.H));
        // Draws the scene with and without the layer: a pixel that differs shows the layer and not
        // something in front of it.
        layer(l)->setVisible(false);
        drawFrame(scene);
        std::vector<uint8_t> hidden = pixels(bl::Rect(0, 0, metrics.W, metrics.H));
        // Made visible again before the search, so the test goes on with the doll unchanged.
        layer(l)->setVisible(true);
        int w = static_cast<int>(metrics.W), h = static_cast<int>(metrics.H);
        std::optional<bl::Vec2> best;
        // Doubles as the lower limit. Turning the hue barely changes a greyish pixel, so one must
        // exceed 60 to count, and the result stays empty if none does.
        int bestSaturation = 60;
        // Looks at every third pixel both ways, about 87,000 of the 786,000 in a 768 x 1024
        // window, which is enough to find one good spot.
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 3) {
                size_t i = (static_cast<size_t>(y) * w + x) * 4;
                int diff = std::abs(shown[i] - hidden[i]) + std::abs(shown[i + 1] - hidden[i + 1]) +
                           std::abs(shown[i + 2] - hidden[i + 2]);
                int saturation = std::max({shown[i], shown[i + 1], shown[i + 2]}) -
                                 std::min({shown[i], shown[i + 1], shown[i + 2]});
                if (diff > 60 && saturation > bestSaturation) {
                    bestSaturation = saturation;
                    // Window y counts from the bottom, so in a window 1024 high row 0 becomes y
                    // 1023.
                    best = bl::Vec2(static_cast<float>(x), static_cast<float>(h - 1 - y)); // rows top first
                }
            }
        }
        return best;
    }
    bl::Color4B seen(bl::Vec2 at) {
        // Draws afresh, so a tint set since the last frame is in the pixels that are read.
        drawFrame(bl::Director::instance().runningScene());
        return pixelAt(int(at.x), int(at.y));
    }
};

TEST_F(MakeupSlider, SlidingReColoursTheOpenCategoryOnScreen) {
    // Both spots are picked before sliding and reused afterwards, so before and after compare the
    // same place.
    std::optional<bl::Vec2> hairAt = pixelOnTop(FaceLayer::HairFront);
    std::optional<bl::Vec2> lipsAt = pixelOnTop(FaceLayer::Lips);
    ASSERT_TRUE(hairAt && lipsAt);
    bl::Color4B hairBefore = seen(*hairAt);
    bl::Color4B lipsBefore = seen(*lipsAt);
    HueManger* before = look::state().huemanger.get();

    slideTo(50);
    EXPECT_EQ(slider()->percent(), 50);
    EXPECT_FLOAT_EQ(look::state().Hairpercent, 50);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::HairFront), 180);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::HairBack), 180);
    EXPECT_NE(look::state().huemanger.get(), before) << "every move makes a new tint object";

    bl::Color4B hairAfter = seen(*hairAt);
    HueManger::Mat3 m;
    // 50 percent is 180 degrees; hueMatrix takes the angle in radians, hence pi.
    HueManger::hueMatrix(m, static_cast<float>(M_PI));
    // The matrix is uploaded untransposed: its rows are the shader's columns.
    auto channel = [&](int row) {
        float v = m[0][row] * hairBefore.r + m[1][row] * hairBefore.g + m[2][row] * hairBefore.b;
        // A turned hue can leave the range of a colour channel, and the screen cuts it off at 0
        // and 255 in the same way.
        return std::clamp(v, 0.0f, 255.0f);
    };
    // The colour read back is in whole steps and was itself the input of the calculation, so a few
    // steps of difference are allowed.
    EXPECT_NEAR(hairAfter.r, channel(0), 4);
    EXPECT_NEAR(hairAfter.g, channel(1), 4);
    EXPECT_NEAR(hairAfter.b, channel(2), 4);
    EXPECT_EQ(seen(*lipsAt), lipsBefore) << "only the open category changes";

    // The lips take their own percent, and the slider shows each category's.
    open(kLipstickList);
    EXPECT_EQ(slider()->percent(), 0);
    slideTo(25);
    EXPECT_FLOAT_EQ(look::state().LipsPercent, 25);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Lips), 90);
    EXPECT_NE(seen(*lipsAt), lipsBefore);
    // Going back to hair shows 50 again: the slider is set from the category's stored percent and
    // not left at the 25 of the lips.
    open(kHairList);
    EXPECT_EQ(slider()->percent(), 50);
}

TEST_F(MakeupSlider, AMakeUpThatIsNotOnTheDollKeepsItsColour) {
    look::LookState& s = look::state();
    // A stored percent with no shadow worn: the slider shows 20, but moving it to 70 must neither
    // overwrite the 20 nor tint the clear layer.
    s.EyeshadowPercent = 20;
    open(kEyeShadowList);
    ASSERT_EQ(layer(FaceLayer::EyeShadow)->opacity(), 0);
    EXPECT_EQ(slider()->percent(), 20);
    slideTo(70);
    EXPECT_FLOAT_EQ(s.EyeshadowPercent, 20);
    EXPECT_EQ(layer(FaceLayer::EyeShadow)->programState(), nullptr);

    open(kNecklaceList);
    slideTo(40);
    EXPECT_FLOAT_EQ(s.NecklacePercent, 0);
    // The same slide to 40 that was ignored above counts once a necklace is worn, giving 40 * 3.6
    // = 144 degrees.
    choose(kNecklaceList, 2);
    slideTo(40);
    EXPECT_FLOAT_EQ(s.NecklacePercent, 40);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Necklace), 144);
}

TEST_F(MakeupSlider, TouchingTheBallHidesTheHandForGood) {
    look::LookState& s = look::state();
    ASSERT_NE(s.Hand, nullptr);
    EXPECT_TRUE(s.Hand->isVisible());
    bl::Rect box = slider()->boundingBox();
    EXPECT_FLOAT_EQ(s.Hand->position().x, box.maxX());
    // The height is compared loosely, within 20, while x must match the slider's right edge.
    EXPECT_NEAR(s.Hand->position().y, box.maxY(), 20);
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    // Touches the ball at 0 and lifts without moving, so the hand goes while the hair percent
    // stays 0.
    input.dispatchTouchBegan(1, barPoint(0));
    frame();
    input.dispatchTouchEnded(1, barPoint(0));
    frame();
    EXPECT_FALSE(s.Hand->isVisible());
    EXPECT_EQ(s.HandDisplay, 0);
    EXPECT_FLOAT_EQ(s.Hairpercent, 0);
    // A second entry builds a new view from the same state; HandDisplay 0 keeps the hand out of
    // it.
    enterMakeup();
    EXPECT_EQ(find("Hand"), nullptr);
}

TEST_F(MakeupSlider, ALipstickAfterTheCleanerShowsTheColourTheLookStateRecords) {
    look::LookState& s = look::state();
    open(kLipstickList);
    slideTo(50);
    ASSERT_FLOAT_EQ(angleOf(FaceLayer::Lips), 180);
    turnTo(5);
    press(find("cleanerButtons[4]"));
    // The point is where the lips guide lies, so the cleaner is dragged across the mouth before it
    // is let go.
    moveTo(metrics.point(384, 472), 52);
    lift(metrics.point(384, 472));
    ASSERT_EQ(s.LipsNo, 0);
    // Cleaning resets the percent together with the lipstick number, so the 50 set above cannot
    // return with the next lipstick.
    EXPECT_FLOAT_EQ(s.LipsPercent, 0);
    EXPECT_FALSE(slider()->isVisible());

    // The cleaner hid the slider; a new lipstick brings it back, in the colour the cleaner left: none.
    tapNamed("lipstickButton");
    wait(1.6);
    tapNode(thumbnail(kLipstickList, 2));
    wait(0.6);
    EXPECT_EQ(s.LipsNo, 2);
    EXPECT_TRUE(slider()->isVisible());
    // Zero and not -1: the landed lipstick has a hue program, turned by nothing. The next entry
    // sees percent 0 and gives the lips no program.
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Lips), 0);
    enterMakeup();
    EXPECT_EQ(layer(FaceLayer::Lips)->programState(), nullptr) << "the next visit shows them untinted";
}

TEST_F(MakeupSlider, AColourSetWhileTheItemWasOffShowsAtEntryAndOnTheLandedItem) {
    look::LookState& s = look::state();
    s.LipsPercent = 25; // the lips show lipstick 1 without a choice
    s.EarringPercent = 50;
    // SetUp already built a view from the old state, so the studio must be entered again for the
    // new percents to count.
    enterMakeup();
    wait(1.6);
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Lips), 90);
    choose(kEarringList, 3);
    EXPECT_EQ(picture(FaceLayer::Earring), "makeup_earring_3.png");
    // 50 percent was stored before there was an earring to tint; the chosen one lands with it, at
    // 180 degrees.
    EXPECT_FLOAT_EQ(angleOf(FaceLayer::Earring), 180);
}

TEST_F(MakeupSlider, AnEyeShadowAfterTheCleanerLeavesTheSliderHidden) {
    look::LookState& s = look::state();
    choose(kEyeShadowList, 2);
    turnTo(3);
    press(find("cleanerButtons[2]"));
    moveTo(metrics.point(414, 632), 52);
    lift(metrics.point(414, 632));
    ASSERT_EQ(s.EyeShadowNo, 0);
    EXPECT_FALSE(slider()->isVisible());
    // The side panel is still open on the shadows: a new one lands without the slider.
    ASSERT_TRUE(find("sidePanelLayer")->isVisible());
    // Goes straight to a thumbnail, without the category button that the lipstick test taps first.
    // The shadow is recorded and shown, but the slider does not return.
    tapNode(thumbnail(kEyeShadowList, 3));
    wait(0.6);
    EXPECT_EQ(s.EyeShadowNo, 3);
    EXPECT_EQ(layer(FaceLayer::EyeShadow)->opacity(), 255);
    EXPECT_FALSE(slider()->isVisible());
}

} // namespace

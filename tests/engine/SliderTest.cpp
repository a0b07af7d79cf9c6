#include "ui/Slider.h"

#include "UiFixture.h"

#include <utility>
#include <vector>

namespace {

using namespace bl;

using Event = std::pair<SliderEventType, int>; // the type and the percent the listener saw

// A 200x20 bar with a 30x30 ball, standing upright at (300, 500) like the game's hue slider: rotated
// by 90 degrees (clockwise) and scaled by 1.5, so 0 percent is at the top (y = 650), 100 at the bottom.
class SliderTest : public test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        slider = Slider::create();
        slider->loadBarTexture(picture("bar.png", 200, 20));
        slider->loadProgressBarTexture(picture("progress.png", 200, 20, {0, 255, 0, 255}));
        slider->loadSlidBallTextures(picture("ball.png", 30, 30, {0, 0, 255, 255}), "", "");
        slider->setPosition(300, 500);
        slider->setRotation(90);
        slider->setScale(1.5f);
        slider->addEventListener([this](Ref* sender, SliderEventType type) {
            EXPECT_EQ(sender, slider);
            events.push_back({type, slider->percent()});
        });
        scene->addChild(slider);
    }
    // The window point at a percent along the bar, `across` bar pixels off its middle line.
    Vec2 at(float percent, float across = 0) const {
        return slider->convertToWorldSpace({2 * percent, 10 + across});
    }

    Slider* slider = nullptr;
    std::vector<Event> events;
};

TEST_F(SliderTest, TouchesAlongTheRotatedSliderSetThePercent) {
    EXPECT_EQ(at(0), Vec2(300, 650));
    EXPECT_EQ(slider->contentSize(), Size(200, 20));
    slider->setPercent(50);
    down(at(25)); // on the bar, away from the ball: the ball jumps to the finger
    move(at(75));
    move({300, 300}); // past the bottom end
    up({300, 300});
    std::vector<Event> expected = {{SliderEventType::BallDown, 50},
                                   {SliderEventType::PercentChanged, 25},
                                   {SliderEventType::PercentChanged, 75},
                                   {SliderEventType::PercentChanged, 100},
                                   {SliderEventType::BallUp, 100}};
    EXPECT_EQ(events, expected);
}

TEST_F(SliderTest, GrabbingTheBallKeepsItsValueUntilItMoves) {
    slider->setPercent(40);
    down(at(42, 12)); // on the ball, off its centre and beside the thin bar
    EXPECT_TRUE(slider->isBallPressed());
    move(at(42, 12));
    EXPECT_EQ(slider->percent(), 40);
    move(at(47, 12));
    up(at(47, 12));
    std::vector<Event> expected = {{SliderEventType::BallDown, 40},
                                   {SliderEventType::PercentChanged, 45},
                                   {SliderEventType::BallUp, 45}};
    EXPECT_EQ(events, expected);
}

TEST_F(SliderTest, PercentFromCodeIsClampedAndFiresNothing) {
    struct Case {
        int asked, kept;
    } cases[] = {{30, 30}, {-5, 0}, {130, 100}, {100, 100}};
    for (const Case& c : cases) {
        slider->setPercent(c.asked);
        EXPECT_EQ(slider->percent(), c.kept) << c.asked;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, CancelledTouchReportsCancel) {
    slider->setPercent(20);
    down(at(20));
    dispatcher().dispatchTouchCancelled(1, at(20));
    frames(1);
    std::vector<Event> expected = {{SliderEventType::BallDown, 20}, {SliderEventType::Cancel, 20}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(slider->isBallPressed());
}

TEST_F(SliderTest, TouchesOffTheSliderOrOnADisabledOneFallThrough) {
    listenBehind();
    tap(at(50, 30)); // beside the bar, beyond the ball's reach
    slider->setEnabled(false);
    tap(at(50));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(touchesBehind(), 2);
}

TEST_F(SliderTest, ProgressBarFillsUpToTheValue) {
    slider->setRotation(0);
    slider->setScale(1);
    slider->setPercent(30); // the bar spans x 200..400 at y 490..510
    drawFrame(scene);
    EXPECT_EQ(pixelAt(230, 500).g, 255); // progress
    EXPECT_EQ(pixelAt(290, 500).r, 255); // bar beyond the value
    EXPECT_EQ(pixelAt(260, 500).b, 255); // the ball at 30 percent
}

} // namespace

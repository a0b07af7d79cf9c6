#include "ui/TouchArea.h"

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "ui/Slider.h"

namespace {

using namespace bl;

class TouchAreaTest : public test::UiTest {};

void expectArea(const Node& node, Rect expected) {
    std::optional<Rect> area = screenTouchArea(node);
    ASSERT_TRUE(area);
    EXPECT_NEAR(area->minX(), expected.minX(), 1e-3);
    EXPECT_NEAR(area->minY(), expected.minY(), 1e-3);
    EXPECT_NEAR(area->size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(area->size.height, expected.size.height, 1e-3);
}

TEST_F(TouchAreaTest, AButtonClicksInItsMarginsAndShowsItsAreaWhileEnabled) {
    int clicks = 0;
    Button* button = Button::create(picture("b.png", 100, 50));
    button->setPosition(200, 300);
    button->setTouchMargins({.left = 20, .bottom = 20, .right = 20, .top = 20});
    button->addClickEventListener([&](Ref*) { ++clicks; });
    scene->addChild(button);
    expectArea(*button, {130, 255, 140, 90});
    tap({200, 340}); // above the picture, inside the margin
    tap({200, 350}); // past the margin
    EXPECT_EQ(clicks, 1);
    button->setEnabled(false);
    EXPECT_FALSE(screenTouchArea(*button));
}

TEST_F(TouchAreaTest, AMenuItemTakesTapsInItsMarginsOnlyInAnEnabledMenu) {
    int calls = 0;
    MenuItemImage* item =
        MenuItemImage::create(picture("i.png", 100, 60), picture("s.png", 100, 60), [&](Ref*) { ++calls; });
    item->setPosition(400, 900);
    item->setTouchMargins({.top = 30});
    Menu* menu = Menu::createWithItems({item});
    menu->setPosition(0, 0);
    scene->addChild(menu);
    expectArea(*item, {350, 870, 100, 90});
    tap({400, 955});
    EXPECT_EQ(calls, 1);
    menu->setEnabled(false);
    EXPECT_FALSE(screenTouchArea(*item));
    RefPtr<MenuItemImage> kept(item);
    item->removeFromParentAndCleanup(false);
    EXPECT_FALSE(item->takesTaps()) << "an item outside a menu takes no tap";
}

TEST_F(TouchAreaTest, ASliderPressedBesideItsBarWithinTheMarginsMovesTheBallThere) {
    // A 200x20 bar with a 30x30 ball, upright at (300, 500): rotated by 90 degrees and scaled by 1.5.
    Slider* slider = Slider::create();
    slider->loadBarTexture(picture("bar.png", 200, 20));
    slider->loadSlidBallTextures(picture("ball.png", 30, 30), "", "");
    slider->setPosition(300, 500);
    slider->setRotation(90);
    slider->setScale(1.5f);
    slider->setTouchMargins({.bottom = 20, .top = 20});
    scene->addChild(slider);
    // The bar with half a ball beyond each end and the ball's height across, then 20 more each side.
    expectArea(*slider, {300 - 1.5f * 35, 500 - 1.5f * 115, 1.5f * 70, 1.5f * 230});
    auto beside = [&](float percent, float across) {
        return slider->convertToWorldSpace({2 * percent, across});
    };
    tap(beside(30, 40)); // 15 points past the ball's edge
    EXPECT_EQ(slider->percent(), 30);
    tap(beside(60, 50)); // past the margin
    EXPECT_EQ(slider->percent(), 30);
}

} // namespace

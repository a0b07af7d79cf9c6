#include "ui/ScrollView.h"

#include "UiFixture.h"
#include "ui/Button.h"

#include <vector>

namespace {

using namespace bl;

// A 200x300 view at (100, 100) in the window over 200x1000 of content: ten 100x50 buttons centred at
// x = 100 and y = 50, 140, ..., 860 of the content. With the content at its bottom (offset 0) the window
// shows content y 0..300 at window y 100..400.
class ScrollViewTest : public test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({200, 300});
        view->setPosition(100, 100);
        view->setInnerContainerSize({200, 1000});
        std::string file = picture("thumb.png", 100, 50);
        for (int i = 0; i < 10; ++i) {
            Button* button = Button::create(file, file, file);
            button->setPosition(100, 50 + 90.0f * i);
            button->setTag(100 + i);
            button->addClickEventListener(
                [this](Ref* sender) { clicks.push_back(static_cast<Node*>(sender)->tag()); });
            view->addChild(button, 100);
            buttons.push_back(button);
        }
        scene->addChild(view);
    }
    void TearDown() override {
        ScrollView::setKeyboardFocusNavigationEnabled(true);
        UiTest::TearDown();
    }
    float offset() const { return view->innerContainer()->position().y; }
    // The window point over the centre of button i for the current offset.
    Vec2 over(int i) const { return {200, 100 + 50 + 90.0f * i + offset()}; }

    ScrollView* view = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
};

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainerWhichStartsAtTheTop) {
    EXPECT_EQ(buttons[0]->parent(), view->innerContainer());
    EXPECT_EQ(view->innerContainerSize(), Size(200, 1000));
    EXPECT_FLOAT_EQ(offset(), -700);         // the content's top edge at the view's top
    view->setInnerContainerSize({200, 100}); // never smaller than the view
    EXPECT_EQ(view->innerContainerSize(), Size(200, 300));
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, TimedScrollReachesTheBottomInItsTime) {
    struct Case {
        bool attenuated;
        float atHalfTime;
    } cases[] = {{true, -87.5f}, {false, -350}}; // deceleration covers 7/8 of the way in half the time
    for (const Case& c : cases) {
        view->jumpToTop();
        ASSERT_FLOAT_EQ(offset(), -700);
        view->scrollToBottom(1.5f, c.attenuated);
        frames(45);
        EXPECT_NEAR(offset(), c.atHalfTime, 0.5f) << c.attenuated;
        frames(44);
        EXPECT_LT(offset(), 0) << c.attenuated;
        EXPECT_TRUE(view->isScrolling());
        frames(1); // 90 frames: 1.5 s
        EXPECT_FLOAT_EQ(offset(), 0) << c.attenuated;
        EXPECT_FALSE(view->isScrolling());
    }
    view->scrollToTop(0.5f, false);
    frames(30);
    EXPECT_FLOAT_EQ(offset(), -700);
}

TEST_F(ScrollViewTest, TapOnAButtonClicksOnceAndRecordsWhereItBegan) {
    view->jumpToBottom();
    tap(over(1));
    EXPECT_EQ(clicks, std::vector<int>{101});
    EXPECT_EQ(view->touchBeganPosition(), Vec2(200, 240));

    // A wobble of a few pixels is still a tap, and scrolls nothing.
    down(over(2));
    move(over(2) + Vec2(4, 8));
    up(over(2) + Vec2(4, 8));
    EXPECT_EQ(clicks, (std::vector<int>{101, 102}));
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, DragThatStartsOnAButtonScrollsAndCancelsTheClick) {
    view->jumpToBottom();
    Vec2 start = over(2);
    down(start);
    EXPECT_TRUE(buttons[2]->isHighlighted());
    for (int i = 1; i <= 10; ++i) {
        move(start - Vec2(0, 10.0f * i));
    }
    EXPECT_FALSE(buttons[2]->isHighlighted());
    EXPECT_FLOAT_EQ(offset(), -100); // the content followed the finger from where it went down
    for (int i = 0; i < 12; ++i) {
        move(start - Vec2(0, 100)); // the finger rests: no glide after lifting
    }
    up(start - Vec2(0, 100));
    frames(30);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(offset(), -100);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, QuickDragGlidesOnAndStopsInsideTheContent) {
    view->jumpToBottom();
    drag(over(2), over(2) - Vec2(0, 200), 4); // 3000 pixels per second
    float released = offset();
    frames(5);
    EXPECT_LT(offset(), released - 50);
    frames(240);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_LE(offset(), -200);
    EXPECT_GE(offset(), -700);
    EXPECT_TRUE(clicks.empty());

    // A touch on gliding content stops it and clicks nothing.
    view->jumpToBottom();
    drag(over(2), over(2) - Vec2(0, 150), 3);
    frames(2);
    tap({200, 250}); // the middle of the view
    float caught = offset();
    frames(30);
    EXPECT_FLOAT_EQ(offset(), caught);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, ContentPulledPastAnEndBouncesBack) {
    view->jumpToBottom();
    Vec2 start = over(1);
    down(start);
    for (int i = 1; i <= 10; ++i) {
        move(start + Vec2(0, 10.0f * i));
    }
    EXPECT_FLOAT_EQ(offset(), 50); // pulled 100 past the bottom, following at half speed
    up(start + Vec2(0, 100));
    frames(60);
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollViewTest, ButtonsClippedAwayCannotBePressed) {
    listenBehind();
    view->jumpToBottom();
    tap({200, 100 + 50 + 90 * 4}); // button 4 lies above the view's top edge
    tap({200, 398});               // the visible part of button 3 (395..445) still works
    tap({200, 405});               // its clipped part does not
    EXPECT_EQ(clicks, std::vector<int>{103});
    EXPECT_EQ(touchesBehind(), 2);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    view->jumpToBottom();
    drawFrame(scene);
    EXPECT_EQ(pixelAt(200, 398).r, 255); // button 3 (395..445), inside
    EXPECT_EQ(pixelAt(200, 402).r, 0);   // button 3, past the top edge
    EXPECT_EQ(pixelAt(200, 100 + 50 + 90 * 4).r, 0);
}

TEST_F(ScrollViewTest, KeysMoveTheFocusOnlyWhileNavigationIsOn) {
    view->jumpToBottom();
    auto press = [](KeyCode key) {
        dispatcher().dispatchKey(key, true);
        frames(1);
    };
    press(KeyCode::Down); // the top-most button first, scrolled just into view
    EXPECT_TRUE(buttons[9]->isFocused());
    EXPECT_FLOAT_EQ(offset(), -585);
    press(KeyCode::Down);
    press(KeyCode::Enter);
    EXPECT_EQ(clicks, std::vector<int>{108});

    buttons[8]->setFocused(false);
    view->jumpToBottom();
    ScrollView::setKeyboardFocusNavigationEnabled(false);
    press(KeyCode::Up);
    press(KeyCode::Enter);
    EXPECT_EQ(clicks, std::vector<int>{108});
    EXPECT_FLOAT_EQ(offset(), 0);
}

} // namespace

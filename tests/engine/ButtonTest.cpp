/*
 * Sends touches to a button and checks which become clicks, which picture it shows, and which
 * touches pass through to a listener behind it. The click listener stores each sender in a list,
 * so tests count clicks as well as identify them. Where pass-through matters, listenBehind must be
 * called before the taps, and touchesBehind then gives the running total.
 */
#include "ui/Button.h"

#include "UiFixture.h"
#include "sprite/Sprite.h"

#include <vector>

namespace {

using namespace bl;

class ButtonTest : public test::UiTest {
  protected:
    // A 100x50 button centred at (200, 300).
    Button* addButton() {
        Button* button = Button::create(picture("normal.png", 100, 50), picture("pressed.png", 100, 50),
                                        picture("disabled.png", 100, 50));
        button->setPosition(200, 300);
        button->addClickEventListener([this](Ref* sender) { clicks.push_back(sender); });
        scene->addChild(button);
        return button;
    }
    // The picture a button shows.
    static std::string shownPicture(Button* button) {
        // Only one picture is expected to be visible, and the first visible child is taken. The
        // unchecked cast requires every visible child to be a Sprite.
        for (Node* child : button->children()) {
            if (child->isVisible()) {
                return static_cast<Sprite*>(child)->textureFile();
            }
        }
        return "";
    }
    // Without a slash, rfind returns npos; adding 1 wraps to 0 and the whole string is kept.
    static std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    std::vector<Ref*> clicks;
};

TEST_F(ButtonTest, TapClicksOnceWithTheButtonAsSender) {
    Button* button = addButton();
    button->setTag(103);
    EXPECT_EQ(button->contentSize(), Size(100, 50));
    EXPECT_STREQ(button->typeName(), "Button");
    // The button covers x 150 to 250 and y 275 to 325, so this point is inside but off centre.
    down({240, 320});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(fileName(shownPicture(button)), "pressed.png");
    EXPECT_TRUE(clicks.empty()); // a click is the end of a touch, not its start
    up({240, 320});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], button);
    EXPECT_EQ(static_cast<Node*>(clicks[0])->tag(), 103);
    EXPECT_EQ(fileName(shownPicture(button)), "normal.png");
}

TEST_F(ButtonTest, ClicksOnlyWhenTheTouchEndsOnTheButton) {
    Button* button = addButton();
    down({200, 300});
    // At y 400 the touch is well above the top edge at 325.
    move({200, 400});
    EXPECT_FALSE(button->isHighlighted());
    up({200, 400});
    EXPECT_TRUE(clicks.empty());

    down({200, 300});
    move({200, 400});
    move({210, 305}); // back on the button before lifting
    EXPECT_TRUE(button->isHighlighted());
    up({210, 305});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, HitAreaFollowsTheScale) {
    Button* button = addButton();
    listenBehind();
    button->setScale(0);
    tap({200, 300});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(touchesBehind(), 1); // not claimed: the touch reaches what lies below

    button->setScale(2); // now 200x100 around (200, 300)
    // Scaled, the button covers x 100 to 300 and y 250 to 350. This point hits only because of the
    // scale, while x 310 below just misses.
    tap({290, 345});
    EXPECT_EQ(clicks.size(), 1u);
    tap({310, 300});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(touchesBehind(), 2);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonIgnoresTouches) {
    Button* button = addButton();
    listenBehind();
    button->setEnabled(false);
    EXPECT_EQ(fileName(shownPicture(button)), "disabled.png");
    tap({200, 300});
    button->setEnabled(true);
    button->setVisible(false);
    tap({200, 300});
    EXPECT_TRUE(clicks.empty());
    // One touch passed the disabled button and one passed the hidden one.
    EXPECT_EQ(touchesBehind(), 2);

    button->setVisible(true);
    tap({200, 300});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, MissingPicturesDoNotCrash) {
    Button* button = Button::create("no-such-picture.png", "", "");
    ASSERT_NE(button, nullptr);
    scene->addChild(button);
    // No expectation follows: the tap and the frame only have to run through.
    tap({0, 0});
    frames(1);
}

} // namespace

/*
 * Sends touches at window points to menus in the running scene and checks which item reacts, when
 * its callback runs and how toggles, transforms and opacity affect it. Items are built with a
 * callback that records its sender in a shared list, so a test can tell both that a callback ran
 * and for which item. Menus sit at the origin, so an item's position is also its window point
 * unless a parent moves or scales it.
 */
#include "ui/Menu.h"

#include "UiFixture.h"
#include "actions/Actions.h"
#include "ui/MenuItemImage.h"
#include "ui/MenuItemToggle.h"

#include <vector>

namespace {

using namespace bl;

class MenuTest : public test::UiTest {
  protected:
    // A 100x60 picture item centred at a window point.
    MenuItemImage* item(Vec2 at, const char* name = "item") {
        // The two picture files are named after the item, so items with different names do not
        // share files.
        MenuItemImage* made = MenuItemImage::create(picture(std::string(name) + ".png", 100, 60),
                                                    picture(std::string(name) + "_selected.png", 100, 60),
                                                    [this](Ref* sender) { calls.push_back(sender); });
        made->setPosition(at);
        return made;
    }

    // Senders in the order of their callbacks. They are compared as pointers and show which item
    // ran.
    std::vector<Ref*> calls;
};

TEST_F(MenuTest, ItemRunsItsCallbackWhenTheTouchEndsOnIt) {
    MenuItemImage* home = item({200, 900}, "home");
    MenuItemImage* music = item({400, 900}, "music");
    Menu* menu = Menu::createWithItems({home, music});
    scene->addChild(menu, 100);
    EXPECT_EQ(menu->position(), Vec2(0, 0));

    // The press only selects the item. The callback waits for the touch to end on it.
    down({210, 910});
    EXPECT_TRUE(home->isSelected());
    EXPECT_TRUE(calls.empty());
    up({210, 910});
    EXPECT_EQ(calls, std::vector<Ref*>{home});
    EXPECT_FALSE(home->isSelected());

    // Began on one item, ended on another: nothing runs.
    down({200, 900});
    // Leaving the item deselects it, and the item now under the finger is not selected, as the
    // touch began elsewhere.
    move({400, 900});
    EXPECT_FALSE(home->isSelected());
    EXPECT_FALSE(music->isSelected());
    up({400, 900});
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MenuTest, ToggleSwitchesItsIndexBeforeTheCallback) {
    MenuItemImage* on = item({0, 0}, "on");
    MenuItemImage* off = item({0, 0}, "off");
    std::vector<size_t> seen;
    // Reads the index inside the callback, so the recorded 1 and then 0 show that the switch came
    // first and that it wraps after the last sub-item.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->selectedIndex()); },
        {on, off});
    toggle->setPosition(300, 900);
    scene->addChild(Menu::createWithItems({toggle}));
    EXPECT_EQ(toggle->subItems().size(), 2u);
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());

    tap({300, 900});
    tap({300, 900});
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0}));
    toggle->setSelectedIndex(1); // from code: no callback
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(off->isVisible());
    EXPECT_TRUE(calls.empty()); // the sub-items' own callbacks never run
}

TEST_F(MenuTest, OnlyAnEnabledVisibleItemClaimsATouch) {
    // Opacity makes no difference to the result: an item claims when it is both enabled and
    // visible.
    struct Case {
        const char* what;
        bool enabled;
        uint8_t opacity;
        bool visible;
        bool claims;
    } cases[] = {
        {"enabled", true, 255, true, true},
        {"disabled", false, 255, true, false},
        {"transparent and disabled", false, 0, true, false},
        {"transparent but enabled (fading in)", true, 0, true, true},
        {"hidden", true, 255, false, false},
    };
    listenBehind();
    MenuItemImage* share = item({500, 900}, "share");
    scene->addChild(Menu::createWithItems({share}));
    int behind = 0;
    for (const Case& c : cases) {
        calls.clear();
        // The same item serves all cases, so all three properties are set each time and nothing
        // carries over.
        share->setEnabled(c.enabled);
        share->setOpacity(c.opacity);
        share->setVisible(c.visible);
        tap({500, 900});
        // The count behind the menu keeps growing over the cases, so the expected value is a
        // running total too.
        behind += c.claims ? 0 : 1;
        EXPECT_EQ(calls.size(), c.claims ? 1u : 0u) << c.what;
        EXPECT_EQ(touchesBehind(), behind) << c.what;
    }
}

TEST_F(MenuTest, ItemsAreHitWithTheirWorldTransform) {
    MenuItemImage* save = item({100, 100}, "save");
    save->setScale(0.5f); // 50x30 around (100, 100) in the menu
    Node* holder = Node::create();
    holder->setPosition(200, 300);
    holder->setScale(2); // in the window: 100x60 around (400, 500)
    holder->addChild(Menu::createWithItems({save}));
    scene->addChild(holder);
    // The centre is at 200 + 2 * 100 = 400 and 300 + 2 * 100 = 500, so the item covers x 350 to
    // 450 and y 470 to 530. This point is just inside a corner.
    tap({445, 525});
    EXPECT_EQ(calls.size(), 1u);
    // 5 to the right of the edge. The next tap is at the item's position within its menu, which
    // would hit only if the parents' transform were ignored.
    tap({455, 500});
    tap({100, 100});
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MenuTest, CascadedOpacityReachesEverySubItemOfAToggle) {
    MenuItemImage* first = item({0, 0}, "first");
    MenuItemImage* second = item({0, 0}, "second");
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback({}, {first, second});
    scene->addChild(Menu::createWithItems({toggle}));
    toggle->setCascadeOpacityEnabled(true);
    // A fade of zero length is complete after a single frame.
    toggle->runAction(FadeOut::create(0));
    frames(1);
    // Shows the sub-item that was hidden during the fade, which must have received the opacity as
    // well.
    toggle->setSelectedIndex(1);
    for (MenuItem* sub : toggle->subItems()) {
        EXPECT_EQ(sub->displayedOpacity(), 0);
        // The pictures are children of the sub-items, so the opacity has to pass down two levels.
        for (Node* picture : sub->children()) {
            EXPECT_EQ(picture->displayedOpacity(), 0);
        }
    }
    toggle->setOpacity(128);
    EXPECT_EQ(second->children().front()->displayedOpacity(), 128);
}

} // namespace

// What the monkey may press: a scroll view offers only the cells it shows and
// tells how much it hides on each side, so that taps and flings go where a
// player's would.

#include "Generator.h"

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using monkey::Spot;

class MonkeySpots : public bl::test::UiTest {};

struct Band {
    float bottom, top;
    bool operator==(const Band&) const = default;
};

void PrintTo(const Band& band, std::ostream* out) {
    *out << "[" << band.bottom << ", " << band.top << "]";
}

TEST_F(MonkeySpots, AScrollViewOffersTheCellsItShowsAndTellsWhatItHides) {
    // Ten cells of 100 in a view 250 high at (400, 300) of the 768 x 1024 window (one design point a pixel).
    struct Case {
        const char* name;
        float scale;
        bool atTop;
        std::vector<Band> cells;
        float hiddenAbove, hiddenBelow;
    };
    const Case cases[] = {
        {"first cells", 1, false, {{300, 400}, {400, 500}, {500, 550}}, 750, 0},
        {"last cells", 1, true, {{300, 350}, {350, 450}, {450, 550}}, 0, 750},
        {"first cells at half size", 0.5f, false, {{300, 350}, {350, 400}, {400, 425}}, 375, 0},
    };
    const std::string cell = picture("cell.png", 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        bl::ScrollView* view = bl::ScrollView::create();
        view->setContentSize({100, 250});
        view->setPosition({400, 300});
        view->setScale(c.scale);
        view->setInnerContainerSize({100, 1000});
        for (int i = 0; i < 10; ++i) {
            bl::Button* button = bl::Button::create(cell, cell, cell);
            button->setPosition({50, 50 + 100.0f * i});
            view->addChild(button);
        }
        scene->addChild(view);
        if (c.atTop) {
            view->jumpToTop();
        } else {
            view->jumpToBottom();
        }
        frames(1);

        std::vector<Band> cells;
        const Spot* scroll = nullptr;
        const std::vector<Spot> spots = monkey::spotsOnScreen();
        for (const Spot& s : spots) {
            if (s.kind == Spot::Kind::Button) {
                cells.push_back({s.bottom, s.top});
            } else if (s.kind == Spot::Kind::Scroll) {
                scroll = &s;
            }
        }
        EXPECT_EQ(cells, c.cells);
        ASSERT_NE(scroll, nullptr);
        EXPECT_FLOAT_EQ(scroll->hiddenAbove, c.hiddenAbove);
        EXPECT_FLOAT_EQ(scroll->hiddenBelow, c.hiddenBelow);
    }
}

} // namespace

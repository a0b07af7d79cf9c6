// Touch areas on the smallest phones: every control's area holds its picture, keeps clear of the
// others, reaches 44 CSS pixels where its neighbours leave room, and a tap in the grown part acts.

#include "ui/TouchArea.h"

#include "StudioTestRig.h"
#include "dressup/DressupView.h"
#include "makeup/MakeUpView.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "ui/ScrollView.h"
#include "ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using studio_test::StudioTest;

// Surfaces of the smallest phones, with the CSS pixels of one surface pixel.
struct Phone {
    const char* name;
    bl::Size surface;
    float ratio;
};
constexpr Phone kPhones[] = {
    {"375x667@2", {750, 1334}, 2},
    {"360x800@2", {720, 1600}, 2},
    {"360x800@3, capped to 768 across", {768, 1707}, 768.0f / 360},
};

constexpr float kSmallest = 44; // CSS pixels
constexpr float kSlack = 0.05f; // window pixels of rounding through the transforms
constexpr float kReach = 1.5f;  // how close a neighbour or an edge stands to an area it stops

bool overlap(const bl::Rect& a, const bl::Rect& b) {
    return a.minX() < b.maxX() - kSlack && b.minX() < a.maxX() - kSlack && a.minY() < b.maxY() - kSlack &&
           b.minY() < a.maxY() - kSlack;
}

bool holds(const bl::Rect& outer, const bl::Rect& inner) {
    return outer.minX() <= inner.minX() + kSlack && outer.minY() <= inner.minY() + kSlack &&
           outer.maxX() >= inner.maxX() - kSlack && outer.maxY() >= inner.maxY() - kSlack;
}

struct Control {
    const bl::Node* node;
    bl::Rect picture;
    bl::Rect touch;
};

void collect(const bl::Node* node, std::vector<Control>& out) {
    if (std::optional<bl::Rect> touch = bl::screenTouchArea(*node)) {
        // A thumbnail's area is cut by its scroll view, so it is not measured here.
        if (bl::Widget::enclosingScrollView(*node) == nullptr) {
            out.push_back({node, bl::screenBounds(*node), *touch});
        }
    }
    for (const bl::Node* child : node->children()) {
        collect(child, out);
    }
}

class TouchAreas : public StudioTest {
  protected:
    void TearDown() override {
        bl::Director::instance().setWinSize(bl::Director::kDefaultWinSize);
        StudioTest::TearDown();
    }

    static std::vector<Control> controls() {
        std::vector<Control> all;
        collect(bl::Director::instance().runningScene(), all);
        return all;
    }

    // An end of an area short of the smallest side stands at the window's edge, or at least halfway to
    // the picture of a neighbour in its way.
    static bool stopped(const Control& c, const std::vector<Control>& all, bool alongX, bool high) {
        bl::Size window = bl::Director::instance().winSize();
        float end =
            alongX ? (high ? c.touch.maxX() : c.touch.minX()) : (high ? c.touch.maxY() : c.touch.minY());
        float edge = high ? (alongX ? window.width : window.height) : 0;
        if (std::abs(end - edge) <= kReach) {
            return true;
        }
        auto low = [&](const bl::Rect& r) { return alongX ? r.minX() : r.minY(); };
        auto top = [&](const bl::Rect& r) { return alongX ? r.maxX() : r.maxY(); };
        auto mid = [&](const bl::Rect& r) { return alongX ? r.midX() : r.midY(); };
        for (const Control& other : all) {
            bool across = alongX ? other.touch.minY() < c.touch.maxY() && c.touch.minY() < other.touch.maxY()
                                 : other.touch.minX() < c.touch.maxX() && c.touch.minX() < other.touch.maxX();
            bool beyond = high ? mid(other.picture) > mid(c.picture) : mid(other.picture) < mid(c.picture);
            if (other.node == c.node || !across || !beyond) {
                continue;
            }
            float middle =
                high ? (top(c.picture) + low(other.picture)) / 2 : (low(c.picture) + top(other.picture)) / 2;
            if (high ? end >= middle - kReach : end <= middle + kReach) {
                return true;
            }
        }
        return false;
    }

    static void checkScreen(const std::string& where, const Phone& phone) {
        SCOPED_TRACE(where + " on " + phone.name);
        std::vector<Control> all = controls();
        ASSERT_FALSE(all.empty());
        float side = kSmallest * phone.ratio;
        for (size_t i = 0; i < all.size(); ++i) {
            const Control& c = all[i];
            const std::string name = c.node->name();
            EXPECT_TRUE(holds(c.touch, c.picture)) << name << " is cut inside its picture";
            for (size_t j = i + 1; j < all.size(); ++j) {
                // Pictures that already overlap are a matter of the layout, not of the touch areas.
                if (!overlap(c.picture, all[j].picture)) {
                    EXPECT_FALSE(overlap(c.touch, all[j].touch)) << name << " and " << all[j].node->name();
                }
            }
            for (bool alongX : {true, false}) {
                float extent = alongX ? c.touch.size.width : c.touch.size.height;
                if (extent < side - kSlack) {
                    EXPECT_TRUE(stopped(c, all, alongX, false) && stopped(c, all, alongX, true))
                        << name << " is " << extent / phone.ratio << " CSS px " << (alongX ? "wide" : "high")
                        << " with room to grow";
                }
            }
        }
    }

    // Every screen and page with its controls as the player finds them.
    void tour(const Phone& phone) {
        bl::Director::instance().setWinSize(phone.surface);
        bl::Director::instance().reset();
        run(MainScreen::createScene());
        frame();
        checkScreen("main menu", phone);

        bl::Director::instance().reset();
        run(LevelScreen::createScene());
        frame();
        checkScreen("mode selection", phone);

        MakeUpView* makeup = enter<MakeUpView>();
        for (int page = 0;; ++page) {
            checkScreen("make-up page " + std::to_string(page), phone);
            if (page == 1 || page == 2) {
                expectColumns(page == 1 ? "pencilButtons[" : "mascaraButtons[");
            }
            if (page == 6) {
                break;
            }
            tapNode(find("pageNextArrow"));
            wait(1.05);
            ASSERT_EQ(makeup->currentPage(), page + 2);
        }
        tapNode(find("settingsItem"));
        wait(0.8);
        checkScreen("make-up toolbar open", phone);

        DressupView* dressup = enter<DressupView>();
        checkScreen("dress-up page 1", phone);
        tapNode(find("pageNextArrow"));
        wait(1.05);
        ASSERT_EQ(dressup->currentPage(), 2);
        checkScreen("dress-up page 2", phone);
    }

    // The pencils and the mascaras take their whole column: from the window's bottom to the panel's top.
    static void expectColumns(const std::string& prefix) {
        float panelTop = bl::screenBounds(*find("bottomPanelSprite")).maxY();
        for (const Control& c : controls()) {
            if (c.node->name().starts_with(prefix)) {
                EXPECT_LE(c.touch.minY(), kSlack) << c.node->name();
                EXPECT_GE(c.touch.maxY(), std::max(panelTop, c.picture.maxY()) - kSlack) << c.node->name();
            }
        }
    }
};

TEST_F(TouchAreas, HoldTheirPicturesKeepApartAndReachTheSmallestSideWhereThereIsRoom) {
    for (const Phone& phone : kPhones) {
        tour(phone);
    }
}

// A point in the widest part of a control's area that lies outside its picture.
std::optional<bl::Vec2> inGrownPart(const bl::Node& node) {
    std::optional<bl::Rect> touch = bl::screenTouchArea(node);
    if (!touch) {
        return std::nullopt;
    }
    bl::Rect p = bl::screenBounds(node);
    float left = p.minX() - touch->minX(), right = touch->maxX() - p.maxX();
    float bottom = p.minY() - touch->minY(), top = touch->maxY() - p.maxY();
    float widest = std::max({left, right, bottom, top});
    if (widest < 1) {
        return std::nullopt;
    }
    if (widest == left) {
        return bl::Vec2(touch->minX() + left / 2, p.midY());
    }
    if (widest == right) {
        return bl::Vec2(p.maxX() + right / 2, p.midY());
    }
    if (widest == bottom) {
        return bl::Vec2(p.midX(), touch->minY() + bottom / 2);
    }
    return bl::Vec2(p.midX(), p.maxY() + top / 2);
}

TEST_F(TouchAreas, ATapOutsideThePictureButInTheAreaActs) {
    struct Case {
        const char* what;
        std::function<void()> enter; // builds the screen and brings the control on screen
        const char* control;
        std::function<bool()> acted;
    };
    auto toMakeupPage = [this](int page) {
        return [this, page] {
            enter<MakeUpView>();
            for (int turned = 0; turned < page; ++turned) {
                tapNode(find("pageNextArrow"));
                wait(1.05);
            }
        };
    };
    auto makeup = [this] { return screen<MakeUpView>(); };
    auto dressup = [this] { return screen<DressupView>(); };
    const Case cases[] = {
        {"the house of the mode selection",
         [this] {
             bl::Director::instance().reset();
             run(LevelScreen::createScene());
             frame();
         },
         "homeButton",
         [] {
             wait(1.2);
             return runningScreen() == "MainScreen";
         }},
        {"a pencil", toMakeupPage(1), "pencilButtons[2]", [] { return look::state().WhicheyeBrow == 3; }},
        {"a mascara", toMakeupPage(2), "mascaraButtons[1]",
         [&] { return makeup()->currentCategory() == makeup::CategoryId::Eyelashes; }},
        {"the make-up page arrow", toMakeupPage(1), "pagePrevArrow",
         [&] { return makeup()->currentPage() == 1; }},
        {"the gear", toMakeupPage(0), "settingsItem", [&] { return makeup()->toolbar().settingsOpen(); }},
        {"the hue slider's strip beside the bar", toMakeupPage(0), "hueSlider",
         [] { return slider()->percent() != 0; }},
        {"a dress-up category", [this] { enter<DressupView>(); }, "categoryButtons[1]",
         [&] { return dressup()->currentCategory() == dressup::CategoryId::Sandals; }},
        {"the dress-up page arrow", [this] { enter<DressupView>(); }, "pageNextArrow",
         [&] { return dressup()->currentPage() == 2; }},
    };
    bl::Director::instance().setWinSize(kPhones[0].surface);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look::reset();
        c.enter();
        const bl::Node* control = find(c.control);
        ASSERT_NE(control, nullptr);
        std::optional<bl::Vec2> at = inGrownPart(*control);
        ASSERT_TRUE(at) << c.control << " has no grown part";
        tapWindow(*at);
        EXPECT_TRUE(c.acted());
    }
}

} // namespace

// Preview, save and share in the make-up studio: its own list of controls,
// and the side panel that comes back only for categories with a list.

#include "MakeupTestRig.h"
#include "render/Image.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace {

using namespace makeup;

class MakeupShowcase : public makeup_test::MakeupTest {
  protected:
    void SetUp() override {
        MakeupTest::SetUp();
        enterMakeup();
        // The waits let the entry and then the opening toolbar settle before the tests tap
        // anything.
        wait(1.6);
        tapNamed("settingsItem");
        wait(0.7);
    }

    void preview() { tapNamed("previewToggle"); }
    void save() {
        tapNamed("saveItem");
        finishSaves();
        answerSave();
    }
    void share() {
        tapNamed("shareItem");
        finishSaves();
    }

    /// Visibility of every named node of the studio.
    std::map<std::string, bool> visibility() const {
        std::map<std::string, bool> shown;
        // A lambda cannot call itself by name, so it goes through a std::function captured by
        // reference.
        std::function<void(bl::Node*)> walk = [&](bl::Node* n) {
            if (!n->name().empty()) {
                // Stores the node's own flag, not whether a hidden parent covers it. That is why
                // hiding a panel reports the panel and not the buttons on it. If two nodes share a
                // name, the later one in the walk wins.
                shown[n->name()] = n->isVisible();
            }
            for (bl::Node* child : n->children()) {
                walk(child);
            }
        };
        walk(view);
        return shown;
    }
    static std::set<std::string> changed(const std::map<std::string, bool>& a,
                                         const std::map<std::string, bool>& b) {
        std::set<std::string> names;
        for (const auto& [name, shown] : a) {
            // at() throws if a node has gone from the second snapshot, so a removed control fails
            // the test. A name that is new in the second one is not reported.
            if (b.at(name) != shown) {
                names.insert(name);
            }
        }
        return names;
    }
};

TEST_F(MakeupShowcase, PreviewHidesTheToolsPanelsAndToolbarButNotItsToggle) {
    auto before = visibility();
    preview();
    EXPECT_EQ(changed(before, visibility()),
              (std::set<std::string>{"choiceMenu",  "musicToggle", "settingsItem",      "shareItem",
                                     "saveItem",    "homeItem",    "pageNextArrow",     "pagePrevArrow",
                                     "hueSlider",   "Hand",        "toolPage[0]",       "toolPage[1]",
                                     "toolPage[2]", "toolPage[3]", "toolPage[4]",       "toolPage[5]",
                                     "toolPage[6]", "toolPage[7]", "bottomPanelSprite", "sidePanelLayer"}));
    EXPECT_EQ(effectsOf("btn_click.mp3"), 2u);

    // The tools do not react while the panel is hidden.
    look::state().LipsNo = 3;
    tapWindow(metrics.point(526.194, 170.032)); // where the eye colour button lies
    EXPECT_EQ(view->currentCategory(), CategoryId::Hair);
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    input.dispatchTouchBegan(1, metrics.point(190.582, 170.032));
    frame();
    EXPECT_FALSE(view->tools().holdingCleaner()) << "page 0 has no cleaner";
    input.dispatchTouchEnded(1, metrics.point(190.582, 170.032));
    frame();

    preview();
    EXPECT_TRUE(changed(before, visibility()).empty());
}

TEST_F(MakeupShowcase, TheSidePanelComesBackOnlyForCategoriesWithAList) {
    struct Case {
        const char* name;
        std::function<void()> openCategory;
        bool returnsAfterPreviewAndSave;
    };
    // The toolbar stays open while the tools are used.
    const Case cases[] = {
        {"hair", [&] { open(kHairList); }, true},
        {"eyebrow",
         [&] {
             turnTo(1);
             tapNamed("pencilButtons[0]");
             wait(0.6);
         },
         false},
        {"eyelashes", [&] { open(lashList(2)); }, false},
        {"cheeks", [&] { open(kCheekList); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.openCategory();
        bl::Node* panel = find("sidePanelLayer");
        // Two taps go into preview and out again; the panel is judged after the return.
        preview();
        preview();
        EXPECT_EQ(panel->isVisible(), c.returnsAfterPreviewAndSave) << "after preview";
        // Shown by force, because the preview may have left it hidden and the save must be judged
        // on its own.
        panel->setVisible(true);
        save();
        EXPECT_EQ(panel->isVisible(), c.returnsAfterPreviewAndSave) << "after save";
        EXPECT_TRUE(slider()->isVisible());
        panel->setVisible(true);
        share();
        EXPECT_TRUE(panel->isVisible()) << "after share, whatever the category";
        // The opposite start: share has to put back what it found, so it must not reveal a hidden
        // panel.
        panel->setVisible(false);
        share();
        EXPECT_FALSE(panel->isVisible()) << "a hidden panel stays hidden";
        EXPECT_FALSE(find("titleSprite")->isVisible());
    }
    // Four cases with one save and two shares each give 4 and 8.
    EXPECT_EQ(callsOf("saveImageToLibrary"), 4u);
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 8u);
    EXPECT_TRUE(std::filesystem::exists(writable + "my_image.jpg"));
}

TEST_F(MakeupShowcase, HiddenControlsDoNothing) {
    // Page index 1 has a page on either side and carries cleaner 0, so both arrows and the cleaner
    // could react if they were live.
    turnTo(1);
    preview();
    // Counted after the preview tap, so the toggle's own click is not taken for one from a hidden
    // control.
    size_t clicks = effectsOf("btn_click.mp3");
    tapNamed("pageNextArrow");
    tapNamed("pagePrevArrow");
    // A next and a previous turn would cancel out and still leave page 2, so the click count
    // further down serves as a second check.
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(look::state().HandDisplay, 0); // the turn to page 1 dismissed it; nothing else changed
    press(find("cleanerButtons[0]"));
    // Asked before the finger lifts, since holding ends with the touch.
    EXPECT_FALSE(view->tools().holdingCleaner());
    lift(middleOf(find("cleanerButtons[0]")));
    EXPECT_EQ(effectsOf("btn_click.mp3"), clicks);
    preview();
}

TEST_F(MakeupShowcase, ThePageTurnedAwayFromAJewelOnItsWayTakesTheSliderAlong) {
    open(kEarringList);
    tapNode(thumbnail(kEarringList, 3));
    // There is deliberately no wait after the tap: the page must turn while the jewel is still
    // moving.
    tapNamed("pagePrevArrow");
    wait(0.6);
    // The jewel still lands on the doll after its page has gone; just the panel and the slider
    // leave.
    EXPECT_EQ(picture(FaceLayer::Earring), "makeup_earring_3.png");
    EXPECT_FALSE(find("sidePanelLayer")->isVisible());
    EXPECT_FALSE(slider()->isVisible());
}

TEST_F(MakeupShowcase, ASharedPictureNeverCatchesABlink) {
    bl::Sprite* eyes = layer(FaceLayer::Eyes);
    // Steps to the first frame with shut eyes, the worst moment to share. The loop relies on the
    // blink running and would not end without it.
    while (eyes->isVisible()) {
        frame();
    }
    // The eyes as they are (closed) and held open, drawn at the same instant.
    bl::Scene* scene = bl::Director::instance().runningScene();
    bl::Rect window(0, 0, metrics.W, metrics.H);
    drawFrame(scene);
    std::vector<uint8_t> closed = pixels(window);
    std::vector<bl::Node*> blinking = view->rig().eyeLayers(makeup::BlinkRole::None);
    for (bl::Node* l : blinking) {
        // Flips each flag instead of setting it to true, because the closed lashes must go when
        // the other eye layers come.
        l->setVisible(!l->isVisible());
    }
    drawFrame(scene);
    std::vector<uint8_t> open = pixels(window);
    for (bl::Node* l : blinking) {
        // Flipped back, so the share below starts from shut eyes.
        l->setVisible(!l->isVisible());
    }

    share();
    std::optional<bl::Image> shared = bl::Image::load(writable + "my_image.jpg");
    ASSERT_TRUE(shared.has_value());
    // Pixels of the eyes: where the blink changes the screen. The picture matches the open eyes there.
    int w = int(metrics.W), h = int(metrics.H);
    // The same index is used for file and screen, so the picture must have the window's size, with
    // four bytes per pixel.
    const std::vector<uint8_t>& picture = shared->pixels();
    double toOpen = 0, toClosed = 0;
    int count = 0;
    // Screen and file pixels both come top row first.
    for (size_t i = 0; i < static_cast<size_t>(w) * h * 4; i += 4) {
        int blink = 0;
        for (size_t c = 0; c < 3; ++c) {
            blink += std::abs(open[i + c] - closed[i + c]);
        }
        // The sum runs over red, green and blue, at most 765. Above 90 the pixel clearly belongs
        // to the blink; smaller changes are ignored.
        if (blink > 90) {
            for (size_t c = 0; c < 3; ++c) {
                toOpen += std::abs(picture[i + c] - open[i + c]);
                toClosed += std::abs(picture[i + c] - closed[i + c]);
            }
            ++count;
        }
    }
    // Ensures a fair sample and also keeps the divisions below from dividing by zero.
    ASSERT_GT(count, 100);
    // JPEG is lossy, so an exact match cannot be asked for. If the picture is 120 away from the
    // shut eyes on average, it must be less than 40 away from the open ones.
    EXPECT_LT(toOpen / count, toClosed / count / 3);
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 1u);
    // Sharing may hold the eyes open but must not stop the running blink action.
    EXPECT_GT(eyes->numberOfRunningActions(), 0u) << "the blink goes on";
}

} // namespace

// Preview, save and share, in the dress-up studio: what is hidden, what the
// saved picture shows, and what reaches the host.

#include "DressupTestRig.h"
#include "render/Image.h"
#include "ui/MenuItem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

namespace {

/// Mean difference per channel between two top-first RGBA pictures over a window rectangle.
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height,
                      bl::Rect rect) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, int(rect.minY())); y < std::min(height, int(rect.maxY())); ++y) {
        for (int x = std::max(0, int(rect.minX())); x < std::min(width, int(rect.maxX())); ++x) {
            size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(int(a[i + c]) - int(b[i + c]));
            }
            ++count;
        }
    }
    return count ? sum / (count * 3) : 0;
}

class StudioShowcase : public studio_test::DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        enterDressup();
        tapNode(find("settingsItem"));
        wait(0.7);
    }
    bl::MenuItem* item(const char* name) const { return static_cast<bl::MenuItem*>(find(name)); }

    /// Visibility of every named node of the studio.
    std::map<std::string, bool> visibility() const {
        std::map<std::string, bool> shown;
        std::function<void(bl::Node*)> walk = [&](bl::Node* n) {
            if (!n->name().empty()) {
                shown[n->name()] = n->isVisible();
            }
            for (bl::Node* child : n->children()) {
                walk(child);
            }
        };
        walk(view);
        return shown;
    }
    /// Names whose visibility differs between two snapshots.
    static std::set<std::string> changed(const std::map<std::string, bool>& a,
                                         const std::map<std::string, bool>& b) {
        std::set<std::string> names;
        for (const auto& [name, shown] : a) {
            if (b.at(name) != shown) {
                names.insert(name);
            }
        }
        return names;
    }

    std::string picturePath() const { return writable + "my_image.jpg"; }
    /// The saved picture, decoded (top row first).
    std::vector<uint8_t> savedPicture() const {
        std::optional<bl::Image> image = bl::Image::load(picturePath());
        EXPECT_TRUE(image.has_value());
        if (!image) {
            return {};
        }
        EXPECT_EQ(image->width(), int(metrics.W));
        EXPECT_EQ(image->height(), int(metrics.H));
        return image->pixels();
    }
    std::vector<uint8_t> screenPixels() { return pixels(bl::Rect(0, 0, metrics.W, metrics.H)); }
    /// A node's box in window pixels.
    static bl::Rect worldBox(const bl::Node* node) {
        bl::Rect box = node->boundingBox();
        bl::Vec2 a = node->parent()->convertToWorldSpace(box.origin);
        bl::Vec2 b = node->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
        return bl::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

TEST_F(StudioShowcase, PreviewHidesExactlyItsListAndShowsItAgain) {
    auto before = visibility();
    size_t clicks = effectsOf("btn_click.mp3");
    tapNode(item("previewToggle"));
    auto during = visibility();
    EXPECT_EQ(
        changed(before, during),
        (std::set<std::string>{"choiceMenu", "musicToggle", "settingsItem", "shareItem", "saveItem",
                               "homeItem", "pageNextArrow", "pagePrevArrow", "hueSlider", "Hand",
                               "categoryPage1", "categoryPage2", "bottomPanelSprite", "sidePanelLayer"}));
    EXPECT_TRUE(during.at("previewToggle"));
    EXPECT_FALSE(during.at("titleSprite"));
    EXPECT_EQ(effectsOf("btn_click.mp3"), clicks + 1);

    tapNode(categoryButton(CategoryId::Top)); // category buttons sleep while the panel is hidden
    EXPECT_EQ(view->currentCategory(), CategoryId::Dress);

    tapNode(item("previewToggle"));
    EXPECT_EQ(visibility(), before);
}

TEST_F(StudioShowcase, HiddenControlsDoNothingAndComeBackAsTheyWere) {
    // In preview the arrows are hidden: no turn, no click, the hint stays wanted.
    tapNode(item("previewToggle"));
    size_t clicks = effectsOf("btn_click.mp3");
    tapNode(find("pageNextArrow"));
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(effectsOf("btn_click.mp3"), clicks);
    EXPECT_EQ(look::state().HandDisplay, 1);
    tapNode(item("previewToggle"));

    // A page turn hides the panel of the category it leaves; preview brings back only what was shown.
    open(CategoryId::Bottom);
    tapNode(find("pageNextArrow"));
    wait(1.1);
    tapNode(item("previewToggle"));
    tapNode(item("previewToggle"));
    EXPECT_FALSE(slider()->isVisible());
    EXPECT_FALSE(find("sidePanelLayer")->isVisible());
    open(CategoryId::Necklace); // the page on screen opens its own panel, whose thumbnails react
    EXPECT_TRUE(slider()->isVisible());
    choose(CategoryId::Necklace, 2);
    EXPECT_EQ(look::state().NeckLaceNo, 2);
    wait(0.6);

    // A page turn while an accessory is on its way: the slider stays away with its panel.
    choose(CategoryId::Necklace, 3);
    tapNode(find("pagePrevArrow"));
    wait(0.6);
    EXPECT_EQ(picture(DollLayer::Necklace), "dressup_necklace_3.png");
    EXPECT_FALSE(find("sidePanelLayer")->isVisible());
    EXPECT_FALSE(slider()->isVisible());
}

TEST_F(StudioShowcase, TheSavedPictureShowsTheDollAndTheTitleButNoControls) {
    size_t clicks = effectsOf("btn_click.mp3");
    tapNode(item("saveItem"));
    EXPECT_EQ(effectsOf("btn_click.mp3"), clicks); // saving is silent
    finishSaves();
    std::vector<uint8_t> screen = screenPixels();
    std::vector<uint8_t> picture = savedPicture();
    ASSERT_FALSE(picture.empty());
    int w = int(metrics.W), h = int(metrics.H);

    // The doll is there as on screen...
    EXPECT_LT(meanDifference(picture, screen, w, h, bl::Rect(344, 460, 80, 120)), 10);
    // ...the title too, which the screen never shows...
    EXPECT_FALSE(find("titleSprite")->isVisible());
    EXPECT_GT(meanDifference(picture, screen, w, h, worldBox(find("titleSprite"))), 20);
    // ...and not one control.
    for (const char* control : {"settingsItem", "saveItem", "previewToggle", "hueSlider", "pageNextArrow",
                                "pagePrevArrow", "bottomPanelSprite", "sidePanelSprite", "Hand"}) {
        EXPECT_GT(meanDifference(picture, screen, w, h, worldBox(find(control))), 20) << control;
    }

    EXPECT_EQ(callsOf("saveImageToLibrary"), 1u);
    EXPECT_TRUE(logged("Image finally saved…"));
    EXPECT_TRUE(logged("filepath : " + picturePath()));

    EXPECT_TRUE(bl::MessageBox::history().empty()) << "the host's answer brings the message";

    answerSave();
    tapNode(item("saveItem")); // a second save overwrites the file and calls the host again
    finishSaves();
    EXPECT_EQ(callsOf("saveImageToLibrary"), 2u);
}

TEST_F(StudioShowcase, APictureThatCannotBeWrittenIsNotHandedToTheHost) {
    // A folder in the picture's place makes the write fail.
    std::filesystem::create_directories(picturePath() + "/blocked");
    tapNode(item("saveItem"));
    finishSaves();
    tapNode(item("shareItem"));
    finishSaves();
    EXPECT_EQ(callsOf("saveImageToLibrary"), 0u);
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 0u);
    const bl::MessageBoxEntry failed{
        "", "There is some problem in downloading the Image. Please try after some time."};
    EXPECT_EQ(bl::MessageBox::history(), (std::vector<bl::MessageBoxEntry>{failed, failed}));
    EXPECT_FALSE(logged("Image finally saved"));
}

TEST_F(StudioShowcase, APictureOnItsWayTakesNoOtherPressUntilItsMessageOrShareIsOver) {
    // A host whose share stays open until it says otherwise, and messages that stay up until answered.
    struct SharingHost : shelltest::QuietHost {
        void openShareActivityWithScore(int64_t) override {}
    } sharing;
    NativeInterface::setHost(&sharing);
    std::vector<bl::MessageBox::Answered> up;
    bl::MessageBox::setPresenter([&](const std::string&, const std::string&,
                                     bl::MessageBox::Answered answered) { up.push_back(answered); });
    struct Cleanup {
        ~Cleanup() {
            bl::MessageBox::setPresenter({});
            NativeInterface::setHost(nullptr);
        }
    } cleanup;
    auto pressBoth = [&] {
        tapNode(item("saveItem"));
        tapNode(item("shareItem"));
        finishSaves();
    };

    // Three presses within 100 ms make one picture.
    for (int press = 0; press < 3; ++press) {
        tapNode(item("saveItem"));
    }
    finishSaves();
    EXPECT_EQ(callsOf("saveImageToLibrary"), 1u);
    size_t clicks = effectsOf("btn_click.mp3");
    pressBoth(); // the host has not answered yet
    std::thread([] { NativeInterface::nativeImageDownloaded(true); }).join();
    wait(0.1);
    ASSERT_EQ(up.size(), 1u);
    pressBoth(); // its message is up
    EXPECT_EQ(callsOf("saveImageToLibrary"), 1u);
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 0u);
    EXPECT_EQ(effectsOf("btn_click.mp3"), clicks) << "a refused share does not click";

    std::thread(up[0]).join(); // answered on the dialog's thread
    wait(0.1);
    tapNode(item("saveItem")); // the press after the answer saves again
    finishSaves();
    EXPECT_EQ(callsOf("saveImageToLibrary"), 2u);
    NativeInterface::nativeImageDownloaded(true);
    wait(0.1);
    ASSERT_EQ(up.size(), 2u);
    up[1]();
    wait(0.1);

    // Three shares make one gate; nothing else is taken until the host's share is over.
    for (int press = 0; press < 3; ++press) {
        tapNode(item("shareItem"));
    }
    finishSaves();
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 1u);
    EXPECT_EQ(effectsOf("btn_click.mp3"), clicks + 1);
    pressBoth();
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 1u);
    EXPECT_EQ(callsOf("saveImageToLibrary"), 2u);
    std::thread([] { NativeInterface::nativeShareFinished(); }).join();
    wait(0.1);
    tapNode(item("shareItem"));
    finishSaves();
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 2u);
}

TEST_F(StudioShowcase, APictureThatCouldNotBeWrittenTakesNoOtherPressUntilItsMessageIsAnswered) {
    std::filesystem::create_directories(picturePath() + "/blocked");
    std::vector<bl::MessageBox::Answered> up;
    bl::MessageBox::setPresenter([&](const std::string&, const std::string&,
                                     bl::MessageBox::Answered answered) { up.push_back(answered); });
    tapNode(item("saveItem"));
    finishSaves();
    ASSERT_EQ(up.size(), 1u);
    tapNode(item("saveItem"));
    finishSaves();
    EXPECT_EQ(up.size(), 1u);
    up[0]();
    wait(0.1);
    tapNode(item("shareItem"));
    finishSaves();
    bl::MessageBox::setPresenter({});
    EXPECT_EQ(up.size(), 2u);
}

TEST_F(StudioShowcase, SharingHoldsTheEyesOpenEvenMidBlink) {
    bl::Sprite* eyes = layer(DollLayer::Eyes);
    while (eyes->isVisible()) {
        frame();
    }
    // The eyes as they are (closed) and held open, drawn at the same instant.
    bl::Scene* scene = bl::Director::instance().runningScene();
    drawFrame(scene);
    std::vector<uint8_t> closed = screenPixels();
    std::vector<bl::Node*> eyeLayers = {layer(DollLayer::Eyes), layer(DollLayer::EyelashOpen),
                                        layer(DollLayer::EyeColor), layer(DollLayer::EyelashClose)};
    for (bl::Node* l : eyeLayers) {
        l->setVisible(!l->isVisible());
    }
    drawFrame(scene);
    std::vector<uint8_t> open = screenPixels();
    for (bl::Node* l : eyeLayers) {
        l->setVisible(!l->isVisible());
    }
    int w = int(metrics.W), h = int(metrics.H);
    // Where the eyes are: what the blink changes on screen.
    int minX = w, minY = h, maxX = 0, maxY = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            if (std::abs(open[i] - closed[i]) + std::abs(open[i + 1] - closed[i + 1]) +
                    std::abs(open[i + 2] - closed[i + 2]) >
                90) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                maxY = std::max(maxY, y);
            }
        }
    }
    ASSERT_LT(minX, maxX);
    bl::Rect eyeBox(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
    ASSERT_LT(eyeBox.size.width, 300);

    tapNode(item("saveItem")); // still mid-blink
    finishSaves();
    std::vector<uint8_t> saved = savedPicture();
    NativeInterface::nativeImageDownloaded(true);
    frame(); // the answer's message, answered at once, lets the share be taken in the next frame
    frame();
    tapNode(item("shareItem"));
    finishSaves();
    EXPECT_TRUE(eyes->isVisible());
    EXPECT_FALSE(layer(DollLayer::EyelashClose)->isVisible());
    std::vector<uint8_t> shared = savedPicture();
    ASSERT_FALSE(saved.empty() || shared.empty());

    EXPECT_LT(meanDifference(saved, closed, w, h, eyeBox), 12);
    EXPECT_LT(meanDifference(shared, open, w, h, eyeBox), 12);
    EXPECT_GT(meanDifference(shared, saved, w, h, eyeBox), 20);
    EXPECT_EQ(callsOf("OpenShareActivityWithScore"), 1u);
    EXPECT_EQ(NativeInterface::callLog().back().args, std::vector<std::string>{"0"});

    // The blink goes on from where it was held.
    EXPECT_GT(eyes->numberOfRunningActions(), 0u);
    int frames = 0;
    while (eyes->isVisible() && frames < 4 * 60) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(eyes->isVisible());
    EXPECT_GT(frames, 2 * 60);
}

} // namespace

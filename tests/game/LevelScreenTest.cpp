#include "screens/LevelScreen.h"

#include "ShellFixture.h"
#include "look/LookState.h"
#include "render/RenderTexture.h"
#include "screens/MainScreen.h"
#include "screens/ScreenRegistry.h"
#include "sprite/Sprite.h"
#include "studio/EntryPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using shelltest::ShellTest;

// Stands in for a studio: a scene whose one layer reports the studio's name.
template <const char* Name> class FakeStudio : public bl::Layer {
  public:
    // Each name instantiates its own class, so the two fakes count separately. The count outlives
    // a test, which is why SetUp() zeroes it.
    static int built;
    static bl::Scene* createScene() {
        ++built;
        bl::Scene* scene = bl::Scene::create();
        auto* layer = new FakeStudio();
        layer->init();
        // The reference from new is handed over here, so nothing in the test deletes the layer.
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    // runningScreen() reads this name, which lets a fake pass for the real studio.
    const char* typeName() const override { return Name; }
};
template <const char* Name> int FakeStudio<Name>::built = 0;

// A string literal cannot be a template argument, so the names need arrays with static storage.
// They double as the registry keys.
constexpr char kMakeUp[] = "MakeUpView";
constexpr char kDressup[] = "DressupView";
using FakeMakeUp = FakeStudio<kMakeUp>;
using FakeDressup = FakeStudio<kDressup>;

// Design units, which tap() converts for the current window. With the tall phone's factors this
// pair becomes 168.586 × 1.40625 ≈ 237.07 and 924.333 × 1.875 ≈ 1733.12.
constexpr double kDressupButton[2] = {168.586, 924.333};
constexpr double kMakeupButton[2] = {317.516, 352.407};
constexpr double kHomeButton[2] = {733, 992};

class ModeSelection : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The real factories have to be read before the fakes overwrite them, or TearDown() would
        // have nothing to put back for later tests.
        savedMakeUp = screenFactory(kMakeUp);
        savedDressup = screenFactory(kDressup);
        registerScreenFactory(kMakeUp, &FakeMakeUp::createScene);
        registerScreenFactory(kDressup, &FakeDressup::createScene);
        FakeMakeUp::built = FakeDressup::built = 0;
    }
    void TearDown() override {
        registerScreenFactory(kMakeUp, savedMakeUp);
        registerScreenFactory(kDressup, savedDressup);
        ShellTest::TearDown();
    }
    void start() {
        run(LevelScreen::createScene());
        level = screen<LevelScreen>();
        ASSERT_NE(level, nullptr);
    }

    ScreenFactory savedMakeUp = nullptr;
    ScreenFactory savedDressup = nullptr;
    // Not owned. After a director reset start() has to run again to renew it.
    LevelScreen* level = nullptr;
};

TEST_F(ModeSelection, LaysOutOnATallPhoneAndSettlesTheStudioButtonsToTheHorizontalFactor) {
    bl::Director::instance().setWinSize({1080, 1920});
    start();
    const float fx = 1.40625f, fy = 1.875f;
    EXPECT_TRUE(logged("w=1080.000000  w=1920.000000"));
    EXPECT_EQ(level->dressupButton->position(), bl::Vec2(float(168.586 * fx), float(924.333 * fy)));
    EXPECT_EQ(level->dressupButton->scaleY(), fy);
    EXPECT_EQ(level->homeButton->scaleX(), fx); // the smaller factor keeps it whole in its corner
    EXPECT_EQ(level->faceSprite->localZOrder(), 1);
    wait(0.55);
    EXPECT_FLOAT_EQ(level->dressupButton->scaleX(), fx);
    EXPECT_FLOAT_EQ(level->dressupButton->scaleY(), fx);
    EXPECT_FLOAT_EQ(level->makeupButton->scaleY(), fx);
}

// A drawn frame as rows bottom first, so that a pixel is found by its window point.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // premultiplied

    static Frame of(bl::RenderTexture* target, bl::Node* root, bl::Color4F clearTo) {
        target->clear(clearTo);
        target->render(root);
        bl::Image image = target->readImage();
        Frame frame{image.width(), image.height(), {}};
        frame.rgba.resize(image.pixels().size());
        const size_t row = size_t(frame.width) * 4;
        for (int y = 0; y < frame.height; ++y) {
            std::copy_n(image.pixels().begin() + std::ptrdiff_t(row * (frame.height - 1 - y)), row,
                        frame.rgba.begin() + std::ptrdiff_t(row * y));
        }
        return frame;
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

TEST_F(ModeSelection, TheRockingFaceShowsNoEdgeOfItsPictureAndNoCutOfTheDoll) {
    // The face leans in from beyond the left edge and rocks. Wherever her picture ends on screen it may
    // only end in the doll's own dark contour or fade out: neither an edge of the picture nor the straight
    // side of her bust, a light line, may show. On the design window and on a tall phone.
    for (const bl::Size window : {bl::Size{768, 1024}, bl::Size{720, 1560}}) {
        const std::string where =
            std::to_string(int(window.width)) + "x" + std::to_string(int(window.height));
        bl::Director::instance().setWinSize(window);
        start();
        bl::Sprite* face = level->faceSprite;
        face->stopAllActions();
        bl::Scene* scene = bl::Director::instance().runningScene();
        bl::RefPtr<bl::RenderTexture> target(
            bl::RenderTexture::create(int(window.width), int(window.height)));
        ASSERT_TRUE(target);
        const bl::Size picture = face->contentSize();

        for (int degrees = -5; degrees <= 5; ++degrees) {
            face->setRotation(float(degrees));
            const Frame with = Frame::of(target.get(), scene, {0, 0, 0, 1});
            face->setVisible(false);
            const Frame without = Frame::of(target.get(), scene, {0, 0, 0, 1});
            face->setVisible(true);
            const auto added = [&](int x, int y) {
                int sum = 0;
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(int(with.at(x, y)[c]) - int(without.at(x, y)[c]));
                }
                return sum;
            };

            // Every edge of the picture, two picture pixels inside it, adds nothing to the frame.
            int edgeShown = 0;
            std::string firstEdge;
            const bl::Vec2 corners[] = {{2, 2},
                                        {picture.width - 2, 2},
                                        {picture.width - 2, picture.height - 2},
                                        {2, picture.height - 2}};
            for (int edge = 0; edge < 4; ++edge) {
                const bl::Vec2 from = corners[edge], to = corners[(edge + 1) % 4];
                const int steps = int(std::hypot(to.x - from.x, to.y - from.y));
                for (int i = 0; i <= steps; ++i) {
                    const float t = float(i) / float(steps);
                    const bl::Vec2 p = face->convertToWorldSpace(
                        {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                    const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
                    if (with.contains(x, y) && added(x, y) > 12 && edgeShown++ == 0) {
                        firstEdge = "edge " + std::to_string(edge) + " at window (" + std::to_string(x) +
                                    ", " + std::to_string(y) + ")";
                    }
                }
            }
            EXPECT_EQ(edgeShown, 0) << where << " at " << degrees << " degrees: " << firstEdge;

            // The face alone over black and over white gives its coverage and colour on screen. A hard end
            // of its paint (fully covered next to not covered at all) must be dark: her contour.
            const Frame black = Frame::of(target.get(), face, {0, 0, 0, 1});
            const Frame white = Frame::of(target.get(), face, {1, 1, 1, 1});
            const auto coverage = [&](int x, int y) {
                int gap = 0;
                for (int c = 0; c < 3; ++c) {
                    gap += int(white.at(x, y)[c]) - int(black.at(x, y)[c]);
                }
                return 1.0 - gap / (3 * 255.0);
            };
            int cuts = 0;
            std::string firstCut;
            for (int y = 0; y < black.height; ++y) {
                for (int x = 0; x < black.width; ++x) {
                    const double alpha = coverage(x, y);
                    if (alpha < 0.9) {
                        continue;
                    }
                    bool hard = false;
                    for (int dy = -2; dy <= 2 && !hard; ++dy) {
                        for (int dx = -2; dx <= 2 && !hard; ++dx) {
                            hard = black.contains(x + dx, y + dy) && coverage(x + dx, y + dy) < 0.02;
                        }
                    }
                    const uint8_t* c = black.at(x, y);
                    const double luminance = (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]) / alpha;
                    if (hard && luminance >= 110 && cuts++ == 0) {
                        firstCut = "window (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    }
                }
            }
            EXPECT_EQ(cuts, 0) << where << " at " << degrees << " degrees: the doll is cut off at "
                               << firstCut;
        }
        bl::Director::instance().reset();
    }
}

TEST_F(ModeSelection, OneStudioChoicePerVisit) {
    start();
    tap(kMakeupButton[0], kMakeupButton[1]);
    tap(kDressupButton[0], kDressupButton[1]);
    tap(kHomeButton[0], kHomeButton[1]);
    EXPECT_TRUE(level->makeupChosen);
    EXPECT_FALSE(level->dressupChosen);
    EXPECT_EQ(effectsOf("btn_click.mp3"), 1u);
    // The three taps took six frames, so these 54 bring the total to 60: one second after the
    // first touch the old screen still runs.
    wait(0.9);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    wait(0.5);
    EXPECT_EQ(runningScreen(), "MakeUpView");
    EXPECT_EQ(FakeMakeUp::built, 1);
    EXPECT_EQ(FakeDressup::built, 0);
}

TEST_F(ModeSelection, DressupOpensAfterTheSparkleAndPurgesTheTextures) {
    start();
    tap(kDressupButton[0], kDressupButton[1]);
    wait(1.5);
    EXPECT_EQ(runningScreen(), "DressupView");
    // The fake studio loads no pictures, so nothing could have brought this one back after the
    // purge.
    EXPECT_EQ(bl::TextureCache::instance().textureForKey("option_screen_1-01.jpg"), nullptr);
}

TEST_F(ModeSelection, HomeFadesToTheMainMenuAtOnce) {
    start();
    tap(kHomeButton[0], kHomeButton[1]);
    // 18 frames are enough here, while a studio is still not up after 60: home has no sparkle to
    // wait for.
    wait(0.3);
    EXPECT_EQ(runningScreen(), "MainScreen");
    EXPECT_EQ(FakeMakeUp::built + FakeDressup::built, 0);
}

TEST_F(ModeSelection, AMainMenuThatDoesNotBuildKeepsTheModeSelectionAndHomeWorksAgain) {
    start();
    {
        // The braces bound its life: the main menu can be built again once they close, which the
        // second tap needs.
        shelltest::UnbuildableScreen broken("MainScreen");
        tap(kHomeButton[0], kHomeButton[1]);
        wait(1.5);
        EXPECT_EQ(runningScreen(), "LevelScreen");
        EXPECT_TRUE(logged("MainScreen is not available"));
    }
    tap(kHomeButton[0], kHomeButton[1]);
    wait(1.5);
    EXPECT_EQ(runningScreen(), "MainScreen");
}

TEST_F(ModeSelection, AMissingStudioSparklesThenStaysAndTakesTapsAgain) {
    // A null factory makes the studio unavailable. TearDown() restores the real one.
    registerScreenFactory(kMakeUp, nullptr);
    start();
    tap(kMakeupButton[0], kMakeupButton[1]);
    wait(1.5);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    EXPECT_TRUE(logged("MakeUpView is not available"));
    // In OneStudioChoicePerVisit a second choice is ignored; here it counts, because the failed
    // change released the first.
    tap(kDressupButton[0], kDressupButton[1]);
    wait(1.5);
    EXPECT_EQ(runningScreen(), "DressupView");
}

TEST_F(ModeSelection, TheRealStudiosOpenWithThePicturesDecodedDuringTheSparkle) {
    struct Case {
        const char* name;
        const double* button;
        ScreenFactory factory;
        assets::Area area;
        const char* picked; // a doll picture the look picks
    } cases[] = {
        {kDressup, kDressupButton, savedDressup, assets::Area::Dressup, "dress_3.png"},
        {kMakeUp, kMakeupButton, savedMakeUp, assets::Area::Makeup, "makeup_hairstyle_4_back.png"},
    };
    bl::TextureCache& cache = bl::TextureCache::instance();
    for (const Case& c : cases) {
        ASSERT_NE(c.factory, nullptr) << c.name << " is part of the build";
        look::LookState& s = look::state();
        s.DressNo = 3;
        s.HairNo = 4;
        s.BgNo = 4; // the dress-up studio's background; the make-up studio keeps its first
        // Has to follow the look numbers above: DressNo 3 is what puts dress_3.png in the list,
        // HairNo 4 the back of hairstyle 4.
        const std::vector<std::string> pictures = studio::entryPictures(c.area);
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), c.picked), pictures.end()) << c.picked;
        registerScreenFactory(c.name, c.factory);
        // The second case would otherwise start on top of the studio the first one left running.
        bl::Director::instance().reset();
        start();
        tap(c.button[0], c.button[1]);
        // Checked before any further wait, while the decoded pictures are still held for the build
        // to take.
        EXPECT_GT(cache.preloadedImages(), 0u) << c.name;
        wait(1.5);
        EXPECT_EQ(runningScreen(), c.name);
        EXPECT_EQ(cache.preloadedImages(), 0u) << c.name << ": nothing is left over";
        // Every picture decoded ahead was one the build needed.
        for (const std::string& picture : pictures) {
            EXPECT_NE(cache.textureForKey(picture), nullptr) << c.name << ": " << picture;
        }
    }
}

TEST_F(ModeSelection, TheBackKeyDoesNothing) {
    start();
    bl::Director::instance().eventDispatcher().dispatchKey(bl::KeyCode::Back, true);
    bl::Director::instance().eventDispatcher().dispatchKey(bl::KeyCode::Back, false);
    wait(1);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    EXPECT_FALSE(bl::Director::instance().hasEnded());
}

TEST_F(ModeSelection, EachVisitDrawsNewRandomPeriods) {
    start();
    // Returns the index of the first frame with the button above its resting scale, looking for at
    // most 600 frames. It counts on a window factor of 1.
    auto firstPulse = [](bl::Sprite* button) {
        for (int f = 0; f < 10 * 60; ++f) {
            frame();
            if (button->scaleX() > 1.0f) {
                return f;
            }
        }
        // No pulse seen; the lower bound on the first visit then fails.
        return -1;
    };
    const int first = firstPulse(level->homeButton);
    bl::Director::instance().reset();
    start();
    const int second = firstPulse(level->homeButton);
    // Frames count from 0, so a pulse on the 144th frame, 2.4 seconds in, is reported as 143.
    EXPECT_GE(first, int(2.4 * 60) - 1);
    EXPECT_NE(first, second);
}

} // namespace

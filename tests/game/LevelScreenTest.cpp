#include "screens/LevelScreen.h"

#include "ShellFixture.h"
#include "look/LookState.h"
#include "screens/MainScreen.h"
#include "screens/ScreenRegistry.h"
#include "sprite/Sprite.h"
#include "studio/EntryPictures.h"

#include <algorithm>

namespace {

using shelltest::ShellTest;

// Stands in for a studio: a scene whose one layer reports the studio's name.
template <const char* Name> class FakeStudio : public bl::Layer {
  public:
    static int built;
    static bl::Scene* createScene() {
        ++built;
        bl::Scene* scene = bl::Scene::create();
        auto* layer = new FakeStudio();
        layer->init();
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    const char* typeName() const override { return Name; }
};
template <const char* Name> int FakeStudio<Name>::built = 0;

constexpr char kMakeUp[] = "MakeUpView";
constexpr char kDressup[] = "DressupView";
using FakeMakeUp = FakeStudio<kMakeUp>;
using FakeDressup = FakeStudio<kDressup>;

constexpr double kDressupButton[2] = {168.586, 924.333};
constexpr double kMakeupButton[2] = {317.516, 352.407};
constexpr double kHomeButton[2] = {733, 992};

class ModeSelection : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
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

TEST_F(ModeSelection, OneStudioChoicePerVisit) {
    start();
    tap(kMakeupButton[0], kMakeupButton[1]);
    tap(kDressupButton[0], kDressupButton[1]);
    tap(kHomeButton[0], kHomeButton[1]);
    EXPECT_TRUE(level->makeupChosen);
    EXPECT_FALSE(level->dressupChosen);
    EXPECT_EQ(effectsOf("btn_click.mp3"), 1u);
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
    EXPECT_EQ(bl::TextureCache::instance().textureForKey("option_screen_1-01.jpg"), nullptr);
}

TEST_F(ModeSelection, HomeFadesToTheMainMenuAtOnce) {
    start();
    tap(kHomeButton[0], kHomeButton[1]);
    wait(0.3);
    EXPECT_EQ(runningScreen(), "MainScreen");
    EXPECT_EQ(FakeMakeUp::built + FakeDressup::built, 0);
}

TEST_F(ModeSelection, AMainMenuThatDoesNotBuildKeepsTheModeSelectionAndHomeWorksAgain) {
    start();
    {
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
    registerScreenFactory(kMakeUp, nullptr);
    start();
    tap(kMakeupButton[0], kMakeupButton[1]);
    wait(1.5);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    EXPECT_TRUE(logged("MakeUpView is not available"));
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
        const std::vector<std::string> pictures = studio::entryPictures(c.area);
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), c.picked), pictures.end()) << c.picked;
        registerScreenFactory(c.name, c.factory);
        bl::Director::instance().reset();
        start();
        tap(c.button[0], c.button[1]);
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
    auto firstPulse = [](bl::Sprite* button) {
        for (int f = 0; f < 10 * 60; ++f) {
            frame();
            if (button->scaleX() > 1.0f) {
                return f;
            }
        }
        return -1;
    };
    const int first = firstPulse(level->homeButton);
    bl::Director::instance().reset();
    start();
    const int second = firstPulse(level->homeButton);
    EXPECT_GE(first, int(2.4 * 60) - 1);
    EXPECT_NE(first, second);
}

} // namespace

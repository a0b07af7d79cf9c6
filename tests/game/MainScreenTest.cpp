#include "screens/MainScreen.h"

#include "ShellFixture.h"
#include "render/Texture2D.h"
#include "screens/LevelScreen.h"
#include "screens/testSplash.h"
#include "sprite/Sprite.h"

#include <chrono>
#include <thread>

namespace {

using shelltest::ShellTest;

class MainMenu : public ShellTest {
  protected:
    // Call it again after a director reset, since the pointer still names the menu of the scene
    // before.
    void start() {
        run(MainScreen::createScene());
        menu = screen<MainScreen>();
        ASSERT_NE(menu, nullptr);
    }
    MainScreen* menu = nullptr;
};

// Design points of the buttons.
constexpr double kPlay[2] = {550, 470.306};
constexpr double kRate[2] = {590.02, 61.101};
constexpr double kMusic[2] = {705.561, 61.101};
constexpr double kMore[2] = {372.02, 61.101};

TEST_F(MainMenu, LaysOutOnATallPhoneWithItsFactors) {
    bl::Director::instance().setWinSize({1080, 1920});
    start();
    const float fx = 1.40625f, fy = 1.875f;
    EXPECT_EQ(menu->playButton->position(), bl::Vec2(float(550 * 1.40625), float(470.306 * 1.875)));
    // The buttons keep to the width (the smaller factor): the corner ones stay apart and on screen.
    EXPECT_EQ(menu->playButton->scaleX(), fx);
    EXPECT_EQ(menu->rateButton->scaleX(), fx);
    EXPECT_EQ(menu->rateButton->scaleY(), fx);
    EXPECT_EQ(menu->musicButton->position(), bl::Vec2(float(705.561 * 1.40625), float(61.101 * 1.875)));
    EXPECT_EQ(menu->moreButton->position().x, float(372.02 * 1.40625));

    // The doll grows with the height as far as her raised hand stays clear of the play button, and
    // stands on the bottom edge with her left edge at the window's.
    const float scale = menu->bodySprite->scaleX();
    EXPECT_GT(scale, fx);
    EXPECT_LE(scale, fy);
    const float hand = menu->bodySprite->texture()->contentRect().maxX() * scale;
    EXPECT_NEAR(hand, menu->playButton->boundingBox().minX(), 1e-3);
    const float halfWidth = menu->bodySprite->contentSize().width / 2;
    EXPECT_EQ(menu->bodySprite->position(), bl::Vec2(halfWidth * scale, 0));
    EXPECT_EQ(menu->eyesOpenSprite->scaleX(), scale);
    EXPECT_EQ(menu->bodySprite->anchorPoint(), bl::Vec2(0.5f, 0));
    EXPECT_EQ(menu->eyesOpenSprite->position(), menu->bodySprite->position());
    EXPECT_NEAR(menu->bodySprite->boundingBox().minX(), 0, 1e-3);

    // The title starts off screen to the left and lands at its place.
    EXPECT_LT(menu->titleSprite->position().x, 0);
    EXPECT_EQ(menu->titleSprite->position().y, 1920 + 35);
    wait(0.85);
    EXPECT_NEAR(menu->titleSprite->position().x, float(556.749 * 1.40625), 1e-3);
    EXPECT_EQ(menu->titleSprite->scaleX(), fx);
}

TEST_F(MainMenu, ComesAfterTheSplashWithTheSplashPictureGoneFromTheCache) {
    bl::TextureCache& cache = bl::TextureCache::instance();
    run(testSplash::createScene());
    // Proves the picture was cached to begin with, so that the null further down means it was
    // removed.
    ASSERT_NE(cache.textureForKey("Default~ipad.png"), nullptr);
    // The test reports the extraction as done itself; this is what sends the splash on to the
    // menu.
    NativeInterface::nativeUnzipCallBack(true);
    wait(0.25);
    ASSERT_EQ(runningScreen(), "MainScreen");
    EXPECT_EQ(cache.textureForKey("Default~ipad.png"), nullptr);
    EXPECT_NE(cache.textureForKey("default_title.png"), nullptr);
}

TEST_F(MainMenu, StartsTheMusicAndTheDollBlinks) {
    start();
    EXPECT_EQ(bl::AudioEngine::instance().record().music, "quillaby.mp3");
    EXPECT_TRUE(bl::AudioEngine::instance().record().musicLoop);
    EXPECT_EQ(callsOf("setCurrentScreen"), 1u);
    EXPECT_FALSE(menu->eyesClosedSprite->isVisible());
    // 186 frames in, the eyes are shut, and 12 frames later they are open again. Samples this
    // close together need the fixed step.
    wait(3.1);
    EXPECT_TRUE(menu->eyesClosedSprite->isVisible());
    EXPECT_FALSE(menu->eyesOpenSprite->isVisible());
    wait(0.2);
    EXPECT_FALSE(menu->eyesClosedSprite->isVisible());
    EXPECT_TRUE(menu->eyesOpenSprite->isVisible());
}

TEST_F(MainMenu, PlayTwiceMovesOnOnceAfterTheSparkleAndTheFade) {
    start();
    tap(kPlay[0], kPlay[1]);
    tap(kPlay[0], kPlay[1]);
    EXPECT_EQ(effectsOf("btn_click_main.mp3"), 1u);
    // 254 instead of 255 is the trace of an accepted press; the opacity is 255 again when the next
    // screen fails to build.
    EXPECT_EQ(menu->playButton->opacity(), 254);
    EXPECT_EQ(callsOf("hideMoreButton"), 1u);
    wait(0.9);
    EXPECT_EQ(runningScreen(), "MainScreen");
    wait(0.7); // the rest of the delay, then the first half of the fade
    EXPECT_EQ(runningScreen(), "LevelScreen");
    // Leaves time for a second change of screen, had the second press started one.
    wait(1.5);
    EXPECT_EQ(runningScreen(), "LevelScreen");
    EXPECT_EQ(bl::TextureCache::instance().textureForKey("default_bg-01.jpg"), nullptr)
        << "the menu's pictures leave the texture cache";
    // A copy, so that both iterators passed to std::count belong to the same container.
    const auto calls = NativeInterface::callLog();
    const size_t levelScreens =
        std::count(calls.begin(), calls.end(), HostCall{"setCurrentScreen", {"LevelScreen", "LevelScreen"}});
    EXPECT_EQ(levelScreens, 1u);
}

TEST_F(MainMenu, AModeSelectionThatDoesNotBuildKeepsTheMenuAndPlayWorksAgain) {
    start();
    {
        // Goes out of scope at the closing brace, after which play is tried again with a mode
        // selection that builds.
        shelltest::UnbuildableScreen broken("LevelScreen");
        tap(kPlay[0], kPlay[1]);
        wait(2);
        EXPECT_EQ(runningScreen(), "MainScreen");
        EXPECT_TRUE(logged("LevelScreen is not available"));
        EXPECT_EQ(menu->playButton->opacity(), 255);
        tap(kMusic[0], kMusic[1]);
        EXPECT_EQ(look::state().Sound_flag, 0) << "the menu takes taps again";
    }
    tap(kPlay[0], kPlay[1]);
    wait(2);
    EXPECT_EQ(runningScreen(), "LevelScreen");
}

TEST_F(MainMenu, MoreAndRateIgnoreAPressDuringTheirPulseMusicDoesNot) {
    start();
    tap(kMore[0], kMore[1]);
    // Comes two frames after the first press, while the pulse still runs; the 18 frames below
    // outlast it.
    tap(kMore[0], kMore[1]);
    EXPECT_EQ(callsOf("showMoreButton"), 1u);
    wait(0.3);
    tap(kMore[0], kMore[1]);
    EXPECT_EQ(callsOf("showMoreButton"), 2u);

    tap(kRate[0], kRate[1]);
    tap(kRate[0], kRate[1]);
    EXPECT_EQ(callsOf("showRatingPrompt"), 1u);
    EXPECT_EQ(NativeInterface::callLog().back(), (HostCall{"showRatingPrompt", {"true"}}));

    tap(kMusic[0], kMusic[1]);
    tap(kMusic[0], kMusic[1]);
    EXPECT_EQ(look::state().Sound_flag, 1) << "toggled off and on again";
    // Two presses on more, one on rate and two on music were accepted. The two ignored presses
    // made no sound.
    EXPECT_EQ(effectsOf("btn_click.mp3"), 5u);
}

TEST_F(MainMenu, MutingKeepsTheMusicRunningSilentlyAndTheButtonFollowsTheFlag) {
    start();
    tap(kMusic[0], kMusic[1]);
    // A reference to the engine's live record, so the checks below see later volume changes
    // without fetching it again.
    const bl::AudioRecord& audio = bl::AudioEngine::instance().record();
    EXPECT_EQ(look::state().Sound_flag, 0);
    EXPECT_EQ(audio.music, "quillaby.mp3");
    EXPECT_TRUE(bl::AudioEngine::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicVolume, 0);
    EXPECT_EQ(audio.effectsVolume, 0);
    EXPECT_EQ(menu->musicButton->textureFile(), "default_btn_music_off_normal.png");

    // Back on the menu later: the music request repeats, still silent, and the button shows off.
    bl::Director::instance().reset();
    // The look state is not reset between the visits, so the new menu finds the flag still at 0.
    start();
    EXPECT_EQ(menu->musicButton->textureFile(), "default_btn_music_off_normal.png");
    EXPECT_EQ(audio.musicVolume, 0);

    tap(kMusic[0], kMusic[1]);
    EXPECT_EQ(look::state().Sound_flag, 1);
    EXPECT_EQ(audio.musicVolume, 1);
    EXPECT_EQ(audio.effectsVolume, 1);
    EXPECT_EQ(menu->musicButton->textureFile(), "default_btn_music_on_normal.png");
}

// Waits until the audio device has mixed this many more frames (the audio clock, not the wall clock).
bl::AudioMeter mixFrames(uint64_t frames) {
    bl::AudioEngine& audio = bl::AudioEngine::instance();
    const uint64_t start = audio.meter().framesMixed;
    // Bounds the wait in real time, so a device that stops mixing cannot hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.meter().framesMixed < start + frames && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return audio.meter();
}

TEST_F(MainMenu, TheMusicIsHeardAndMutingSilencesItWithoutStoppingIt) {
    start();
    bl::AudioEngine& audio = bl::AudioEngine::instance();
    mixFrames(2048);
    audio.resetMeter();
    EXPECT_GT(mixFrames(22050).peakLeft, 1000);

    tap(kMusic[0], kMusic[1]);
    mixFrames(2048); // a volume change reaches the output within two mixer buffers
    // The reset has to follow the settling frames. Before them, a peak of the still audible music
    // would stay in the meter and hide the silence.
    audio.resetMeter();
    EXPECT_EQ(mixFrames(8192).peakLeft, 0);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(MainMenu, ATouchOutsideEveryButtonChangesNothing) {
    start();
    tap(200, 700);
    wait(1.5);
    EXPECT_EQ(runningScreen(), "MainScreen");
    // An accepted press on a button plays a click, so an empty list shows that no button took the
    // touch.
    EXPECT_TRUE(bl::AudioEngine::instance().record().effects.empty());
    EXPECT_EQ(menu->playButton->opacity(), 255);
}

TEST_F(MainMenu, EachButtonWobblesWithItsOwnRandomPeriod) {
    start();
    // Each wobble is one forever action; a press pulse adds a second one.
    EXPECT_EQ(menu->moreButton->numberOfRunningActions(), 1u);
    EXPECT_EQ(menu->rateButton->numberOfRunningActions(), 1u);
    EXPECT_EQ(menu->musicButton->numberOfRunningActions(), 1u);
    // The wobble reaches its pulse after its random wait: sample the scale over seven seconds.
    double firstPulse[3] = {-1, -1, -1};
    bl::Sprite* buttons[3] = {menu->moreButton, menu->rateButton, menu->musicButton};
    // 420 frames, a little more than the longest allowed wait of 6.4 seconds.
    for (int f = 0; f < 7 * 60; ++f) {
        frame();
        for (int i = 0; i < 3; ++i) {
            // A button's time is kept once, at its first pulse. One that never pulses stays at -1
            // and fails the lower bound.
            if (firstPulse[i] < 0 && buttons[i]->scaleX() > 1.0f) {
                firstPulse[i] = f / 60.0;
            }
        }
    }
    for (double at : firstPulse) {
        EXPECT_GE(at, 2.4);
        EXPECT_LE(at, 6.4);
    }
    // Two buttons may happen to draw the same period; the check fails just when all three agree.
    EXPECT_FALSE(firstPulse[0] == firstPulse[1] && firstPulse[1] == firstPulse[2]);
}

} // namespace

#pragma once
// Game screens built for real, headless: one GL view, the art folder of the
// build as the search path, a host that records what it is asked, the
// director on the fixed-step clock, and helpers to tap design points and let
// game time pass.

#include "../engine/RenderFixture.h"
#include "app/WindowMetrics.h"
#include "audio/AudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "look/LookState.h"
#include "platform/FileUtils.h"
#include "platform/HostServices.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace shelltest {

/// A host that answers with a cache path and keeps the password; NativeInterface records the calls.
class QuietHost : public HostServices {
  public:
    std::string cache = "/tmp/brisolane-cache";
    std::string password; ///< the last password asked to extract with

    std::string cachePath() override { return cache; }
    void unzipResources(const std::string& given) override { password = given; }
    void hideMoreButton() override {}
    void showMoreButton(int32_t) override {}
    void saveImageToLibrary() override {}
    void openShareActivityWithScore(int64_t) override {}
    void initAnalytics() override {}
    void setUserProperty(const std::string&, const std::string&) override {}
    void setCurrentScreen(const std::string&, const std::string&) override {}
    void initRatingPrompt() override {}
    void showRatingPrompt(bool) override {}
};

/// The folder of every art asset, written by the art generator at build time.
inline std::string artFolder() {
    return std::string(BRISOLANE_BINARY_DIR) + "/art/";
}
/// The packaged folder with the splash picture, the archive and its settings.
inline std::string packFolder() {
    return std::string(BRISOLANE_BINARY_DIR) + "/pack/";
}

class ShellTest : public bl::test::RenderTest {
  protected:
    void SetUp() override {
        bl::test::RenderTest::SetUp();
        bl::Director& director = bl::Director::instance();
        director.reset();
        director.setClockMode(bl::Director::ClockMode::FixedStep);
        director.setAnimationInterval(1.0 / 60.0);
        director.setWinSize(bl::Director::kDefaultWinSize);
        bl::FileUtils::instance().setSearchPaths({artFolder()});
        bl::FileUtils::instance().setPackagedAssetsPath(packFolder());
        bl::AudioEngine::instance().init(true);
        bl::AudioEngine::instance().setBackgroundMusicVolume(1);
        bl::AudioEngine::instance().setEffectsVolume(1);
        bl::AudioEngine::instance().clearRecord();
        bl::Random::shared().seed(bl::Random::kDefaultSeed);
        NativeInterface::setHost(&host);
        NativeInterface::clearCallLog();
        bl::MessageBox::clearHistory();
        bl::Log::clear();
        zipFlag = 0;
        look::reset();
    }
    void TearDown() override {
        bl::Director::instance().reset();
        bl::Director::instance().setWinSize(bl::Director::kDefaultWinSize);
        bl::TextureCache::instance().removeAllTextures();
        NativeInterface::setHost(nullptr);
        zipFlag = 0;
        bl::test::RenderTest::TearDown();
    }

    /// Runs the frames of that much game time.
    static void wait(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            bl::Director::instance().mainLoop();
        }
    }
    /// One frame.
    static void frame() { bl::Director::instance().mainLoop(); }

    /// A finger down and up one frame later at a design point.
    static void tap(double x, double y) {
        const WindowMetrics m = WindowMetrics::forSize(bl::Director::instance().winSize());
        bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
        input.dispatchTouchBegan(1, m.point(x, y));
        frame();
        input.dispatchTouchEnded(1, m.point(x, y));
        frame();
    }

    /// The class name of the running screen: the scene's only layer.
    static std::string runningScreen() {
        bl::Scene* scene = bl::Director::instance().runningScene();
        if (!scene || scene->children().empty()) {
            return "";
        }
        return scene->children().front()->typeName();
    }

    /// The running screen as its class, or null.
    template <class Screen> static Screen* screen() {
        bl::Scene* scene = bl::Director::instance().runningScene();
        if (!scene || scene->children().empty()) {
            return nullptr;
        }
        return dynamic_cast<Screen*>(scene->children().front());
    }

    /// How many requests of that method reached the host.
    static size_t callsOf(const std::string& method) {
        const auto calls = NativeInterface::callLog();
        return static_cast<size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) { return c.method == method; }));
    }

    /// How many times an effect was played.
    static size_t effectsOf(const std::string& file) {
        const auto& effects = bl::AudioEngine::instance().record().effects;
        return static_cast<size_t>(std::count_if(effects.begin(), effects.end(),
                                                 [&](const bl::EffectCall& e) { return e.file == file; }));
    }

    /// True when some log line contains the text.
    static bool logged(const std::string& text) {
        const auto lines = bl::Log::lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    /// Runs a scene as the first one.
    static void run(bl::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        bl::Director::instance().runWithScene(scene);
    }

    QuietHost host;
};

} // namespace shelltest

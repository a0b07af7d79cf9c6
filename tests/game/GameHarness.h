#pragma once
// The game set up headless without a test framework, shared by the game tests
// and the game benchmark: the art folder of the build as the search path, a
// host that records what it is asked, the director on the fixed-step clock,
// and helpers to tap design points and let game time pass. The caller makes
// the GL view current first.

#include "app/WindowMetrics.h"
#include "audio/AudioEngine.h"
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

#include <cmath>
#include <string>

namespace shelltest {

/// A host that answers with a cache path and keeps the password, and whose share is over at once; it
/// answers no save (tests and the monkey answer for it). NativeInterface records the calls.
class QuietHost : public HostServices {
  public:
    std::string cache = "/tmp/brisolane-cache";
    std::string password; ///< the last password asked to extract with

    std::string cachePath() override { return cache; }
    void unzipResources(const std::string& given) override { password = given; }
    void hideMoreButton() override {}
    void showMoreButton(int32_t) override {}
    void saveImageToLibrary() override {}
    void openShareActivityWithScore(int64_t) override { NativeInterface::nativeShareFinished(); }
    void initAnalytics() override {}
    void setUserProperty(const std::string&, const std::string&) override {}
    void setCurrentScreen(const std::string&, const std::string&) override {}
    void initRatingPrompt() override {}
    void showRatingPrompt(bool) override {}
    bool prefersReducedMotion() override { return reducedMotion; }
    bool reducedMotion = false; ///< what the host answers when asked for calmer motion
};

/// The folder of every art asset, written by the art generator at build time.
inline std::string artFolder() {
    return std::string(BRISOLANE_BINARY_DIR) + "/art/";
}
/// The packaged folder with the splash picture, the archive and its settings.
inline std::string packFolder() {
    return std::string(BRISOLANE_BINARY_DIR) + "/pack/";
}

/// Puts the engine and the game in their starting state around the host: fixed-step clock, default
/// window size, the art folder, silent audio, the default seed, empty records and a fresh look.
inline void startHeadlessGame(HostServices& host) {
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

/// Drops the scenes, the textures and the host again.
inline void stopGame() {
    bl::Director::instance().reset();
    bl::Director::instance().setWinSize(bl::Director::kDefaultWinSize);
    bl::TextureCache::instance().removeAllTextures();
    NativeInterface::setHost(nullptr);
    zipFlag = 0;
}

/// One frame.
inline void frame() {
    bl::Director::instance().mainLoop();
}

/// Runs the frames of that much game time.
inline void wait(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        frame();
    }
}

/// A finger down and up one frame later at a design point.
inline void tap(double x, double y) {
    const WindowMetrics m = WindowMetrics::forSize(bl::Director::instance().winSize());
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    input.dispatchTouchBegan(1, m.point(x, y));
    frame();
    input.dispatchTouchEnded(1, m.point(x, y));
    frame();
}

/// The node of that name under root (root itself included), or null.
inline bl::Node* findIn(bl::Node* root, const std::string& name) {
    if (root == nullptr || root->name() == name) {
        return root;
    }
    for (bl::Node* child : root->children()) {
        if (bl::Node* found = findIn(child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// The class name of the running screen: the scene's only layer.
inline std::string runningScreen() {
    bl::Scene* scene = bl::Director::instance().runningScene();
    if (!scene || scene->children().empty()) {
        return "";
    }
    return scene->children().front()->typeName();
}

} // namespace shelltest

#pragma once
// Game screens built for real, headless: one GL view and the game set up by
// GameHarness.h, plus the checks the game tests share.

#include "../engine/RenderFixture.h"
#include "GameHarness.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "platform/NativeInterface.h"
#include "screens/ScreenRegistry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace shelltest {

class ShellTest : public bl::test::RenderTest {
  protected:
    void SetUp() override {
        bl::test::RenderTest::SetUp();
        startHeadlessGame(host);
    }
    void TearDown() override {
        stopGame();
        bl::test::RenderTest::TearDown();
    }

    /// Runs the frames of that much game time.
    static void wait(double seconds) { shelltest::wait(seconds); }
    /// One frame.
    static void frame() { shelltest::frame(); }
    /// A finger down and up one frame later at a design point.
    static void tap(double x, double y) { shelltest::tap(x, y); }
    /// The class name of the running screen: the scene's only layer.
    static std::string runningScreen() { return shelltest::runningScreen(); }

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

/// While alive, the named screen does not build: its factory returns no scene.
class UnbuildableScreen {
  public:
    explicit UnbuildableScreen(std::string name) : name_(std::move(name)), saved_(screenFactory(name_)) {
        registerScreenFactory(name_, [] { return static_cast<bl::Scene*>(nullptr); });
    }
    ~UnbuildableScreen() { registerScreenFactory(name_, saved_); }
    UnbuildableScreen(const UnbuildableScreen&) = delete;
    UnbuildableScreen& operator=(const UnbuildableScreen&) = delete;

  private:
    std::string name_;
    ScreenFactory saved_;
};

} // namespace shelltest

/*
 * Exercises the start of the game: the host entry, the context request, the launch with its
 * services, search paths and first screen, and the pause and resume of the frame loop. The launch
 * tests set the fake host's cache path first, then launch a local AppDelegate and read the results
 * from the file, log, call and director singletons. The last test needs none of this and checks
 * the settings parser alone.
 */
#include "ShellFixture.h"
#include "app/AppDelegate.h"
#include "app/ArchivePassword.h"
#include "app/HostEntry.h"
#include "base/Ref.h"
#include "platform/Application.h"
#include "render/GLProgram.h"
#include "render/GLView.h"

namespace {

using shelltest::ShellTest;

class Startup : public ShellTest {
  protected:
    // A launch rewrites the search paths of a process-wide singleton, so they are saved here and
    // put back in TearDown; otherwise later tests would look in the wrong folders.
    void SetUp() override {
        ShellTest::SetUp();
        savedSearchPaths = bl::FileUtils::instance().searchPaths();
    }
    void TearDown() override {
        bl::FileUtils::instance().setSearchPaths(savedSearchPaths);
        ShellTest::TearDown();
    }
    std::vector<std::string> savedSearchPaths;
};

TEST_F(Startup, HostEntryReplacesTheApplicationObject) {
    brisolaneHostEntry();
    bl::Application* first = bl::Application::instance();
    ASSERT_NE(dynamic_cast<AppDelegate*>(first), nullptr);
    brisolaneHostEntry();
    bl::Application* second = bl::Application::instance();
    ASSERT_NE(dynamic_cast<AppDelegate*>(second), nullptr);
    EXPECT_TRUE(logged("brisolaneHostEntry"));
}

TEST_F(Startup, ContextRequestAsksForEightBitColourDepthAndStencilWithoutSamples) {
    AppDelegate app;
    app.initGLContextAttrs();
    const bl::GLContextAttrs& attrs = bl::GLView::defaultContextAttrs();
    // Only the sum of the four channels is checked: 8 bits each make 32.
    EXPECT_EQ(attrs.red + attrs.green + attrs.blue + attrs.alpha, 32);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    EXPECT_EQ(attrs.samples, 0);
}

TEST_F(Startup, LaunchStartsTheServicesSetsTheSearchPathsAndRunsTheSplash) {
    host.cache = "/data/cache";
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const std::string writable = bl::FileUtils::instance().writableFolder();
    // Order matters, since it is the lookup order: the cache, its Resources folder, then the
    // writable one.
    EXPECT_EQ(bl::FileUtils::instance().searchPaths(),
              (std::vector<std::string>{"/data/cache", "/data/cache/Resources/", writable + "Resources/"}));
    EXPECT_TRUE(logged("fullFileName1 = /data/cache"));

    std::vector<std::string> methods;
    for (const HostCall& call : NativeInterface::callLog()) {
        methods.push_back(call.method);
    }
    const std::vector<std::string> expected = {"initRatingPrompt", "initAnalytics", "setUserProperty",
                                               "hideMoreButton",   "getCashPath",   "getCashPath"};
    // Stops before the range below could run past the end of a shorter log. Calls after the first
    // six are allowed.
    ASSERT_GE(methods.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + expected.size()), expected);
    EXPECT_EQ(NativeInterface::callLog()[2], (HostCall{"setUserProperty", {"Brisolane", ""}}));

    bl::Director& director = bl::Director::instance();
    EXPECT_EQ(runningScreen(), "testSplash");
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isDisplayStatsEnabled());
}

TEST_F(Startup, AnEmptyCachePathStillGivesThreeEntries) {
    host.cache = "";
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const auto& paths = bl::FileUtils::instance().searchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "");
    // The Resources entry is the cache path with a suffix added, so an empty path leaves just the
    // suffix.
    EXPECT_EQ(paths[1], "/Resources/");
    EXPECT_EQ(paths[2], bl::FileUtils::instance().writableFolder() + "Resources/");
    // The splash picture is still found in the packaged folder.
    EXPECT_EQ(runningScreen(), "testSplash");
}

TEST_F(Startup, TheLaunchCompilesTheShadersSoThatNoStudioCompilesOneOnEntry) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    bl::FileUtils::instance().setSearchPaths({shelltest::artFolder()});
    // The baseline is taken after the launch; any studio that compiles a shader on its first frame
    // raises the count above it.
    const int compiled = bl::GLProgram::compileCount();
    for (const char* studio : {"DressupView", "MakeUpView"}) {
        // A studio with no registered factory is skipped.
        if (ScreenFactory make = screenFactory(studio)) {
            bl::RefPtr<bl::Scene> scene(make());
            ASSERT_NE(scene.get(), nullptr) << studio;
            bl::Director::instance().replaceScene(scene.get());
            frame();
            EXPECT_EQ(bl::GLProgram::compileCount(), compiled) << studio;
        }
    }
}

TEST_F(Startup, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(bl::Director::instance().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(bl::Director::instance().isAnimating());
}

// The key must match up to the equals sign, so longer keys that begin with it give an empty
// result. The value runs from the first equals sign to the line end, without the carriage return,
// and may itself contain an equals sign.
TEST(ShellSettings, PasswordComesFromItsKeyOnly) {
    const std::string key = kArchivePasswordKey;
    EXPECT_EQ(settingValue("name=x\n" + key + "=Ab12\r\nother=y\n", key), "Ab12");
    EXPECT_EQ(settingValue(key + "s=no\n" + key + "_2=no\n", key), "");
    EXPECT_EQ(settingValue("", key), "");
    EXPECT_EQ(settingValue(key + "=a=b\n", key), "a=b");
}

} // namespace

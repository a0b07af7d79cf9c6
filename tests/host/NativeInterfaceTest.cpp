#include "platform/NativeInterface.h"

#include "FakeHost.h"
#include "TestFolder.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/UserDefault.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class NativeInterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bl::Director& director = bl::Director::instance();
        director.reset();
        // With a fixed step, a number of frames always means the same stretch of game time,
        // however fast the machine is.
        director.setClockMode(bl::Director::ClockMode::FixedStep);
        bl::FileUtils::instance().setWritableFolder(folder.path().string() + "/");
        // Dropped after the writable folder is set, so the next instance starts from this test's
        // folder and not from values an earlier test left in memory.
        bl::UserDefault::destroyInstance();
        bl::MessageBox::clearHistory();
        NativeInterface::clearCallLog();
        zipFlag = 0;
    }
    void TearDown() override {
        // The host is usually a local of the test body and is already destroyed at this point, so
        // the pointer to it must not stay behind.
        NativeInterface::setHost(nullptr);
        bl::Director::instance().reset();
        bl::UserDefault::destroyInstance();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            bl::Director::instance().mainLoop();
        }
    }

    TestFolder folder;
};

} // namespace

TEST_F(NativeInterfaceTest, WithoutAHostEveryRequestDoesNothingButIsRecorded) {
    EXPECT_EQ(NativeInterface::getCashPath(), "");
    NativeInterface::unzipResources("secret-password");
    NativeInterface::SaveImageToGallery();

    // The password is hidden in the log even when no host receives it. Logged names can differ
    // from the function called: SaveImageToGallery is noted as saveImageToLibrary.
    const std::vector<HostCall> expected = {
        {"getCashPath", {}}, {"unzipResources", {"<hidden>"}}, {"saveImageToLibrary", {}}};
    EXPECT_EQ(NativeInterface::callLog(), expected);
}

TEST_F(NativeInterfaceTest, RequestsReachTheHostWithTheirArguments) {
    FakeHost host;
    NativeInterface::setHost(&host);

    EXPECT_EQ(NativeInterface::getCashPath(), "/data/cache");
    NativeInterface::unzipResources("Zq8mW2xR5tY7uI9oP1aS3dF4gH6jK0lB");
    NativeInterface::hideMoreButton();
    NativeInterface::ShowMoreAppsList();
    NativeInterface::SaveImageToGallery();
    NativeInterface::OpenShareActivityWithScore(0.9f);
    NativeInterface::initAnalytics();
    NativeInterface::setUserProperty("Brisolane", "");
    NativeInterface::GASetScreen("MainScreen");
    NativeInterface::initRatingPrompt();
    NativeInterface::showRatingPrompt(true);

    // The host gets the password as it was given, unlike the log below. The score 0.9 arrives as
    // 0, and GASetScreen passes its one name as both screen and class.
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{
                  "cachePath", "unzipResources Zq8mW2xR5tY7uI9oP1aS3dF4gH6jK0lB", "hideMoreButton",
                  "showMoreButton 0", "saveImageToLibrary", "openShareActivityWithScore 0", "initAnalytics",
                  "setUserProperty Brisolane=", "setCurrentScreen MainScreen MainScreen", "initRatingPrompt",
                  "showRatingPrompt 1"}));
    const std::vector<HostCall> log = NativeInterface::callLog();
    // One entry for each request, in the same order as the host's list, so the indices below match
    // it.
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log[1], (HostCall{"unzipResources", {"<hidden>"}}));
    EXPECT_EQ(log[3], (HostCall{"showMoreButton", {"0"}}));
    EXPECT_EQ(log[5], (HostCall{"OpenShareActivityWithScore", {"0"}}));
    EXPECT_EQ(log[7], (HostCall{"setUserProperty", {"Brisolane", ""}}));
    EXPECT_EQ(log[8], (HostCall{"setCurrentScreen", {"MainScreen", "MainScreen"}}));
    EXPECT_EQ(log[10], (HostCall{"showRatingPrompt", {"true"}}));
}

TEST_F(NativeInterfaceTest, TheShareScoreIsTruncatedAndClampedToA64BitInteger) {
    FakeHost host;
    NativeInterface::setHost(&host);
    // Fractions are cut towards zero, so 41.99 gives 41 and -3.7 gives -3, not -4. NaN becomes 0,
    // and 1e30 and -1e30 stop at the ends of the 64-bit range; a plain cast of those three would
    // be undefined in C++.
    for (float score : {41.99f, -3.7f, std::nanf(""), 1e30f, -1e30f}) {
        NativeInterface::OpenShareActivityWithScore(score);
    }
    const auto max = std::to_string(std::numeric_limits<int64_t>::max());
    const auto min = std::to_string(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"openShareActivityWithScore 41", "openShareActivityWithScore -3",
                                        "openShareActivityWithScore 0", "openShareActivityWithScore " + max,
                                        "openShareActivityWithScore " + min}));
}

TEST_F(NativeInterfaceTest, CallbacksRaiseTheFlagAndShowTheirAlertsOnTheNextFrame) {
    bl::Director::instance().runWithScene(bl::Scene::create());

    NativeInterface::nativeUnzipCallBack(true);
    EXPECT_EQ(zipFlag.load(), 1);
    // Comes after the success on purpose: a failure queues an alert but must not lower the flag,
    // which is checked again at the end.
    NativeInterface::nativeUnzipCallBack(false);
    NativeInterface::nativeImageDownloaded(true);
    NativeInterface::nativeImageDownloaded(false);
    EXPECT_TRUE(bl::MessageBox::history().empty()) << "alerts wait for the drawing thread";

    frames(1);

    const std::vector<bl::MessageBoxEntry> expected = {
        {"", "There is some problem in downloading the Image. Please restart game"},
        {"Image Downloaded...", "Image has been downloaded to Gallery..."},
        {"", "There is some problem in downloading the Image. Please try after some time."},
    };
    EXPECT_EQ(bl::MessageBox::history(), expected);
    EXPECT_EQ(zipFlag.load(), 1);
}

TEST_F(NativeInterfaceTest, TheViewScaleShrinksTheRunningSceneTowardsItsTopEdge) {
    bl::Scene* scene = bl::Scene::create();
    bl::Director::instance().runWithScene(scene);
    const bl::Size size = scene->contentSize();

    NativeInterface::getScaleRatio(0.8f);
    EXPECT_EQ(NativeInterface::scaleRatio(), 0.8f);
    // By the end of these frames the change of scale is complete.
    frames(31);

    EXPECT_FLOAT_EQ(scene->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.8f);
    // The top edge stays where it was, the bottom edge comes up.
    EXPECT_FLOAT_EQ(scene->convertToWorldSpace({0, size.height}).y, size.height);
    // In a scene 1000 high, the bottom edge ends at 200 and the top stays at 1000, leaving 800,
    // which is 0.8 of the height.
    EXPECT_NEAR(scene->convertToWorldSpace({0, 0}).y, size.height * 0.2f, 1e-3);
    EXPECT_FLOAT_EQ(bl::UserDefault::instance().getFloatForKey("ScaleRatio"), 0.8f);
    // Dropping the instance makes the next read come from the file; otherwise the value could
    // simply still be in memory.
    bl::UserDefault::destroyInstance();
    EXPECT_FLOAT_EQ(bl::UserDefault::instance().getFloatForKey("ScaleRatio"), 0.8f) << "flushed to its file";
}

TEST_F(NativeInterfaceTest, AViewScaleWithoutARunningSceneChangesNoScene) {
    NativeInterface::getScaleRatio(0.5f);
    frames(1);
    bl::Scene* scene = bl::Scene::create();
    bl::Director::instance().runWithScene(scene);
    // More frames than the scale needs in the test above, so a change that was merely held back
    // would show by now.
    frames(40);
    EXPECT_FLOAT_EQ(scene->scaleY(), 1.0f) << "scenes built later are not scaled";
}

TEST_F(NativeInterfaceTest, AViewScaleTooSmallToUseOrOverOneIsRefusedAndChangesNothing) {
    bl::Scene* scene = bl::Scene::create();
    bl::Director::instance().runWithScene(scene);
    NativeInterface::getScaleRatio(0.8f);
    frames(31);
    ASSERT_FLOAT_EQ(scene->scaleY(), 0.8f);

    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {-1.0f, 0.0f, 1e-30f, 0.2499f, 1e30f, std::nanf(""), inf, -inf, 1.0001f}) {
        bl::Log::clear();
        NativeInterface::getScaleRatio(bad);
        frames(31);
        EXPECT_EQ(NativeInterface::scaleRatio(), 0.8f) << bad;
        EXPECT_FLOAT_EQ(scene->scaleY(), 0.8f) << bad;
        EXPECT_EQ(scene->numberOfRunningActions(), 0u) << bad;
        EXPECT_FLOAT_EQ(bl::UserDefault::instance().getFloatForKey("ScaleRatio"), 0.8f) << bad;
        const std::vector<std::string> lines = bl::Log::lines();
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find("View Scale refused"), std::string::npos) << lines[0];
    }

    // Good ratios still apply, up to and including 1.
    for (float good : {0.25f, 1.0f}) {
        NativeInterface::getScaleRatio(good);
        frames(31);
        EXPECT_EQ(NativeInterface::scaleRatio(), good);
        EXPECT_FLOAT_EQ(scene->scaleY(), good);
        EXPECT_FLOAT_EQ(bl::UserDefault::instance().getFloatForKey("ScaleRatio"), good);
    }
}

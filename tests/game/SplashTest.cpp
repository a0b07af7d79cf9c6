/*
 * Runs the splash screen on the shell fixture's stepped clock and checks what it does with the
 * host's answer. SetUp puts a fresh splash on screen, so every wait in a test counts from there.
 * Tests play the host themselves by calling NativeInterface::nativeUnzipCallBack; the splash
 * reacts on a later frame and leaves zipFlag at 0, so time has to pass between a report and its
 * checks. Results are read from the recorded host calls, the running screen, the alerts and the
 * log.
 */
#include "ShellFixture.h"
#include "screens/MainScreen.h"
#include "screens/testSplash.h"

#include <fstream>

namespace {

using shelltest::ShellTest;

class Splash : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        run(testSplash::createScene());
    }
};

TEST_F(Splash, ShowsPictureAndCaptionAndSendsTheRequestAfterOneAndAHalfSeconds) {
    EXPECT_EQ(runningScreen(), "testSplash");
    auto* splash = screen<testSplash>();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->childCount(), 2u);
    EXPECT_EQ(splash->children()[0]->name(), "picture");
    EXPECT_EQ(splash->children()[1]->name(), "caption");
    EXPECT_EQ(splash->children()[1]->position(), bl::Vec2(384, 220));

    // The two waits bracket the 1.5 second delay: nothing is sent at 1.45, and one request is out
    // by 1.55.
    wait(1.45);
    EXPECT_EQ(callsOf("unzipResources"), 0u);
    wait(0.1);
    EXPECT_EQ(callsOf("unzipResources"), 1u);
    wait(3);
    EXPECT_EQ(runningScreen(), "testSplash") << "no answer: the splash keeps waiting";
}

TEST_F(Splash, TheRequestCarriesThePasswordFromThePackSettings) {
    // SetUp has already started the splash when this folder is put in place, so the password can
    // only arrive if the settings are read after the scene was built.
    const std::string pack = bl::test::freshFolder("splash-pack");
    std::ofstream(pack + "pack.settings") << "aryxcjk_gxloytdu=Jq33Jw33Vj19Ig16Yt94Py27Of23Lv33\n";
    bl::FileUtils::instance().setPackagedAssetsPath(pack);
    wait(1.55);
    EXPECT_EQ(host.password, "Zx81Zx81Zx81Zx81Zx81Zx81Zx81Zx81");
    // The search is for the four characters the password repeats, so a log line holding just a
    // part of it fails too.
    EXPECT_FALSE(logged("Zx81")) << "the password is never logged";
}

TEST_F(Splash, SuccessAfterTheRequestShowsTheMenuAFifthOfASecondLater) {
    wait(1.6);
    ASSERT_EQ(callsOf("unzipResources"), 1u);
    NativeInterface::nativeUnzipCallBack(true);
    frame();
    EXPECT_EQ(zipFlag.load(), 0) << "the splash consumes the flag";
    // Brackets the 0.2 second delay, counted from the frame above: still the splash after 0.15,
    // the menu after 0.25.
    wait(0.15);
    EXPECT_EQ(runningScreen(), "testSplash");
    wait(0.1);
    EXPECT_EQ(runningScreen(), "MainScreen");

    // A late report has no splash to read it.
    NativeInterface::nativeUnzipCallBack(true);
    wait(0.5);
    EXPECT_EQ(runningScreen(), "MainScreen");
}

TEST_F(Splash, EagerSuccessMovesOnWithoutEverSendingTheRequest) {
    NativeInterface::nativeUnzipCallBack(true);
    frame();
    wait(0.2);
    EXPECT_EQ(runningScreen(), "MainScreen");
    // Runs past the 1.5 second mark, where a request still scheduled would show up.
    wait(2);
    EXPECT_EQ(callsOf("unzipResources"), 0u);
}

TEST_F(Splash, FailureShowsTheAlertAndStays) {
    wait(1.6);
    NativeInterface::nativeUnzipCallBack(false);
    // Many frames pass here, so the single alert below also shows that one failure is reported
    // once and not on each frame.
    wait(2);
    EXPECT_EQ(runningScreen(), "testSplash");
    EXPECT_EQ(zipFlag.load(), 0);
    const auto alerts = bl::MessageBox::history();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "");
    EXPECT_EQ(alerts[0].text, "There is some problem in downloading the Image. Please restart game");
    EXPECT_EQ(callsOf("unzipResources"), 1u) << "no retry";
}

TEST_F(Splash, AMenuThatDoesNotBuildLeavesTheSplashWithTheRestartAlertAndALaterSuccessStillMovesOn) {
    {
        // The inner block ends this object's life before the second report, because the last check
        // needs a MainScreen that can be built again.
        shelltest::UnbuildableScreen broken("MainScreen");
        NativeInterface::nativeUnzipCallBack(true);
        wait(0.5);
        EXPECT_EQ(runningScreen(), "testSplash");
        EXPECT_TRUE(logged("MainScreen is not available"));
        const auto alerts = bl::MessageBox::history();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text, "There is some problem in downloading the Image. Please restart game");
    }
    NativeInterface::nativeUnzipCallBack(true);
    wait(0.5);
    EXPECT_EQ(runningScreen(), "MainScreen");
}

TEST_F(Splash, TouchesOnlyLogWhereTheyEnded) {
    tap(100.4, 200.6);
    // The log rounds to whole numbers, 100.4 to 100 and 200.6 to 201, while touchLocation keeps
    // the fractions.
    EXPECT_TRUE(logged("Vec2(100,201)"));
    EXPECT_EQ(screen<testSplash>()->touchLocation(), bl::Vec2(100.4f, 200.6f));
    EXPECT_EQ(screen<testSplash>()->childCount(), 2u);
}

TEST_F(Splash, BackgroundDuringTheWaitKeepsThePendingRequest) {
    // Only running time counts towards the delay: 1.0 before the pause plus 0.45 after it is 1.45,
    // still too early, and 0.1 more passes 1.5. The 2.0 seconds spent paused add nothing.
    wait(1.0);
    bl::Director::instance().stopAnimation();
    wait(2.0);
    EXPECT_EQ(callsOf("unzipResources"), 0u);
    bl::Director::instance().startAnimation();
    wait(0.45);
    EXPECT_EQ(callsOf("unzipResources"), 0u);
    wait(0.1);
    EXPECT_EQ(callsOf("unzipResources"), 1u);
}

} // namespace

// Runs brisolane in a real window on a private X server (Xvfb), as a person would.

#include "PrivateXServer.h"
#include "ProcessRunner.h"
#include "TestFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

class WindowRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!PrivateXServer::available()) {
            GTEST_SKIP() << "no Xvfb";
        }
        ASSERT_FALSE(server.display().empty());
        ::setenv("DISPLAY", server.display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }
    std::vector<std::string> command(std::vector<std::string> extra) const {
        std::vector<std::string> argv = {BRISOLANE_PROGRAM, "--data-dir", (folder / "data").string(),
                                         "--pack", (folder / "no-pack").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    PrivateXServer server{"1280x1200x24"};
    TestFolder folder;
};

} // namespace

TEST_F(WindowRunTest, PlaysAScriptInAWindowOnTheRealTimeClock) {
    // The limits only bound a hung run: on the real-time clock a loaded machine's game time is its
    // wall time.
    writeFile(folder / "window.script", "0 wait scene testSplash 120\n"
                                        "+0.5 host unzip ok\n"
                                        "+0 wait scene MainScreen 120\n"
                                        "+0.5 shot window.png\n"
                                        "+0 dump window.json\n");

    const int status = runProgram(command({"--script", (folder / "window.script").string()}), folder.path(),
                                  folder / "output.txt");

    ASSERT_EQ(status, 0) << readFile(folder / "output.txt");
    const std::string png = readFile(folder / "window.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const std::string dump = readFile(folder / "window.json");
    EXPECT_NE(dump.find(R"("scene":"MainScreen")"), std::string::npos);
    EXPECT_NE(readFile(folder / "output.txt").find("GL view 768x1024 (window)"), std::string::npos);
}

TEST_F(WindowRunTest, AQuitRequestEndsTheRunCleanly) {
    const pid_t pid = startProgram(command({}), {}, folder / "output.txt");
    ASSERT_GT(pid, 0);
    // Once the window is open SDL turns a termination request into the same quit event as closing
    // the window; before that the signal would simply end the process, however loaded the machine.
    const bool open = waitForOutput(pid, folder / "output.txt", "(window)");
    ::kill(pid, open ? SIGTERM : SIGKILL);
    if (!open) {
        waitForProgram(pid);
        FAIL() << "no window opened:\n" << readFile(folder / "output.txt");
    }
    // 0 only when it exited by itself with status 0 (a signal gives 128 + its number).
    EXPECT_EQ(waitForProgram(pid), 0) << readFile(folder / "output.txt");
}

TEST_F(WindowRunTest, TheWindowFitsTheUsableAreaOfAFullHdScreenWithATaskBarAndThenItsFrame) {
    PrivateXServer fullHd("1920x1080x24");
    ASSERT_FALSE(fullHd.display().empty());
    // A task bar 48 lines high, as a desktop announces it; the title bar is assumed until a window
    // manager reports its frame.
    ASSERT_EQ(runProgram({"xprop", "-display", fullHd.display(), "-root", "-format", "_NET_WORKAREA", "32c",
                          "-set", "_NET_WORKAREA", "0, 0, 1920, 1032"}),
              0);
    ::setenv("DISPLAY", fullHd.display().c_str(), 1);
    const pid_t pid = startProgram(command({}), folder.path(), folder / "output.txt");
    ASSERT_GT(pid, 0);
    // Below the assumed title bar and above the task bar, centred across.
    const bool placed =
        waitForOutput(pid, folder / "output.txt", "window 744x992 at 588,40 shows the game's");

    // The frame as a window manager reports it once the window is up: a 20-line title bar, a 5-line
    // bottom edge and 1-column sides. The window is fitted again so that all of it shows.
    const bool framed =
        placed &&
        runProgram({"xprop", "-display", fullHd.display(), "-name", "Brisolane", "-format",
                    "_NET_FRAME_EXTENTS", "32c", "-set", "_NET_FRAME_EXTENTS", "1, 1, 20, 5"}) == 0 &&
        waitForOutput(pid, folder / "output.txt", "window 755x1007 at 582,20 in its frame shows the game's");
    ::kill(pid, SIGTERM);
    const int status = waitForProgram(pid);

    const std::string output = readFile(folder / "output.txt");
    EXPECT_TRUE(placed) << output;
    EXPECT_TRUE(framed) << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("GL view 768x1024 (window)"), std::string::npos) << output;
}

TEST_F(WindowRunTest, ADialogStillOpenWhenTheGameQuitsClosesWithIt) {
    // Without a pack the splash tells the player at once, in a dialog that waits for them.
    const pid_t pid = startProgram(command({}), {}, folder / "output.txt");
    ASSERT_GT(pid, 0);
    std::vector<pid_t> dialog;
    const bool told = waitForOutput(pid, folder / "output.txt", "Please restart game");
    for (int tries = 0; told && dialog.empty() && tries < 1500; ++tries) {
        dialog = childrenOf(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const pid_t child : std::vector<pid_t>(dialog)) {
        const std::vector<pid_t> grandchildren = childrenOf(child);
        dialog.insert(dialog.end(), grandchildren.begin(), grandchildren.end());
    }
    ::kill(pid, dialog.empty() ? SIGKILL : SIGTERM);
    const int status = waitForProgram(pid);
    ASSERT_FALSE(dialog.empty()) << "no dialog process:\n" << readFile(folder / "output.txt");

    EXPECT_EQ(status, 0) << readFile(folder / "output.txt");
    for (const pid_t left : dialog) {
        // A process signalled to end may take a moment to go; one left behind stays for good.
        for (int tries = 0; isRunning(left) && tries < 500; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(isRunning(left)) << "process " << left << " outlived the game";
        if (isRunning(left)) {
            ::kill(left, SIGKILL);
        }
    }
}

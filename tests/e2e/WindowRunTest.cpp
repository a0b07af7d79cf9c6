// Runs brisolane in a real window on a private X server (Xvfb), as a person would.

#include "PrivateXServer.h"
#include "ProcessRunner.h"
#include "TestFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// After gtest: X11's macros would clash with it.
#include "XClient.h"

namespace {

// Waits until found() holds while the program runs: false when it ended first or the limit passed (a
// bound for a hung program, not a timing the test relies on).
template <typename Found> bool waitWhileRunning(pid_t pid, Found found) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < deadline && isRunning(pid)) {
        if (found()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Waits for the program to end by itself (true), or ends it after the limit (false).
bool endsByItself(pid_t pid) {
    const bool ended = !waitWhileRunning(pid, [] { return false; }) && !isRunning(pid);
    if (!ended) {
        ::kill(pid, SIGKILL);
    }
    return ended;
}

// The process's children, theirs, and so on.
std::vector<pid_t> descendantsOf(pid_t pid) {
    std::vector<pid_t> all = childrenOf(pid);
    for (size_t i = 0; i < all.size(); ++i) {
        const std::vector<pid_t> more = childrenOf(all[i]);
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

// The first line of the text that is a whole number, the way brisolane-dialog prints its answer.
std::string answerIn(const std::string& text) {
    std::smatch line;
    return std::regex_search(text, line, std::regex(R"((^|\n)(-?\d+)\n)")) ? line[2].str() : "";
}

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

TEST_F(WindowRunTest, ADialogEndsWithTheGameHoweverTheGameEnds) {
    XClient x(server.display());
    ASSERT_TRUE(x.connected());
    for (const int signal : {SIGTERM, SIGKILL}) {
        // Without a pack the splash tells the player at once, in a dialog that waits for them.
        const pid_t pid = startProgram(command({}), {}, folder / "output.txt");
        ASSERT_GT(pid, 0);
        const bool shown = waitWhileRunning(pid, [&] { return !x.dialogs().empty(); });
        const std::vector<pid_t> dialog = descendantsOf(pid);
        ::kill(pid, shown ? signal : SIGKILL);
        const int status = waitForProgram(pid);
        ASSERT_TRUE(shown) << "no dialog:\n" << readFile(folder / "output.txt");
        ASSERT_FALSE(dialog.empty());

        // A quit request ends the run cleanly; a killed game has no say, its dialog goes all the same.
        EXPECT_EQ(status, signal == SIGTERM ? 0 : 128 + SIGKILL) << readFile(folder / "output.txt");
        for (const pid_t left : dialog) {
            // A process told to end may take a moment to go; one left behind stays for good.
            for (int tries = 0; isRunning(left) && tries < 500; ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_FALSE(isRunning(left))
                << "process " << left << " outlived the game (signal " << signal << ")";
            if (isRunning(left)) {
                ::kill(left, SIGKILL);
            }
        }
        EXPECT_TRUE(x.dialogs().empty());
    }
}

TEST_F(WindowRunTest, WithNoWindowManagerADialogOpensCentredOverTheGameAndTakesTheKeys) {
    XClient x(server.display());
    ASSERT_TRUE(x.connected());
    const pid_t pid = startProgram(command({}), {}, folder / "output.txt");
    ASSERT_GT(pid, 0);
    std::vector<XClient::Shown> windows;
    const bool shown = waitWhileRunning(pid, [&] {
        windows = x.shown();
        return windows.size() == 2 && windows[0].dialog != windows[1].dialog;
    });
    const XClient::Shown dialog = shown ? (windows[0].dialog ? windows[0] : windows[1]) : XClient::Shown();
    const XClient::Shown game = shown ? (windows[0].dialog ? windows[1] : windows[0]) : XClient::Shown();
    const bool focused = shown && waitWhileRunning(pid, [&] { return x.focus() == dialog.id; });
    if (shown) {
        x.press(dialog.id, XK_Return);
    }
    const bool answered = shown && waitWhileRunning(pid, [&] { return x.dialogs().empty(); });
    const bool keysBack = answered && waitWhileRunning(pid, [&] { return x.focus() == game.id; });
    ::kill(pid, SIGTERM);
    const int status = waitForProgram(pid);

    ASSERT_TRUE(shown) << readFile(folder / "output.txt");
    EXPECT_EQ(game.title, "Brisolane");
    EXPECT_NEAR(dialog.x + dialog.width / 2.0, game.x + game.width / 2.0, 1.0)
        << "dialog at x " << dialog.x << ", game window " << game.x << " to " << game.x + game.width;
    EXPECT_GE(dialog.y, game.y);
    EXPECT_LE(dialog.y + dialog.height, game.y + game.height);
    EXPECT_TRUE(focused) << "the dialog has no keyboard";
    EXPECT_TRUE(answered) << "Return did not answer the dialog";
    EXPECT_TRUE(keysBack) << "the game window did not get the keyboard back";
    EXPECT_EQ(status, 0) << readFile(folder / "output.txt");
}

TEST_F(WindowRunTest, ReturnPressesTheDefaultButtonAndEscapeTheCancellingOne) {
    XClient x(server.display());
    ASSERT_TRUE(x.connected());
    struct Case {
        std::vector<std::string> keysAndButtons; // the buttons Return and Escape press, then the buttons
        std::vector<KeySym> pressed;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {{"0", "0", "OK"}, {XK_Return}, "0"},
        {{"0", "0", "OK"}, {XK_Escape}, "0"},
        {{"0", "1", "Try again", "Cancel"}, {XK_Return}, "0"},
        {{"0", "1", "Try again", "Cancel"}, {XK_Escape}, "1"},
        // No default: Return does nothing, Escape still cancels.
        {{"-1", "3", "41", "51", "32", "Cancel"}, {XK_Return, XK_Escape}, "3"},
    };
    const std::string program = std::filesystem::path(BRISOLANE_PROGRAM).parent_path() / "brisolane-dialog";
    for (const Case& c : cases) {
        std::vector<std::string> argv = {program, "0",         c.keysAndButtons[0], c.keysAndButtons[1],
                                         "Keys",  "A question"};
        argv.insert(argv.end(), c.keysAndButtons.begin() + 2, c.keysAndButtons.end());
        const pid_t pid = startProgram(argv, {}, folder / "answer.txt");
        ASSERT_GT(pid, 0);
        std::vector<XClient::Shown> dialogs;
        const bool shown = waitWhileRunning(pid, [&] { return !(dialogs = x.dialogs()).empty(); });
        for (const KeySym key : c.pressed) {
            if (shown) {
                x.press(dialogs[0].id, key);
            }
        }
        const bool answered = endsByItself(pid);
        const int status = waitForProgram(pid);
        const std::string output = readFile(folder / "answer.txt");
        EXPECT_TRUE(shown) << c.keysAndButtons[2] << ": " << output;
        EXPECT_TRUE(answered) << c.keysAndButtons[2] << " " << c.pressed.size()
                              << ": the keys did not answer";
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(answerIn(output), c.answer)
            << c.keysAndButtons[2] << " " << c.pressed.size() << ": " << output;
    }
}

TEST_F(WindowRunTest, AGameThatCannotStartInAWindowSaysWhyInAMessageBox) {
    XClient x(server.display());
    ASSERT_TRUE(x.connected());
    // Nothing can be made under /proc.
    const pid_t pid = startProgram(
        {BRISOLANE_PROGRAM, "--data-dir", "/proc/brisolane-data", "--pack", (folder / "no-pack").string()},
        {}, folder / "output.txt");
    ASSERT_GT(pid, 0);
    std::vector<XClient::Shown> dialogs;
    const bool shown = waitWhileRunning(pid, [&] { return !(dialogs = x.dialogs()).empty(); });
    if (shown) {
        x.press(dialogs[0].id, XK_Return);
    }
    const bool answered = endsByItself(pid);
    const int status = waitForProgram(pid);

    const std::string output = readFile(folder / "output.txt");
    ASSERT_TRUE(shown) << "no message box:\n" << output;
    EXPECT_EQ(dialogs[0].title, "Brisolane");
    EXPECT_TRUE(answered) << "Return did not answer the message box";
    EXPECT_EQ(status, 3) << output;
    EXPECT_NE(output.find("cannot create /proc/brisolane-data"), std::string::npos) << output;
}

namespace {

const std::filesystem::path kPack = std::filesystem::path(BRISOLANE_BINARY_DIR) / "pack";

bool installed(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// What a program prints; empty when it fails.
std::string printed(const std::vector<std::string>& argv, const TestFolder& folder) {
    const std::filesystem::path output = folder / "printed.txt";
    return runProgram(argv, {}, output) == 0 ? readFile(output) : std::string();
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.width << "x" << g.height << " at " << g.x << "," << g.y;
}

// Where the X window of that id is on the screen, from xwininfo.
Geometry geometry(const std::string& window, const TestFolder& folder) {
    const std::string info = printed({"xwininfo", "-id", window}, folder);
    auto field = [&info](const std::string& name) {
        const size_t at = info.find(name + ":");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size() + 1);
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

// The first and last column of a screen row that show anything but black: where the game shows.
std::pair<int, int> shownColumns(const ScreenPicture& screen, int row) {
    std::pair<int, int> shown{-1, -1};
    for (int x = 0; x < screen.width; ++x) {
        const uint32_t pixel = screen.at(x, row);
        if ((pixel >> 16 & 0xff) > 0x20 || (pixel >> 8 & 0xff) > 0x20 || (pixel & 0xff) > 0x20) {
            shown = {shown.first < 0 ? x : shown.first, x};
        }
    }
    return shown;
}

// The game in a window on a 1920x1080 screen, with the art pack (its pictures fill the game's area).
class FullScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!PrivateXServer::available() || !installed("xdotool") || !installed("xwininfo") ||
            !std::filesystem::exists(kPack / "Resources.zip")) {
            GTEST_SKIP() << "no Xvfb, xdotool or xwininfo, or no art pack in this build";
        }
        ASSERT_FALSE(server.display().empty());
        ::setenv("DISPLAY", server.display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        for (const pid_t pid : {game, windowManager}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                waitForProgram(pid);
            }
        }
    }
    // Starts the game and gives its X window's id (empty when none came up).
    std::string startGame() {
        game = startProgram(
            {BRISOLANE_PROGRAM, "--data-dir", (folder / "data").string(), "--pack", kPack.string()},
            folder.path(), folder / "output.txt");
        std::string window;
        if (waitForOutput(game, folder / "output.txt", "(window)")) {
            waitWhileRunning(game, [&] {
                window = printed({"xdotool", "search", "--name", "^Brisolane$"}, folder);
                return !window.empty();
            });
        }
        return window.substr(0, window.find('\n'));
    }
    // The game's window and the columns of a row near its top where the game shows, once drawn there.
    bool showsGame(const std::string& window, const Geometry& where, std::pair<int, int> columns) {
        return geometry(window, folder) == where && shownColumns(server.screen(), where.y + 20) == columns;
    }
    std::string output() const { return readFile(folder / "output.txt"); }

    PrivateXServer server{"1920x1080x24"};
    TestFolder folder;
    pid_t game = -1, windowManager = -1;
};

} // namespace

TEST_F(FullScreenTest, WithoutAWindowManagerTheGameCoversTheScreenAndLeavingRestoresTheWindow) {
    const std::string window = startGame();
    ASSERT_FALSE(window.empty()) << output();
    const Geometry windowed = geometry(window, folder);
    const std::pair<int, int> inWindow{windowed.x, windowed.x + windowed.width - 1};
    ASSERT_TRUE(waitWhileRunning(game, [&] { return showsGame(window, windowed, inWindow); })) << output();

    // Keys go to the window under the pointer.
    ASSERT_EQ(runProgram({"xdotool", "mousemove", std::to_string(windowed.x + windowed.width / 2),
                          std::to_string(windowed.y + windowed.height / 2)}),
              0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(runProgram({"xdotool", "key", "F11"}), 0);
        // 1080 lines high, the game is 810 wide in the middle of the screen.
        EXPECT_TRUE(waitWhileRunning(game,
                                     [&] {
                                         return showsGame(window, {0, 0, 1920, 1080}, {555, 1364});
                                     }))
            << "round " << round << ": " << geometry(window, folder) << "\n"
            << output();
        ASSERT_EQ(runProgram({"xdotool", "key", "F11"}), 0);
        EXPECT_TRUE(waitWhileRunning(game, [&] { return showsGame(window, windowed, inWindow); }))
            << "round " << round << ": " << geometry(window, folder) << "\n"
            << output();
    }
}

TEST_F(FullScreenTest, UnderAWindowManagerLeavingGivesAMaximisedWindowItsStateBack) {
    if (!installed("openbox") || !installed("wmctrl") || !installed("xprop")) {
        GTEST_SKIP() << "no openbox, wmctrl or xprop";
    }
    windowManager = startProgram({"openbox"}, folder.path(), folder / "openbox.txt");
    ASSERT_TRUE(waitWhileRunning(windowManager, [&] {
        return printed({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, folder).find("window id") !=
               std::string::npos;
    })) << readFile(folder / "openbox.txt");
    const std::string window = startGame();
    ASSERT_FALSE(window.empty()) << output();
    auto state = [&] { return printed({"xprop", "-id", window, "_NET_WM_STATE"}, folder); };
    auto maximised = [&] {
        const std::string now = state();
        return now.find("MAXIMIZED_VERT") != std::string::npos &&
               now.find("MAXIMIZED_HORZ") != std::string::npos && now.find("FULLSCREEN") == std::string::npos;
    };

    ASSERT_EQ(runProgram({"wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"}), 0);
    ASSERT_TRUE(waitWhileRunning(game, maximised)) << state();
    const Geometry before = geometry(window, folder);
    ASSERT_EQ(runProgram({"xdotool", "windowactivate", "--sync", window}), 0);
    ASSERT_EQ(runProgram({"xdotool", "key", "F11"}), 0);
    ASSERT_TRUE(waitWhileRunning(game, [&] { return state().find("FULLSCREEN") != std::string::npos; }))
        << state() << output();
    ASSERT_EQ(runProgram({"xdotool", "key", "F11"}), 0);

    EXPECT_TRUE(waitWhileRunning(game, [&] { return maximised() && geometry(window, folder) == before; }))
        << state() << geometry(window, folder) << "\n"
        << output();
}

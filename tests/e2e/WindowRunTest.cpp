// Runs brisolane in a real window on a private X server (Xvfb), as a person would.

#include "ProcessRunner.h"
#include "TestFolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace {

// An Xvfb server on a display number it picks itself; stopped on destruction.
class PrivateXServer {
  public:
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1200x24", "-nolisten",  "tcp",      nullptr};
        if (::posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = 0;
        }
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t n = pid_ ? ::read(fds[0], number, sizeof number - 1) : 0;
        ::close(fds[0]);
        if (n > 0) {
            display_ = ":" + std::string(number, size_t(n - (number[n - 1] == '\n' ? 1 : 0)));
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

class WindowRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) {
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

    PrivateXServer server;
    TestFolder folder;
};

} // namespace

TEST_F(WindowRunTest, PlaysAScriptInAWindowOnTheRealTimeClock) {
    writeFile(folder / "window.script", "0 wait scene testSplash 10\n"
                                        "+0.5 host unzip ok\n"
                                        "+0 wait scene MainScreen 10\n"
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
    const std::vector<std::string> args = command({});
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    const std::string log = (folder / "output.txt").string();
    posix_spawn_file_actions_addopen(&output, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &output, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&output);
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // SDL turns the termination request into the same quit event as closing the window.
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(folder / "output.txt");
}

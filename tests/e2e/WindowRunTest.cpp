// Runs brisolane in a real window on a private X server (Xvfb), as a person would.

#include "PrivateXServer.h"
#include "ProcessRunner.h"
#include "TestFolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <thread>

extern char** environ;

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

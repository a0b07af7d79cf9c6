#pragma once
// An Xvfb server on a display number it picks itself, for tests that open real
// windows without a display; stopped on destruction.

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class PrivateXServer {
  public:
    /// True when Xvfb is installed.
    static bool available() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }

    /// Starts a server with one screen of that geometry ("WIDTHxHEIGHTxDEPTH"); display() is empty when it
    /// did not start.
    explicit PrivateXServer(const std::string& screen) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              screen.c_str(), "-nolisten",  "tcp",      nullptr};
        if (::posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = 0;
        }
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t n = pid_ ? ::read(fds[0], number, sizeof number - 1) : 0;
        ::close(fds[0]);
        if (n > 0) {
            display_ = ":" + std::string(number, static_cast<size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    /// The display name (":N"), empty when the server did not start.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

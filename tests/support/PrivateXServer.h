#pragma once
// An Xvfb server on a display number it picks itself, for tests that open real
// windows without a display; stopped on destruction.

#include "ProcessRunner.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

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
        // -noreset: what a test sets on the root window stays when its last client goes.
        pid_ = startProgram({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"});
        ::close(fds[1]);
        char number[16] = {};
        // Xvfb writes its display number once it is ready; nothing comes when it did not start.
        const ssize_t n = pid_ > 0 ? ::read(fds[0], number, sizeof number - 1) : 0;
        ::close(fds[0]);
        std::string text(number, n > 0 ? static_cast<size_t>(n) : 0);
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (!text.empty()) {
            display_ = ":" + text;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitForProgram(pid_);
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

#pragma once
// An Xvfb server on a display number it picks itself, for tests that open real
// windows without a display; stopped on destruction. Its screen can be read back.

#include "ProcessRunner.h"
#include "TestFolder.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

/// What the screen shows, as Xvfb keeps it in its frame buffer file (XWD, 32 bits a pixel).
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; ///< 0xRRGGBB, top row first

    /// The pixel at (x, y), origin top left; 0 outside.
    uint32_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * size_t(width) + size_t(x)]
                                                           : 0;
    }
};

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
                             "-nolisten", "tcp", "-noreset", "-fbdir", frameBuffer_.path().string()});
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

    /// What the screen shows now (empty when it cannot be read).
    ScreenPicture screen() const {
        const std::string file = readFile(frameBuffer_ / "Xvfb_screen0");
        auto field = [&file](size_t index) {
            const auto* b = reinterpret_cast<const unsigned char*>(file.data()) + index * 4;
            return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
        };
        constexpr size_t kFields = 25, kColorBytes = 12;
        ScreenPicture picture;
        if (file.size() < kFields * 4 || field(11) != 32) {
            return picture;
        }
        const size_t start = field(0) + field(19) * kColorBytes, stride = field(12);
        const int width = int(field(4)), height = int(field(5));
        if (file.size() < start + stride * size_t(height)) {
            return picture;
        }
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Little-endian pixels: blue, green, red, unused.
                const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + start +
                                size_t(y) * stride + size_t(x) * 4;
                picture.pixels[size_t(y) * size_t(width) + size_t(x)] =
                    uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
        }
        return picture;
    }

  private:
    TestFolder frameBuffer_;
    pid_t pid_ = 0;
    std::string display_;
};

// The generator gives the same bytes on every run; particle files and sounds have the lengths the
// game needs.

#include "ArtPack.h"
#include "assets/Manifest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

using namespace arttest;

namespace {

double key(const std::string& plist, const std::string& name) {
    const std::regex re("<key>" + name + "</key><real>([-0-9.]+)</real>");
    std::smatch m;
    return std::regex_search(plist, m, re) ? std::stod(m[1]) : std::nan("");
}

std::string text(const fs::path& path) {
    const auto bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Seconds of audio in an MPEG-1 layer III stream (CBR), frames counted one by one.
double mp3Seconds(const std::vector<uint8_t>& data) {
    static const int bitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[] = {44100, 48000, 32000, 0};
    size_t pos = 0, frames = 0;
    int rate = 44100;
    while (pos + 4 <= data.size()) {
        if (data[pos] != 0xff || (data[pos + 1] & 0xfe) != 0xfa) {
            return -1; // not a frame where one should be
        }
        const int bitrate = bitrates[data[pos + 2] >> 4] * 1000;
        rate = rates[(data[pos + 2] >> 2) & 3];
        const int padding = (data[pos + 2] >> 1) & 1;
        if (bitrate == 0 || rate == 0) {
            return -1;
        }
        pos += 144 * bitrate / rate + padding;
        ++frames;
    }
    // The first frame is the encoder's info frame and holds no audio.
    return (frames - 1) * 1152.0 / rate;
}

} // namespace

TEST(Generator, TwoRunsGiveTheSameBytes) {
    // The archive differs between runs (AES salts are random by design), so the plain folder is compared.
    const fs::path out = fs::temp_directory_path() / ("artgen_rerun_" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(runQuietly({ARTGEN_PATH, "--out", out.string(), "--no-archive", "--no-contact"}), 0);
    for (const char* set : {"art", "art2x"}) {
        size_t compared = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(buildDir() / set)) {
            const fs::path again = out / set / e.path().filename();
            ASSERT_TRUE(fs::exists(again)) << again;
            EXPECT_EQ(readFile(e.path()), readFile(again)) << e.path().filename();
            ++compared;
        }
        EXPECT_EQ(compared, static_cast<size_t>(
                                std::distance(fs::directory_iterator(out / set), fs::directory_iterator())));
    }
    fs::remove_all(out);
}

TEST(Generator, ParticleSystemsLastAsLongAsTheirUse) {
    // Background systems run forever; bursts are over well within a second; the trail covers the flight.
    for (const char* forever : {"bg_sparkle.plist", "bg.plist", "option_screen.plist"}) {
        EXPECT_EQ(key(text(artDir() / forever), "duration"), -1) << forever;
    }
    for (const char* burst :
         {"RightSel.plist", "Sparkling.plist", "SparklingDress.plist", "SparklingBg.plist"}) {
        const std::string p = text(artDir() / burst);
        const double longest = key(p, "duration") + key(p, "life") + key(p, "lifeVariance");
        EXPECT_GT(key(p, "duration"), 0) << burst;
        EXPECT_LT(longest, 0.9) << burst;
    }
    const std::string trail = text(artDir() / "MoveParticle.plist");
    EXPECT_NEAR(key(trail, "duration"), 0.5, 1e-6);
}

TEST(Generator, SoundsHaveTheirLengths) {
    const double tune = mp3Seconds(readFile(artDir() / "quillaby.mp3"));
    EXPECT_GE(tune, 30.0);
    EXPECT_LT(tune, 34.0);
    for (const char* effect : {"btn_click.mp3", "btn_click_main.mp3", "particle.mp3"}) {
        const double s = mp3Seconds(readFile(artDir() / effect));
        EXPECT_GT(s, 0.05) << effect;
        EXPECT_LT(s, 1.5) << effect;
    }
}

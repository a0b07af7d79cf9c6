// Runs brisolane headless on the generated art pack: the whole road from the
// splash into a studio, and saving pictures into the gallery.

#include "ProcessRunner.h"
#include "TestFolder.h"
#include "render/Image.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Only the presence check in SetUp uses this path: run() passes no --pack, so the program is left
// to find its pack by its own default.
const std::filesystem::path kPack = std::filesystem::path(BRISOLANE_BINARY_DIR) / "pack";

class ArtPackRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kPack / "Resources.zip")) {
            GTEST_SKIP() << "no art pack in this build";
        }
    }
    int run(const std::string& script, const std::vector<std::string>& options = {}) {
        writeFile(folder / "run.script", script);
        std::vector<std::string> argv = {BRISOLANE_PROGRAM, "--headless",
                                         "--data-dir",      (folder / "data").string(),
                                         "--script",        (folder / "run.script").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        return runProgram(argv, folder.path(), folder / "output.txt");
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    }

    TestFolder folder;
};

// The red, green and blue of a picture's pixel.
struct Rgb {
    const bl::Image& image;
    float at(int x, int y, int channel) const {
        return image.pixels()[(static_cast<size_t>(y) * image.width() + x) * 4 + channel];
    }
};

// Mean difference per channel between a picture and another of twice its size reduced by 2x2 averages.
double meanDifferenceToHalved(const bl::Image& small, const bl::Image& large) {
    const Rgb s{small}, l{large};
    double sum = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                const float halved = (l.at(2 * x, 2 * y, c) + l.at(2 * x + 1, 2 * y, c) +
                                      l.at(2 * x, 2 * y + 1, c) + l.at(2 * x + 1, 2 * y + 1, c)) /
                                     4;
                sum += std::abs(halved - s.at(x, y, c));
            }
        }
    }
    return sum / (3.0 * small.width() * small.height());
}

// How sharp a picture is: the mean of its second differences (a blurred or magnified picture changes
// evenly from pixel to pixel, an edge drawn at full resolution does not). `magnified` 2 measures the picture
// magnified twice by bilinear steps, as a surface shows 1x art at twice its size.
double sharpness(const bl::Image& picture, int magnified) {
    const Rgb p{picture};
    auto value = [&](int x, int y, int c) {
        const float sx = std::max(0.0f, (x + 0.5f) / magnified - 0.5f),
                    sy = std::max(0.0f, (y + 0.5f) / magnified - 0.5f);
        const int x0 = std::min(static_cast<int>(sx), picture.width() - 2),
                  y0 = std::min(static_cast<int>(sy), picture.height() - 2);
        const float fx = sx - x0, fy = sy - y0;
        return (p.at(x0, y0, c) * (1 - fx) + p.at(x0 + 1, y0, c) * fx) * (1 - fy) +
               (p.at(x0, y0 + 1, c) * (1 - fx) + p.at(x0 + 1, y0 + 1, c) * fx) * fy;
    };
    const int w = picture.width() * magnified, h = picture.height() * magnified;
    double sum = 0;
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(4 * value(x, y, c) - value(x - 1, y, c) - value(x + 1, y, c) -
                                value(x, y - 1, c) - value(x, y + 1, c));
            }
        }
    }
    return sum / (3.0 * w * h);
}

} // namespace

TEST_F(ArtPackRunTest, TwiceTheDesignSizeShowsThe2xSetWithTheLayoutOfThe1xScreenSharper) {
    if (!std::filesystem::exists(kPack / "2x" / "Resources.zip")) {
        GTEST_SKIP() << "no 2x art set in this build";
    }
    const std::string script = "0 wait scene MainScreen 10\n"
                               "+2 tap 550 470\n" // play
                               "+0 wait scene LevelScreen 10\n"
                               "+1.5 tap 168 924\n" // the dress-up studio
                               "+0 wait scene DressupView 10\n"
                               "+2 tap 707 604\n" // the second dress
                               "+1 shot studio.png\n"
                               "+0 dump studio.json\n";
    ASSERT_EQ(run(script), 0) << readFile(folder / "output.txt");
    std::filesystem::rename(folder / "studio.png", folder / "studio1x.png");
    EXPECT_NE(readFile(folder / "studio.json").find(R"("window":{"w":768,"h":1024,"content_scale":1})"),
              std::string::npos);
    ASSERT_EQ(run(script, {"--size", "1536x2048"}), 0) << readFile(folder / "output.txt");
    EXPECT_NE(readFile(folder / "studio.json").find(R"("window":{"w":1536,"h":2048,"content_scale":2})"),
              std::string::npos);

    std::optional<bl::Image> small = bl::Image::load((folder / "studio1x.png").string());
    std::optional<bl::Image> large = bl::Image::load((folder / "studio.png").string());
    ASSERT_TRUE(small && large);
    ASSERT_EQ(large->width(), 2 * small->width());
    ASSERT_EQ(large->height(), 2 * small->height());
    // The same screen: halved, the 2x picture is the 1x one but for edges and antialiasing.
    EXPECT_LT(meanDifferenceToHalved(*small, *large), 1.5);
    // Sharper: more change from pixel to pixel than the 1x screen magnified.
    EXPECT_GT(sharpness(*large, 1), 1.5 * sharpness(*small, 2));
}

TEST_F(ArtPackRunTest, TwoSavesInTheDressUpStudioGiveTwoGalleryPictures) {
    // Each wait names the scene that the tap before it should open. A tap that misses its button
    // therefore fails the run at that wait, and no later tap is blamed for it.
    const int status = run("0 wait scene MainScreen 10\n"
                           "+2 tap 550 470\n" // play
                           "+0 wait scene LevelScreen 10\n"
                           "+1.5 tap 168 924\n" // the dress-up studio
                           "+0 wait scene DressupView 10\n"
                           "+1 tap 709 966\n"   // the toolbar opens
                           "+1 tap 402 966\n"   // save
                           "+1.5 tap 402 966\n" // save again
                           "+1.5 dump saved.json\n"
                           "+0 shot saved.png\n");

    ASSERT_EQ(status, 0) << readFile(folder / "output.txt");
    const auto gallery = folder / "data/Pictures/Brisolane";
    EXPECT_TRUE(std::filesystem::exists(gallery / "Brisolane-0001.jpg"));
    // The second number shows that the second save did not overwrite the first, and the missing
    // third that two taps made no more than two files.
    EXPECT_TRUE(std::filesystem::exists(gallery / "Brisolane-0002.jpg"));
    EXPECT_FALSE(std::filesystem::exists(gallery / "Brisolane-0003.jpg"));
    const std::string dump = readFile(folder / "saved.json");
    EXPECT_EQ(count(dump, R"({"method":"saveImageToLibrary","args":[]})"), 2u);
    EXPECT_EQ(
        count(dump, R"({"title":"Image Downloaded...","text":"Image has been downloaded to Gallery..."})"),
        2u);
    // The studio is entered once: saving must not leave the scene and come back to it.
    EXPECT_EQ(count(dump, R"({"method":"setCurrentScreen","args":["DressupView","DressupView"]})"), 1u);
    // FF D8 opens every JPEG stream, so the file holds picture data and is not just an empty file
    // with the right name.
    EXPECT_EQ(readFile(gallery / "Brisolane-0002.jpg").substr(0, 2), "\xFF\xD8");
}

// Runs brisolane headless on the generated art pack: the whole road from the
// splash into a studio, and saving pictures into the gallery.

#include "ProcessRunner.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace {

// Only the presence check in SetUp uses this path: run() passes no --pack, so the program is left
// to find its pack by its own default.
const std::filesystem::path kPack = std::filesystem::path(BRISOLANE_BINARY_DIR) / "pack";

class ArtPackRunTest : public ::testing::Test {
  protected:
    // A skip raised in SetUp also keeps the test body from running, so a build without the art
    // pack reports a skip and not a failure.
    void SetUp() override {
        if (!std::filesystem::exists(kPack / "Resources.zip")) {
            GTEST_SKIP() << "no art pack in this build";
        }
    }
    // Gives back the program's exit status. The data directory lies in the test's own folder, and
    // that folder is also the working directory, so relative names in a script, such as
    // saved.json, land where the assertions read them.
    int run(const std::string& script) {
        writeFile(folder / "run.script", script);
        return runProgram({BRISOLANE_PROGRAM, "--headless", "--data-dir", (folder / "data").string(),
                           "--script", (folder / "run.script").string()},
                          folder.path(), folder / "output.txt");
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t found = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    }

    TestFolder folder;
};

} // namespace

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

// Runs brisolane headless on the generated art pack into the make-up studio
// and applies a hair style there, as a player would.

#include "ProcessRunner.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace {

// Used for the presence check alone; the command line below names no pack.
const std::filesystem::path kPack = std::filesystem::path(BRISOLANE_BINARY_DIR) / "pack";

TEST(MakeupRunTest, TheModeSelectionOpensTheMakeUpStudioWhereAHairStyleLands) {
    if (!std::filesystem::exists(kPack / "Resources.zip")) {
        GTEST_SKIP() << "no art pack in this build";
    }
    TestFolder folder;
    // The taps are fixed screen positions, so moving a button in the menu, the mode selection or
    // the studio means changing them here. The waits between them tell which screen was not
    // reached.
    writeFile(folder / "run.script", "0 wait scene MainScreen 10\n"
                                     "+2 tap 550 470\n" // play
                                     "+0 wait scene LevelScreen 10\n"
                                     "+1.5 tap 317 352\n" // the make-up studio
                                     "+0 wait scene MakeUpView 10\n"
                                     "+2 tap 707 553\n" // the second hair style
                                     "+1 dump makeup.json\n");
    const int status = runProgram({BRISOLANE_PROGRAM, "--headless", "--data-dir", (folder / "data").string(),
                                   "--script", (folder / "run.script").string()},
                                  folder.path(), folder / "output.txt");

    ASSERT_EQ(status, 0) << readFile(folder / "output.txt");
    const std::string dump = readFile(folder / "makeup.json");
    EXPECT_NE(dump.find(R"("scene":"MakeUpView")"), std::string::npos);
    // The game starts with hair style 1, so a 2 can only come from the tap. The comma in the
    // pattern keeps 20 and above from matching.
    EXPECT_NE(dump.find(R"("HairNo":2,)"), std::string::npos);
    EXPECT_NE(dump.find(R"({"method":"setCurrentScreen","args":["MakeUpView","MakeUpView"]})"),
              std::string::npos);
    // The choice has to show as well as be stored: the dump must name the picture of the second
    // style.
    EXPECT_NE(dump.find("makeup_hairstyle_2.png"), std::string::npos);
    // The logged tag ties the change to the button that was tapped.
    EXPECT_NE(dump.find("onOptionButtonCallback tag : 502"), std::string::npos);
}

} // namespace

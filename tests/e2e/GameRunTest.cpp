// Runs the brisolane program headless with scripts, as tests and reviewers use it.

#include "ProcessRunner.h"
#include "TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

const std::string kPassword = "Tq3LmZ8xW1vB6nR4yK9pC2sD7fG5hJ0a";

// A small pack of our own: the archive with a few resources, and its settings.
void writePack(const std::filesystem::path& pack, const std::string& settingsPassword) {
    std::filesystem::create_directories(pack);
    int error = 0;
    // ZIP_TRUNCATE drops whatever an archive of that name held, so the pack has just the entries
    // added below.
    zip_t* archive = zip_open((pack / "Resources.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // The last argument 0 of zip_source_buffer leaves the bytes owned by the caller, and libzip
    // reads them only in zip_close, so they have to stay alive until then.
    static const std::string bytes = "resource bytes";
    for (const char* name : {"default_title.png", "atlas/MainScreen.plist"}) {
        const zip_int64_t index =
            zip_file_add(archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
        // Encryption is set entry by entry. It always uses kPassword, whatever settingsPassword
        // says, which is how a caller makes a pack whose settings do not open its archive.
        zip_file_set_encryption(archive, index, ZIP_EM_AES_256, kPassword.c_str());
    }
    // The archive is compressed, encrypted and written here; the calls above only queue the work,
    // so their effect shows up in this result.
    ASSERT_EQ(zip_close(archive), 0);
    writeFile(pack / "pack.settings", "archive_password=" + settingsPassword + "\n");
}

// The status starts at -1, which is none of the exit codes 0, 1 and 2 that the tests expect.
struct RunResult {
    int status = -1;
    std::string output;
};

class GameRunTest : public ::testing::Test {
  protected:
    // Runs the program to its end and collects its status and output. Script and output files are
    // overwritten by each call, but the data directory stays, so a second run in the same test
    // sees what the first one left there. The extra options go after the fixed ones.
    RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        writeFile(folder / "run.script", script);
        std::vector<std::string> argv = {BRISOLANE_PROGRAM, "--headless",
                                         "--pack",          (folder / "pack").string(),
                                         "--data-dir",      (folder / "data").string(),
                                         "--script",        (folder / "run.script").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        RunResult result;
        result.status = runProgram(argv, folder.path(), folder / "output.txt");
        result.output = readFile(folder / "output.txt");
        return result;
    }

    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    TestFolder folder;
};

// Width and height from a PNG file's header, or 0 x 0 when it is not one.
std::pair<int, int> pngSize(const std::string& png) {
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. The length is checked first, so word() never reads beyond
    // the end.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return {0, 0};
    }
    const auto word = [&](size_t at) {
        int value = 0;
        for (size_t i = 0; i < 4; ++i) {
            // PNG numbers have their high byte first: 00 00 01 80 gives 1 * 256 + 128 = 384.
            // Without the cast a signed char of 0x80 or more would turn negative and set all the
            // higher bits.
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        }
        return value;
    };
    return {word(16), word(20)};
}

} // namespace

TEST_F(GameRunTest, TheSplashExtractsTheResourcesAndLeadsToTheMainMenu) {
    writePack(folder / "pack", kPassword);

    // The first wait has to catch the splash while it is still up, for the picture; the second
    // then follows the extraction to the menu.
    const RunResult result = run("0 wait scene testSplash 5\n"
                                 "+0 shot shots/splash.png\n"
                                 "0 wait scene MainScreen 10\n"
                                 "+0.1 dump out/menu.json\n",
                                 {"--size", "384x512"});

    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(pngSize(readFile(folder / "shots/splash.png")), std::make_pair(384, 512));
    const std::string dump = readFile(folder / "out/menu.json");
    EXPECT_TRUE(contains(dump, R"("scene":"MainScreen")")) << dump.substr(0, 300);
    // The dump records the host call but masks its argument; the last check of this test looks for
    // the password itself in both the output and the dump.
    EXPECT_TRUE(contains(dump, R"({"method":"unzipResources","args":["<hidden>"]})"));
    EXPECT_TRUE(contains(dump, R"({"method":"setCurrentScreen","args":["MainScreen","MainScreen"]})"));
    // Most of these only need to be present. Two also fix a starting state: hair style 1, and no
    // alert raised on the way through the splash.
    for (const char* key : {"\"time\":", "\"frame\":", "\"look\":{\"HairNo\":1", "\"alerts\":[]",
                            "\"audio\":{", "\"log\":[", "\"nodes\":{\"type\":\"Scene\""}) {
        EXPECT_TRUE(contains(dump, key)) << key;
    }
    // The entry keeps its folder inside the archive, and its content shows that it was really
    // decrypted.
    EXPECT_EQ(readFile(folder / "data/cache/Resources/atlas/MainScreen.plist"), "resource bytes");
    EXPECT_TRUE(
        contains(readFile(folder / "data/analytics.jsonl"), R"("event":"screen","name":"MainScreen")"));
    EXPECT_FALSE(contains(result.output + dump, kPassword)) << "the password is never logged";
}

TEST_F(GameRunTest, AWrongPasswordKeepsTheSplashWithItsAlertAndFailsTheWait) {
    // This password is as long as the real one, 32 characters, so it is refused for its content
    // and not for its length.
    writePack(folder / "pack", "WrongWrongWrongWrongWrongWrong12");

    const RunResult result = run("0 wait scene testSplash 5\n"
                                 "3 dump splash.json\n"
                                 "+0 wait scene MainScreen 2\n");

    // The wait for the menu runs out after 2 seconds and fails the run with 1. The dump is taken
    // before that, as nothing after a failed wait can be relied on.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.output, "wrong password")) << result.output;
    const std::string dump = readFile(folder / "splash.json");
    EXPECT_TRUE(contains(dump, R"("scene":"testSplash")"));
    EXPECT_TRUE(contains(
        dump,
        R"({"title":"","text":"There is some problem in downloading the Image. Please restart game"})"));
    // A failed extraction leaves no resource folder behind that could pass for a finished one.
    EXPECT_FALSE(std::filesystem::exists(folder / "data/cache/Resources"));
}

TEST_F(GameRunTest, HostCallbacksFromTheScriptReachTheGame) {
    writePack(folder / "pack", kPassword);

    // The script plays the host's part here, answering with a success, a failure and a scale
    // without any save having been asked for.
    const RunResult result = run("0 wait scene MainScreen 10\n"
                                 "+0 host image ok\n"
                                 "+0 host image fail\n"
                                 "+0 host scale 0.5\n"
                                 "+1 dump after.json\n"
                                 "+0 quit\n"
                                 "+5 shot never.png\n");

    ASSERT_EQ(result.status, 0) << result.output;
    const std::string dump = readFile(folder / "after.json");
    EXPECT_TRUE(contains(
        dump, R"({"title":"Image Downloaded...","text":"Image has been downloaded to Gallery..."})"));
    EXPECT_TRUE(contains(
        dump, R"("text":"There is some problem in downloading the Image. Please try after some time.")"));
    EXPECT_TRUE(contains(dump, R"("nodes":{"type":"Scene","name":"","visible":true,"opacity":255,)"));
    // The host's scale reaches the height only: the width stays at 1.
    EXPECT_TRUE(contains(dump, R"("scale_x":1,"scale_y":0.5,)")) << dump.substr(dump.find("\"nodes\""), 200);
    EXPECT_TRUE(contains(result.output, "0.500000 View Scale"));
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png")) << "quit ends the run";
}

TEST_F(GameRunTest, BadScriptsAndOptionsAreRefusedBeforeTheGameStarts) {
    writePack(folder / "pack", kPassword);
    EXPECT_EQ(run("0 tap 1\n").status, 2);
    EXPECT_EQ(run("0 quit\n", {"--size", "0x10"}).status, 2);
    EXPECT_EQ(run("0 quit\n", {"--bogus"}).status, 2);
    const RunResult folderScript = run("0 quit\n", {"--script", folder.path().string()});
    EXPECT_EQ(folderScript.status, 2);
    EXPECT_TRUE(contains(folderScript.output, "it is a folder")) << folderScript.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST_F(GameRunTest, FramesEndTheRunAndARunCutShortOfItsScriptFails) {
    writePack(folder / "pack", kPassword);
    // Thirty frames are over long before second 100, so the quit step is never reached and the run
    // counts as cut short.
    EXPECT_EQ(run("100 quit\n", {"--frames", "30"}).status, 1);

    writeFile(folder / "empty.script", "");
    // Started directly because run() always passes --script. With no script there is nothing to
    // cut short, so reaching the frame limit is a normal end with status 0.
    const int status = runProgram({BRISOLANE_PROGRAM, "--headless", "--frames", "30", "--pack",
                                   (folder / "pack").string(), "--data-dir", (folder / "data").string()},
                                  folder.path(), folder / "output.txt");
    EXPECT_EQ(status, 0) << readFile(folder / "output.txt");
}

TEST_F(GameRunTest, ScriptTimesComeDueWhileTheGameIsInTheBackground) {
    writePack(folder / "pack", kPassword);
    // The frame limit bounds a script that never comes due: a frame in the background is at
    // least 1/60 s of the wall clock, so 600 of them outlast the script's 0.3 s many times over.
    const RunResult back = run("0 wait scene MainScreen 10\n"
                               "+0 app background\n"
                               "+0.3 app foreground\n"
                               "+0.1 quit\n",
                               {"--frames", "600"});
    EXPECT_EQ(back.status, 0) << back.output;

    const RunResult waiting = run("0 wait scene MainScreen 10\n"
                                  "+0 app background\n"
                                  "+0 wait scene NoSuchScreen 0.3\n",
                                  {"--frames", "600"});
    EXPECT_EQ(waiting.status, 1) << waiting.output;
    EXPECT_TRUE(contains(waiting.output, "the screen NoSuchScreen did not come within")) << waiting.output;
}

TEST_F(GameRunTest, ATerminationRequestCutsTheScriptShortAndFailsTheRun) {
    writePack(folder / "pack", kPassword);
    writeFile(folder / "run.script", "0 wait scene MainScreen 10\n"
                                     "+100000 quit\n");
    // startProgram returns while the game is still running, which leaves the test free to signal
    // it; the quit step is far enough away that the script cannot end first.
    const pid_t pid =
        startProgram({BRISOLANE_PROGRAM, "--headless", "--pack", (folder / "pack").string(), "--data-dir",
                      (folder / "data").string(), "--script", (folder / "run.script").string()},
                     folder.path(), folder / "output.txt");
    ASSERT_GT(pid, 0);
    // The signal waits for this output so that it meets a game that is already up. If the text
    // never comes, SIGKILL makes sure that waitForProgram returns.
    const bool running = waitForOutput(pid, folder / "output.txt", "rating prompt: ready");
    ::kill(pid, running ? SIGTERM : SIGKILL);
    const int status = waitForProgram(pid);
    const std::string output = readFile(folder / "output.txt");

    // Asserted only after the process has been waited for, so a failure here leaves no game
    // running.
    ASSERT_TRUE(running) << output;
    // Status 1 means that the game handled the request and exited by itself; death by SIGTERM
    // would show as 128 + 15 = 143.
    EXPECT_EQ(status, 1) << output;
    EXPECT_TRUE(contains(output, "the run ended before its script did")) << output;
}

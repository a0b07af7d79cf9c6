#include "DesktopServices.h"

#include "TestFolder.h"
#include "core/Director.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>
#include <sys/wait.h>
#include <zip.h>

using host::DataFolders;
using host::DesktopServices;
using host::Gallery;

namespace {

class DesktopServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Director, the message history and zipFlag belong to the whole process; without this,
        // what an earlier test left there would show up in this one's checks.
        bl::Director::instance().reset();
        bl::MessageBox::clearHistory();
        zipFlag = 0;
    }
    void TearDown() override { bl::Director::instance().reset(); }

    // The alerts the callbacks handed to the drawing thread, once a frame has run.
    static std::vector<bl::MessageBoxEntry> alertsAfterAFrame() {
        // One pass of the main loop is enough to deliver every alert queued so far.
        bl::Director::instance().mainLoop();
        return bl::MessageBox::history();
    }

    TestFolder folder;
    // Built from folder.path(), so it must stay declared after folder.
    DataFolders folders = DataFolders::under(folder.path() / "data");
};

// A grown-up at the dialogs: answers the gate's sum right, presses the first button of anything else,
// and remembers every text.
class GrownUp {
  public:
    // The returned function keeps a pointer to this object, so a GrownUp must outlive the services
    // that show dialogs through it.
    host::Dialogs::Shower shower() {
        return [this](const host::DialogRequest& request) {
            // Dialogs may be shown on another thread while the test waits in textsOnce, so the
            // texts are touched only under the lock.
            std::lock_guard lock(mutex_);
            texts_.push_back(request.text);
            changed_.notify_all();
            std::smatch sum;
            if (!std::regex_search(request.text, sum, std::regex(R"(How much is (\d+) \+ (\d+)\?)"))) {
                return 0;
            }
            // For "How much is 7 + 5?" the two captures are "7" and "5" and the answer is "12";
            // the position of the button with that label is returned. If no button carries it, the
            // result is the number of buttons, one past the last.
            const std::string answer = std::to_string(std::stoi(sum[1]) + std::stoi(sum[2]));
            return int(std::find(request.buttons.begin(), request.buttons.end(), answer) -
                       request.buttons.begin());
        };
    }
    /// The texts once that many dialogs were shown.
    std::vector<std::string> textsOnce(size_t count) {
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping, so dialogs shown before this call count too.
        // The wait has no time limit: it ends only when enough dialogs have come.
        changed_.wait(lock, [&] { return texts_.size() >= count; });
        return texts_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
};

// Puts a folder of programs in place of the PATH while alive.
class ProgramsOnly {
  public:
    // The old value is kept as a string of its own, because the pointer from getenv may no longer
    // hold after setenv.
    explicit ProgramsOnly(const std::filesystem::path& folder) : saved_(std::getenv("PATH")) {
        std::filesystem::create_directories(folder);
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~ProgramsOnly() { ::setenv("PATH", saved_.c_str(), 1); }
    // A copy would put PATH back a second time, at the end of its own life.
    ProgramsOnly(const ProgramsOnly&) = delete;
    ProgramsOnly& operator=(const ProgramsOnly&) = delete;

  private:
    std::string saved_;
};

} // namespace

TEST_F(DesktopServicesTest, ShareWithoutAPictureOpenerOrWithOneThatFailsTellsThePlayer) {
    struct Case {
        const char* name;
        const char* opener; // the script standing in for xdg-open; null for none
        const char* told;
    };
    const Case cases[] = {
        {"no opener", nullptr, "there is no program to show pictures"},
        {"an opener that fails", "#!/bin/sh\nexit 4\n", "the picture viewer failed"},
    };
    for (const Case& c : cases) {
        // Each case has its own folder, bin-empty or bin-failing, so the script of one is never
        // found by the other.
        const std::filesystem::path bin = folder / (std::string("bin-") + (c.opener ? "failing" : "empty"));
        if (c.opener) {
            writeFile(bin / "xdg-open", c.opener);
            // A script without the execute permission would not be run from PATH, and the case
            // would no longer test an opener that exits with 4.
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        // Declared outside the inner block so that it is still alive when the services, which hold
        // its shower, are destroyed.
        GrownUp grownUp;
        {
            // Comes before the services, so PATH is put back only after they are gone.
            const ProgramsOnly path(bin);
            DesktopServices services(folders, folder / "pack", true, grownUp.shower());
            services.openShareActivityWithScore(0);
            // The first dialog is the one before sharing, which GrownUp gets past; the second must
            // name both the problem and the path of the picture, so the player can still find it.
            const std::vector<std::string> texts = grownUp.textsOnce(2);
            host::Dialogs::waitUntilIdle();
            ASSERT_EQ(texts.size(), 2u) << c.name;
            EXPECT_NE(texts[1].find(c.told), std::string::npos) << c.name << ": " << texts[1];
            EXPECT_NE(texts[1].find((folders.writable / "my_image.jpg").string()), std::string::npos)
                << texts[1];
        }
    }
}

TEST_F(DesktopServicesTest, TheShareIsOverOnlyOnceItsGateIsAnsweredOrAtOnceWithoutADisplay) {
    bool finished = false;
    const auto share = [&](DesktopServices& services) {
        finished = false;
        NativeInterface::setHost(&services);
        NativeInterface::OpenShareActivityWithScore(0, [&] { finished = true; });
    };

    {
        DesktopServices headless(folders, folder / "pack", false);
        share(headless);
        bl::Director::instance().mainLoop();
        EXPECT_TRUE(finished) << "no gate can be shown";
        NativeInterface::setHost(nullptr);
    }

    // A grown-up who takes a while over the gate, then cancels it.
    std::promise<void> decided;
    std::shared_future<void> decision = decided.get_future().share();
    DesktopServices services(folders, folder / "pack", true, [decision](const host::DialogRequest& request) {
        decision.wait();
        return int(request.buttons.size()) - 1;
    });
    share(services);
    for (int frame = 0; frame < 3; ++frame) {
        bl::Director::instance().mainLoop();
    }
    EXPECT_FALSE(finished) << "the gate is up";
    decided.set_value();
    host::Dialogs::waitUntilIdle();
    bl::Director::instance().mainLoop();
    EXPECT_TRUE(finished);
    NativeInterface::setHost(nullptr);
}

// Hands wait statuses straight to shareProblem, so no program is started. Exit codes 2, 3 and 4
// give a message; exit codes 0 and 7 and an ending by signal give none.
TEST(DesktopServicesShare, OnlyTheOpenersOwnFailuresAreReported) {
    struct Case {
        int waitStatus;
        std::optional<std::string> told;
    };
    const Case cases[] = {
        {W_EXITCODE(0, 0), std::nullopt},                           // shown
        {W_EXITCODE(3, 0), "there is no program to show pictures"}, // no tool for pictures
        {W_EXITCODE(4, 0), "the picture viewer failed"},            // the opening failed
        {W_EXITCODE(2, 0), "the picture viewer failed"},            // the file is gone
        {W_EXITCODE(0, SIGTERM), std::nullopt},                     // a viewer the player closed
        {W_EXITCODE(0, SIGHUP), std::nullopt},                      // likewise
        {W_EXITCODE(7, 0), std::nullopt},                           // the viewer's own ending
    };
    for (const Case& c : cases) {
        // A failed check prints the raw status, in which the exit code sits eight bits up: 768
        // stands for exit code 3, while 15 stands for SIGTERM.
        EXPECT_EQ(DesktopServices::shareProblem(c.waitStatus), c.told) << c.waitStatus;
    }
}

TEST_F(DesktopServicesTest, TwoSavesGiveTwoGalleryFilesAndTwoReports) {
    DesktopServices services(folders, folder / "pack", false);
    // The picture starts like a JPEG because the gallery turns away files that do not; the rest is
    // filler, and the word added at each save tells the files apart.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, 'j');

    writeFile(folders.writable / "my_image.jpg", jpeg + "one");
    services.saveImageToLibrary();
    services.waitUntilIdle();
    writeFile(folders.writable / "my_image.jpg", jpeg + "two");
    services.saveImageToLibrary();
    services.waitUntilIdle();

    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0001.jpg"), jpeg + "one");
    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0002.jpg"), jpeg + "two");
    const bl::MessageBoxEntry downloaded{"Image Downloaded...", "Image has been downloaded to Gallery..."};
    // Both reports come out of a single frame, one for each save, and equal alerts are not merged.
    EXPECT_EQ(alertsAfterAFrame(), (std::vector<bl::MessageBoxEntry>{downloaded, downloaded}));
}

TEST_F(DesktopServicesTest, ASaveCopiesThePictureItWasAskedForThoughTheNextReplacesItAtOnce) {
    DesktopServices services(folders, folder / "pack", false);
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(100, 'j');
    writeFile(folder / "before.jpg", jpeg + "before");
    // Takes number 0001, so the two saves below must land on 0002 and 0003.
    Gallery(folders.gallery).add(folder / "before.jpg"); // an earlier picture, never overwritten

    writeFile(folders.writable / "my_image.jpg", jpeg + "one");
    services.saveImageToLibrary();
    // There is no wait before this line. For 0002 to hold "one", the save has to secure the
    // picture during the call and not when its copy runs later.
    writeFile(folders.writable / "my_image.jpg", jpeg + "two"); // the next save, before the copy ran
    services.saveImageToLibrary();
    services.waitUntilIdle();

    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0001.jpg"), jpeg + "before");
    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0002.jpg"), jpeg + "one");
    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0003.jpg"), jpeg + "two");
}

// Nothing has written my_image.jpg here, so the save must end in the failure alert and leave no
// numbered file behind.
TEST_F(DesktopServicesTest, ASaveWithoutAPictureReportsFailure) {
    DesktopServices services(folders, folder / "pack", false);
    services.saveImageToLibrary();
    services.waitUntilIdle();
    EXPECT_EQ(alertsAfterAFrame(),
              (std::vector<bl::MessageBoxEntry>{
                  {"", "There is some problem in downloading the Image. Please try after some time."}}));
    EXPECT_FALSE(std::filesystem::exists(folders.gallery / "Brisolane-0001.jpg"));
}

TEST_F(DesktopServicesTest, ExtractionRunsOnTheWorkerAndAnswersThroughTheCallback) {
    int error = 0;
    std::filesystem::create_directories(folder / "pack");
    zip_t* archive = zip_open((folder / "pack/Resources.zip").c_str(), ZIP_CREATE, &error);
    // libzip reads this buffer only when the archive is closed and, with 0 as the last argument of
    // zip_source_buffer, does not take it over, so the string must live until zip_close.
    const std::string bytes = "png";
    const zip_int64_t index =
        zip_file_add(archive, "a.png", zip_source_buffer(archive, bytes.data(), 3, 0), 0);
    zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "right");
    ASSERT_EQ(zip_close(archive), 0);
    DesktopServices services(folders, folder / "pack", false);

    // The wrong password goes first, while the flag is still 0; after a success a flag of 1 could
    // not show that this attempt failed.
    services.unzipResources("wrong");
    services.waitUntilIdle();
    EXPECT_EQ(zipFlag.load(), 0);
    services.unzipResources("right");
    services.waitUntilIdle();

    EXPECT_EQ(zipFlag.load(), 1);
    EXPECT_EQ(readFile(folders.cache / "Resources/a.png"), "png");
    EXPECT_EQ(services.cachePath(), folders.cache.string());
    // Two extractions give one alert, that of the wrong password; the success only raises the
    // flag.
    EXPECT_EQ(alertsAfterAFrame(),
              (std::vector<bl::MessageBoxEntry>{
                  {"", "There is some problem in downloading the Image. Please restart game"}}));
}

TEST_F(DesktopServicesTest, AnalyticsGoToTheLocalLog) {
    DesktopServices services(folders, folder / "pack", false);
    services.initAnalytics();
    services.setUserProperty("Brisolane", "");
    services.setCurrentScreen("LevelScreen", "LevelScreen");
    // Read without waiting: the events must already be in the file when the calls return.
    const std::string log = readFile(folders.analytics);
    EXPECT_NE(log.find(R"("event":"init")"), std::string::npos);
    EXPECT_NE(log.find(R"("event":"user_property","name":"Brisolane","value":"")"), std::string::npos);
    EXPECT_NE(log.find(R"("event":"screen","name":"LevelScreen","class":"LevelScreen")"), std::string::npos);
}

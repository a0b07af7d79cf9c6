// Saves into galleries and data folders that cannot take the picture: each reports the failure to
// the player, leaves no partial file and keeps every earlier picture.

#include "DesktopServices.h"
#include "SmallDisk.h"
#include "TestFolder.h"
#include "core/Director.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using host::DataFolders;
using host::DesktopServices;

namespace {

// The length of 4 is given for the opening bytes and the total is 20006, well over the 4096-byte
// limit that fill() may set. Tests append a word such as "new" to tell pictures apart.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(20000, 'j') + "\xFF\xD9";
const bl::MessageBoxEntry kSaved{"Image Downloaded...", "Image has been downloaded to Gallery..."};
const bl::MessageBoxEntry kFailed{
    "", "There is some problem in downloading the Image. Please try after some time."};

// Runs saves against a prepared data folder. The Director and the alert history are shared by the
// whole process, so they are reset around each test.
class SaveFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        bl::Director::instance().reset();
        bl::MessageBox::clearHistory();
    }
    void TearDown() override {
        // The limit applies to the whole process, so leaving it in place would make later tests
        // fail on their own files.
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &savedLimit_);
        }
        bl::Director::instance().reset();
    }

    // Fills the small disk; where none could be mounted, a file size limit makes writes fail alike.
    void fill(const SmallDisk& disk) {
        if (disk.mounted()) {
            disk.fill();
            return;
        }
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &savedLimit_), 0);
        // Without this the first write past the limit would kill the test process instead of
        // returning an error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = savedLimit_;
        // Short files still fit in 4096 bytes, but a 20006-byte picture fails partway, which is
        // when a partial file could be left behind.
        small.rlim_cur = 4096;
        limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
        ASSERT_TRUE(limited_);
    }

    // One save of the snapshot through the host, and the alert it ends in.
    bl::MessageBoxEntry save() {
        bl::MessageBox::clearHistory();
        DesktopServices services(folders, folder / "pack", false);
        services.saveImageToLibrary();
        // The order matters: the worker has to finish first, so that its answer is waiting when
        // the single turn of the main loop delivers the alert.
        services.waitUntilIdle();
        bl::Director::instance().mainLoop();
        const auto alerts = bl::MessageBox::history();
        // Any count other than one becomes an entry such as "0 alerts", which equals neither
        // expected alert and shows the count in the failure text.
        return alerts.size() == 1 ? alerts[0]
                                  : bl::MessageBoxEntry{"?", std::to_string(alerts.size()) + " alerts"};
    }

    // An earlier picture in the gallery that every failure must keep.
    void keepEarlierPicture() { writeFile(folders.gallery / "Brisolane-0001.jpg", kJpeg + "earlier"); }
    // The listing catches a partial or temporary file, the content check an earlier picture that
    // was overwritten.
    void expectOnlyTheEarlierPicture() {
        EXPECT_EQ(listTree(folders.gallery), std::vector<std::string>{"Brisolane-0001.jpg"});
        EXPECT_EQ(readFile(folders.gallery / "Brisolane-0001.jpg"), kJpeg + "earlier");
    }

    // Must stay declared before folders, whose initializer uses its path.
    TestFolder folder;
    DataFolders folders = DataFolders::under(folder.path() / "data");
    rlimit savedLimit_{};
    bool limited_ = false;
};

} // namespace

TEST_F(SaveFaults, AFullDiskFailsAndKeepsTheEarlierPictures) {
    // Mounted before any file is written, since a mount hides what its folder held before.
    SmallDisk disk(folder / "data", 256 * 1024);
    writeFile(folders.writable / "my_image.jpg", kJpeg + "new");
    keepEarlierPicture();
    fill(disk);

    EXPECT_EQ(save(), kFailed);
    expectOnlyTheEarlierPicture();
}

TEST_F(SaveFaults, ADataFolderFilledBetweenTwoSavesFailsTheSecond) {
    SmallDisk disk(folder / "data", 256 * 1024);
    // The disk still has room here, so the first save succeeds and becomes Brisolane-0001.jpg, the
    // picture that the failures below must keep.
    writeFile(folders.writable / "my_image.jpg", kJpeg + "first");
    EXPECT_EQ(save(), kSaved);
    fill(disk);
    // The engine's own write of the next snapshot fails too and keeps the first one whole.
    EXPECT_FALSE(bl::FileUtils::writeFileAtomically((folders.writable / "my_image.jpg").string(),
                                                    kJpeg.data(), kJpeg.size()));
    // A single name in the listing means that the failed atomic write cleaned up its temporary
    // file.
    EXPECT_EQ(listTree(folders.writable), std::vector<std::string>{"my_image.jpg"});

    EXPECT_EQ(save(), kFailed);
    EXPECT_EQ(listTree(folders.gallery), std::vector<std::string>{"Brisolane-0001.jpg"});
    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0001.jpg"), kJpeg + "first");
}

TEST_F(SaveFaults, AReadOnlyGalleryFailsAndKeepsTheEarlierPictures) {
    namespace fs = std::filesystem;
    // Covers the gallery alone, so the snapshot stays readable and the failure can come from the
    // gallery only.
    SmallDisk disk(folders.gallery, 256 * 1024);
    writeFile(folders.writable / "my_image.jpg", kJpeg + "new");
    keepEarlierPicture();
    // A read-only mount stops root too; without one, folder permissions do for anyone else.
    if (disk.mounted()) {
        ASSERT_TRUE(disk.makeReadOnly());
    } else if (::geteuid() != 0) {
        // Permission bits do not stop root, which is why root without a mount skips the test.
        fs::permissions(folders.gallery, fs::perms::owner_write, fs::perm_options::remove);
    } else {
        GTEST_SKIP() << disk.why();
    }

    EXPECT_EQ(save(), kFailed);
    expectOnlyTheEarlierPicture();
    if (!disk.mounted()) {
        // Without write permission on the folder, its picture could not be deleted afterwards by
        // an ordinary user.
        fs::permissions(folders.gallery, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(SaveFaults, AGalleryThatIsAFileOrADanglingLinkFailsAndStaysAsItWas) {
    writeFile(folders.writable / "my_image.jpg", kJpeg + "new");
    std::filesystem::create_directories(folders.gallery.parent_path());

    writeFile(folders.gallery, "a file where the gallery should be");
    EXPECT_EQ(save(), kFailed);
    EXPECT_EQ(readFile(folders.gallery), "a file where the gallery should be");

    std::filesystem::remove(folders.gallery);
    // The link's target does not exist. Creating the gallery through it would make the folder
    // "gone", which the last check rules out.
    std::filesystem::create_directory_symlink(folder / "gone", folders.gallery);
    EXPECT_EQ(save(), kFailed);
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST_F(SaveFaults, DanglingLinksInTheGalleryAreSkippedAndNothingIsWrittenThroughThem) {
    writeFile(folders.writable / "my_image.jpg", kJpeg + "new");
    keepEarlierPicture();
    std::filesystem::create_directories(folder / "outside");
    // The target's folder exists, so opening this name for writing without care would create
    // taken.jpg outside the gallery.
    std::filesystem::create_symlink(folder / "outside/taken.jpg", folders.gallery / "Brisolane-0002.jpg");
    std::filesystem::create_symlink(folders.gallery / "missing.jpg", folders.gallery / "Brisolane-0003.jpg");

    EXPECT_EQ(save(), kSaved);

    // Number 1 is a picture and 2 and 3 are links, so the save takes 4. A check that follows links
    // would report 2 as free, because its target is missing.
    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0004.jpg"), kJpeg + "new");
    EXPECT_EQ(readFile(folders.gallery / "Brisolane-0001.jpg"), kJpeg + "earlier");
    EXPECT_TRUE(std::filesystem::is_symlink(folders.gallery / "Brisolane-0002.jpg"));
    EXPECT_TRUE(std::filesystem::is_symlink(folders.gallery / "Brisolane-0003.jpg"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "outside"));
}

/*
 * Checks how file names are resolved against the search paths and how the key-value store keeps
 * its data on disk. Each test works in a folder of its own and goes through the process-wide
 * FileUtils and UserDefault instances. Destroying the store and asking for it again stands for a
 * restart of the program, so that values are read back from the file and not from memory.
 */
#include "RenderFixture.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using bl::FileUtils;
using bl::UserDefault;

// Creates the missing parent folders first, since opening a stream does not. The temporary stream
// closes at the end of its statement, so the content can be read as soon as this returns.
void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A file that can't be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Restores the process-wide file settings after each test.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = FileUtils::instance().searchPaths();
        savedPackaged_ = FileUtils::instance().packagedAssetsPath();
        savedWritable_ = FileUtils::instance().writableFolder();
        // The folder is named after the running test, which keeps the files of the tests apart. It
        // ends in a slash, so names are appended to it directly.
        root_ = bl::test::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // Must come first: closing the store writes unflushed changes, and those belong in the
        // test's folder, not in the restored one.
        UserDefault::destroyInstance();
        FileUtils::instance().setSearchPaths(saved_);
        FileUtils::instance().setPackagedAssetsPath(savedPackaged_);
        FileUtils::instance().setWritableFolder(savedWritable_);
        // The hook is process-wide and would otherwise also run for the next test that saves a
        // file.
        FileUtils::setBeforeRenameHook(nullptr);
    }
    std::vector<std::string> saved_;
    std::string savedPackaged_, savedWritable_, root_;
};

TEST_F(Files, SearchPathsAreTriedInOrderAndThePackagedFolderLast) {
    // Each file contains the name of its folder, so reading both.png shows which copy won.
    writeFile(root_ + "cache/both.png", "cache");
    writeFile(root_ + "cache/Resources/both.png", "resources");
    writeFile(root_ + "cache/Resources/deep.png", "resources");
    writeFile(root_ + "packaged/both.png", "packaged");
    writeFile(root_ + "packaged/splash.png", "packaged");
    FileUtils& files = FileUtils::instance();
    files.setPackagedAssetsPath(root_ + "packaged");
    // One folder is given with a closing slash and one without. The expected paths have exactly
    // one slash either way.
    files.setSearchPaths({"", root_ + "cache", root_ + "cache/Resources/"});

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.png", root_ + "cache/both.png"},
        {"deep.png", root_ + "cache/Resources/deep.png"},
        {"splash.png", root_ + "packaged/splash.png"},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
    }
    // A name that is already a path is taken as it is: the copy in cache, which wins for the bare
    // name, is not preferred here.
    EXPECT_EQ(files.fullPathForFilename(root_ + "packaged/both.png"), root_ + "packaged/both.png");
    EXPECT_EQ(files.fullPathForFilename(root_ + "nowhere.png"), "");
    EXPECT_TRUE(files.isFileExist("splash.png"));
    EXPECT_FALSE(files.isFileExist("missing.png"));
    // The packaged folder is searched as well but does not appear in the list.
    EXPECT_EQ(files.searchPaths().size(), 3u);

    auto data = files.readData("both.png");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "cache");
    EXPECT_FALSE(files.readData("missing.png"));
}

TEST_F(Files, WritableFolderEndsWithASlashAndIsCreated) {
    FileUtils::instance().setWritableFolder(root_ + "data/writable");
    EXPECT_EQ(FileUtils::instance().writableFolder(), root_ + "data/writable/");
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "data/writable"));
}

TEST_F(Files, KeyValueStoreSurvivesAReopen) {
    FileUtils::instance().setWritableFolder(root_);
    {
        UserDefault& store = UserDefault::instance();
        EXPECT_EQ(store.getFloatForKey("ScaleRatio", 2.5f), 2.5f);
        // 1.40625 is 45/32, which a float holds exactly, so it can be compared for equality after
        // the round trip.
        store.setFloatForKey("ScaleRatio", 1.40625f);
        store.setIntegerForKey("coins", -12);
        store.setBoolForKey("muted", true);
        // The characters & and < have a meaning in XML, so they survive only if the store escapes
        // them.
        store.setStringForKey("name", "Brisolane & <friends>");
        ASSERT_TRUE(store.flush());
    }
    // Ends the life of the first store. The block above keeps its reference from being used after
    // this.
    UserDefault::destroyInstance();
    UserDefault& store = UserDefault::instance();
    EXPECT_EQ(store.filePath(), root_ + "UserDefault.xml");
    EXPECT_EQ(store.getFloatForKey("ScaleRatio"), 1.40625f);
    EXPECT_EQ(store.getIntegerForKey("coins"), -12);
    EXPECT_TRUE(store.getBoolForKey("muted"));
    EXPECT_EQ(store.getStringForKey("name"), "Brisolane & <friends>");
    // A key read as another type gives the fallback.
    EXPECT_EQ(store.getIntegerForKey("ScaleRatio", 9), 9);
}

TEST_F(Files, UnflushedChangesAreWrittenWhenTheStoreCloses) {
    FileUtils::instance().setWritableFolder(root_);
    UserDefault::instance().setIntegerForKey("level", 3);
    // No flush was asked for, so the value can only reach the file through the closing of the
    // store.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::instance().getIntegerForKey("level"), 3);
}

TEST_F(Files, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    FileUtils::instance().setWritableFolder(root_);
    UserDefault::instance().setStringForKey("state", "old");
    ASSERT_TRUE(UserDefault::instance().flush());
    std::string path = UserDefault::instance().filePath();
    std::string before = readFile(path);

    // This style starts a new process that runs the test again up to the statement below, so the
    // child also stores "old" before it crashes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::_Exit runs no destructors, so nothing can tidy up or save after the hook. Exit code 3
    // proves that the save got as far as the rename.
    EXPECT_EXIT(
        {
            FileUtils::setBeforeRenameHook([](const std::string&) { std::_Exit(3); });
            UserDefault::instance().setStringForKey("state", std::string(100000, 'n'));
            UserDefault::instance().flush();
        },
        ::testing::ExitedWithCode(3), "");

    EXPECT_EQ(readFile(path), before);
    // This process still has "old" in memory, so the store is reopened to read what the file
    // really holds.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::instance().getStringForKey("state"), "old");
}

TEST_F(Files, AnUnreadableStoreStartsEmptyWithALoggedError) {
    FileUtils::instance().setWritableFolder(root_);
    // The XML breaks off in the middle. It has to be in place before the store is first asked for,
    // because the store loads when it opens.
    writeFile(root_ + "UserDefault.xml", "<plist><dict><key>a</key>");
    // Makes sure that a line naming the file comes from this load.
    bl::Log::clear();
    EXPECT_EQ(UserDefault::instance().getIntegerForKey("a", 4), 4);
    bool logged = false;
    for (const std::string& line : bl::Log::lines()) {
        logged = logged || line.find("UserDefault.xml") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

} // namespace

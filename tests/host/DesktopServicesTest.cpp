#include "DesktopServices.h"

#include "TestFolder.h"
#include "core/Director.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"

#include <gtest/gtest.h>
#include <zip.h>

using host::DataFolders;
using host::DesktopServices;

namespace {

class DesktopServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bl::Director::instance().reset();
        bl::MessageBox::clearHistory();
        zipFlag = 0;
    }
    void TearDown() override { bl::Director::instance().reset(); }

    // The alerts the callbacks handed to the drawing thread, once a frame has run.
    static std::vector<bl::MessageBoxEntry> alertsAfterAFrame() {
        bl::Director::instance().mainLoop();
        return bl::MessageBox::history();
    }

    TestFolder folder;
    DataFolders folders = DataFolders::under(folder.path() / "data");
};

} // namespace

TEST_F(DesktopServicesTest, TwoSavesGiveTwoGalleryFilesAndTwoReports) {
    DesktopServices services(folders, folder / "pack", false);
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
    EXPECT_EQ(alertsAfterAFrame(), (std::vector<bl::MessageBoxEntry>{downloaded, downloaded}));
}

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
    const std::string bytes = "png";
    const zip_int64_t index =
        zip_file_add(archive, "a.png", zip_source_buffer(archive, bytes.data(), 3, 0), 0);
    zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "right");
    ASSERT_EQ(zip_close(archive), 0);
    DesktopServices services(folders, folder / "pack", false);

    services.unzipResources("wrong");
    services.waitUntilIdle();
    EXPECT_EQ(zipFlag.load(), 0);
    services.unzipResources("right");
    services.waitUntilIdle();

    EXPECT_EQ(zipFlag.load(), 1);
    EXPECT_EQ(readFile(folders.cache / "Resources/a.png"), "png");
    EXPECT_EQ(services.cachePath(), folders.cache.string());
    EXPECT_EQ(alertsAfterAFrame(),
              (std::vector<bl::MessageBoxEntry>{
                  {"", "There is some problem in downloading the Image. Please restart game"}}));
}

TEST_F(DesktopServicesTest, AnalyticsGoToTheLocalLog) {
    DesktopServices services(folders, folder / "pack", false);
    services.initAnalytics();
    services.setUserProperty("Brisolane", "");
    services.setCurrentScreen("LevelScreen", "LevelScreen");
    const std::string log = readFile(folders.analytics);
    EXPECT_NE(log.find(R"("event":"init")"), std::string::npos);
    EXPECT_NE(log.find(R"("event":"user_property","name":"Brisolane","value":"")"), std::string::npos);
    EXPECT_NE(log.find(R"("event":"screen","name":"LevelScreen","class":"LevelScreen")"), std::string::npos);
}

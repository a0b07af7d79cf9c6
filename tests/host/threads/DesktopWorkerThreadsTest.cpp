// The desktop host's worker answers the game from its own thread while the game draws;
// run under ThreadSanitizer.

#include "DesktopServices.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

TEST(DesktopWorkerThreads, ExtractionAndGalleryAnswersCrossToTheDrawingThread) {
    // The process id keeps test runs at the same time out of each other's files.
    const auto root =
        std::filesystem::temp_directory_path() / ("brisolane-worker-" + std::to_string(::getpid()));
    const host::DataFolders folders = host::DataFolders::under(root / "data");
    std::filesystem::create_directories(root / "pack");
    std::filesystem::create_directories(folders.writable);
    int error = 0;
    zip_t* archive = zip_open((root / "pack/Resources.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const std::string bytes(100000, 'r');
    // The buffer is read at zip_close and is not owned by libzip, so bytes must outlive that call.
    zip_file_add(archive, "big.png", zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    std::ofstream(folders.writable / "my_image.jpg", std::ios::binary)
        << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(5000, 'j');

    bl::Director& director = bl::Director::instance();
    director.reset();
    director.setClockMode(bl::Director::ClockMode::FixedStep);
    director.runWithScene(bl::Scene::create());
    bl::MessageBox::clearHistory();
    // Shared by the whole process, so a value left by an earlier test is cleared first.
    zipFlag = 0;
    {
        host::DesktopServices services(folders, root / "pack", false);
        NativeInterface::setHost(&services);
        for (int round = 0; round < 5; ++round) {
            NativeInterface::unzipResources("");
            NativeInterface::SaveImageToGallery();
            // Drawing goes on without waiting for the worker, so its answers arrive at varying
            // points of these turns and ThreadSanitizer can see both threads at work.
            for (int frame = 0; frame < 20; ++frame) {
                director.mainLoop();
                // Declared anew each turn because a failed exchange overwrites it with the flag's
                // current value. The exchange clears the flag only when it is 1, so another value
                // stored meanwhile is not lost.
                int expected = 1;
                zipFlag.compare_exchange_strong(expected, 0);
            }
        }
        // The worker must finish before the host is unset and destroyed, since its pointer is held
        // by NativeInterface.
        services.waitUntilIdle();
        NativeInterface::setHost(nullptr);
    }
    // Delivers answers that arrived after the last turn of the loop; without it the count of
    // alerts could fall short.
    director.mainLoop();

    EXPECT_EQ(bl::MessageBox::history().size(), 5u) << "one alert a save";
    EXPECT_TRUE(std::filesystem::exists(folders.gallery / "Brisolane-0005.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folders.cache / "Resources/big.png"));
    director.reset();
    std::filesystem::remove_all(root);
}

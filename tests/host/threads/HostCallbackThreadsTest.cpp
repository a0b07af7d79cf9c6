// Host callbacks arrive on the host's own threads while the game draws; run under ThreadSanitizer.

#include "core/Director.h"
#include "core/Scene.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "platform/UserDefault.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(HostCallbackThreads, CallbacksFromForeignThreadsAreHandedToTheDrawingThread) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("brisolane-threads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    bl::FileUtils::instance().setWritableFolder(folder.string() + "/");
    bl::Director& director = bl::Director::instance();
    director.reset();
    director.setClockMode(bl::Director::ClockMode::FixedStep);
    bl::Scene* scene = bl::Scene::create();
    director.runWithScene(scene);
    bl::MessageBox::clearHistory();
    zipFlag = 0;

    const std::thread::id drawingThread = std::this_thread::get_id();
    std::atomic<int> alertsOffTheDrawingThread{0};
    bl::MessageBox::setPresenter([&](const std::string&, const std::string&, bl::MessageBox::Answered) {
        if (std::this_thread::get_id() != drawingThread) {
            ++alertsOffTheDrawingThread;
        }
    });

    constexpr int kThreads = 8;
    constexpr int kCallsEach = 25;
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kCallsEach; ++i) {
                NativeInterface::nativeImageDownloaded(i % 2 == 0);
                NativeInterface::nativeUnzipCallBack(i % 5 != 0);
                NativeInterface::getScaleRatio(t % 2 ? 0.9f : 0.8f);
            }
            ++finished;
        });
    }
    go = true;
    // The drawing thread runs frames, and the splash's check consumes the flag, while the hosts call in.
    int consumed = 0;
    const auto frame = [&] {
        director.mainLoop();
        int expected = 1;
        if (zipFlag.compare_exchange_strong(expected, 0)) {
            ++consumed;
        }
    };
    while (finished.load() < kThreads) {
        frame();
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    frame();

    EXPECT_GT(consumed, 0);
    EXPECT_EQ(bl::MessageBox::history().size(), size_t(kThreads * kCallsEach + kThreads * kCallsEach / 5));
    EXPECT_EQ(alertsOffTheDrawingThread.load(), 0);
    const float ratio = NativeInterface::scaleRatio();
    EXPECT_TRUE(ratio == 0.8f || ratio == 0.9f);

    bl::MessageBox::setPresenter({});
    director.reset();
    bl::UserDefault::destroyInstance();
    std::filesystem::remove_all(folder);
}

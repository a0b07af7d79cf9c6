// Pictures decoded ahead on worker threads: the same pixels as pictures loaded
// on the spot, failures logged and tried once, and kept or dropped by the
// cache's rules.

#include "CoreFixture.h"
#include "RenderFixture.h"
#include "base/BackgroundJobs.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "platform/FileUtils.h"
#include "render/ImagePreloader.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "sprite/Sprite.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace bl;

size_t loggedCount(const std::string& fragment) {
    size_t count = 0;
    for (const std::string& line : Log::lines()) {
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

/// A picture whose colour and alpha change across it, so that premultiplying matters everywhere, with
/// transparent columns on the left for its content bounds.
Image gradient(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto alpha = uint8_t(x < 4 ? 0 : x * 11 + y);
            rgba.insert(rgba.end(), {uint8_t(x * 7), uint8_t(255 - y * 5), uint8_t(x * y), alpha});
        }
    }
    return Image(width, height, std::move(rgba));
}

class Preload : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        dir_ = test::freshFolder("preload");
        png_ = dir_ + "gradient.png";
        test::writePng(png_, gradient(23, 17));
        jpeg_ = dir_ + "photo.jpg";
        std::vector<uint8_t> bytes = gradient(32, 24).encode(ImageFormat::Jpeg, false);
        std::ofstream(jpeg_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().dropPreloadedImages();
    }
    void TearDown() override {
        TextureCache::instance().dropPreloadedImages();
        TextureCache::instance().removeAllTextures();
        test::RenderTest::TearDown();
    }
    /// The pixels of a frame showing the picture file at 1:1 in the bottom left corner.
    std::vector<uint8_t> drawn(const std::string& file) {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(file);
        sprite->setAnchorPoint({0, 0});
        scene->addChild(sprite);
        drawFrame(scene);
        return pixels(Rect(0, 0, 32, 24));
    }
    /// Uploads pictures ahead as the frames do until that many are uploaded (the workers finish them).
    static void uploadAhead(size_t count) {
        TextureCache& cache = TextureCache::instance();
        for (int i = 0; i < 60000 && cache.uploadedAheadImages() < count; ++i) {
            cache.uploadPreloadedImages(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(cache.uploadedAheadImages(), count);
    }
    std::string dir_, png_, jpeg_;
};

TEST_F(Preload, PreloadedPicturesDrawTheSamePixelsAsPicturesLoadedOnTheSpot) {
    TextureCache& cache = TextureCache::instance();
    // Taken decoded by the build, or uploaded by the frames before it.
    for (bool uploadedAhead : {false, true}) {
        for (const std::string& file : {png_, jpeg_}) {
            std::vector<uint8_t> loaded = drawn(file);
            const Rect content = cache.addImage(file)->contentRect();
            cache.removeAllTextures();
            AutoreleasePool::instance().drain();
            cache.preloadImages({file});
            if (uploadedAhead) {
                uploadAhead(1);
                EXPECT_EQ(cache.textureForKey(file), nullptr)
                    << file << ": not cached before it is asked for";
            }
            cache.removeAllTextures();   // for the next screen, not in the cache yet
            cache.preloadImages({file}); // on its way already
            EXPECT_EQ(cache.preloadedImages(), 1u) << file << ": neither dropped nor decoded again";
            EXPECT_EQ(drawn(file), loaded) << file;
            EXPECT_EQ(cache.addImage(file)->contentRect(), content) << file;
            EXPECT_EQ(cache.preloadedImages(), 0u) << file << ": taken by the load";
            cache.removeAllTextures();
        }
    }
}

TEST_F(Preload, TakingWaitsForThePictureAndGivesItOnce) {
    ImagePreloader preloader(1);
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(dir_ + "copy" + std::to_string(i) + ".png");
        test::writePng(files.back(), gradient(40 + i, 30));
    }
    preloader.preload(files);
    preloader.preload(files); // already on their way
    EXPECT_EQ(preloader.pending(), files.size());
    // Whether a worker is done, busy or not started yet, each file comes out whole.
    for (const std::string& file : files) {
        ImagePreloader::Decoded decoded;
        ASSERT_TRUE(preloader.take(file, decoded)) << file;
        std::optional<Image> expected = Image::load(file);
        ASSERT_TRUE(decoded.image && expected);
        EXPECT_EQ(decoded.contentBounds, expected->contentBounds()) << file;
        expected->premultiply();
        EXPECT_TRUE(decoded.image->premultiplied());
        EXPECT_EQ(decoded.image->pixels(), expected->pixels()) << file;
        EXPECT_FALSE(preloader.take(file, decoded)) << "given once";
    }
    EXPECT_EQ(preloader.pending(), 0u);
}

TEST_F(Preload, AFailedPictureIsTriedOnceUntilItsFileChanges) {
    TextureCache& cache = TextureCache::instance();
    // Failed when taken by the build, or when the frames had tried to upload it ahead.
    for (bool uploadedAhead : {false, true}) {
        const std::string file = dir_ + (uploadedAhead ? "corrupt-ahead.png" : "corrupt.png");
        std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n and then garbage";
        Log::clear();
        cache.preloadImages({file, "no_such_picture.png"});
        EXPECT_EQ(cache.preloadedImages(), 1u) << "a missing file is not queued";
        if (uploadedAhead) {
            uploadAhead(1);
        }
        EXPECT_TRUE(cache.addImage(file)->isPlaceholder());
        EXPECT_EQ(cache.preloadedImages(), 0u);
        // Every later entry empties the cache and asks for its pictures again.
        for (int entry = 0; entry < 3; ++entry) {
            cache.removeAllTextures();
            cache.preloadImages({file});
            EXPECT_EQ(cache.preloadedImages(), 0u) << file << ": not decoded again";
            EXPECT_TRUE(cache.addImage(file)->isPlaceholder());
        }
        EXPECT_EQ(loggedCount("cannot load " + file), 1u);
    }
    // A file mended since is loaded again.
    test::writePng(dir_ + "corrupt.png", gradient(23, 17));
    cache.preloadImages({dir_ + "corrupt.png"});
    EXPECT_EQ(cache.preloadedImages(), 1u);
    EXPECT_FALSE(cache.addImage(dir_ + "corrupt.png")->isPlaceholder());
}

TEST_F(Preload, DroppedAndCachedPicturesAreNotKept) {
    TextureCache& cache = TextureCache::instance();
    RefPtr<Texture2D> cached = cache.addImage(png_);
    cache.preloadImages({png_, jpeg_});
    EXPECT_EQ(cache.preloadedImages(), 1u) << "a cached picture is not decoded again";
    cache.dropPreloadedImages();
    EXPECT_EQ(cache.preloadedImages(), 0u);
    EXPECT_EQ(cache.addImage(png_), cached.get());
    EXPECT_FALSE(cache.addImage(jpeg_)->isPlaceholder()) << "loaded on the spot after the drop";
    cache.removeAllTextures();
    cache.preloadImages({png_});
    uploadAhead(1);
    cache.dropPreloadedImages();
    EXPECT_EQ(cache.preloadedImages(), 0u) << "uploaded ones are dropped too";
}

// Pictures asked for ahead while the host still brings files in: the director's timers (the step that
// builds their screen) wait until the files are in place, or until nothing more is coming.
TEST_F(Preload, TimersWaitForPicturesStillArriving) {
    struct Case {
        const char* what;
        bool arriving;     // the host says files are still coming
        bool comes;        // the file is put in place after 1 s
        double firesAfter; // seconds of game time until the timer fires
    };
    const Case cases[] = {
        {"nothing arriving: a missing file does not hold", false, false, 0.5},
        {"arriving: held until the file is in place", true, true, 1.0},
        {"arriving, then no more files: held until then", true, false, 1.0},
    };
    TextureCache& cache = TextureCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::runFixedStepScene();
        const std::string late = dir_ + "late.png";
        std::filesystem::remove(late);
        FileUtils::instance().setSearchPaths({dir_});
        FileUtils::instance().setFilesArriving(c.arriving);
        double firedAt = -1;
        cache.preloadImages({"late.png"});
        Director::instance().scheduler().scheduleOnce([&](float) { firedAt = Director::instance().time(); },
                                                      this, 0.5f, false, "build");
        test::runFrames(60);
        EXPECT_EQ(firedAt >= 0, !c.arriving) << "fired during the first second";
        if (c.comes) {
            test::writePng(late, gradient(8, 8));
        } else {
            FileUtils::instance().setFilesArriving(false);
        }
        test::runFrames(2);
        EXPECT_NEAR(firedAt, c.firesAfter, 2.5 / 60) << "fired in the frame after the wait ended";
        if (c.comes) {
            EXPECT_EQ(cache.preloadedImages(), 1u) << "the picture that came is decoded ahead";
        }
        cache.dropPreloadedImages();
    }
    FileUtils::instance().setFilesArriving(false);
    FileUtils::instance().setSearchPaths({});
    Director::instance().reset();
}

// The workers decode at a lower priority than the drawing thread, and only they do.
TEST(BackgroundThreads, AThreadThatYieldsRunsBelowTheOthersAndLeavesThemAsTheyAre) {
    auto nice = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    const int before = nice();
    if (before == 19) {
        GTEST_SKIP() << "this test already runs at the lowest priority";
    }
    int yielded = before;
    std::thread([&] {
        yieldToOtherThreads();
        yielded = nice();
    }).join();
    EXPECT_GT(yielded, before);
    EXPECT_EQ(nice(), before);
}

// As many workers as the cores the process may use: more would only take turns with the drawing thread.
TEST(BackgroundThreads, TheUsableCoresAreThoseTheAffinityAllows) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    unsigned onOneCore = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        onOneCore = usableCores();
    }).join();
    EXPECT_EQ(onOneCore, 1u);
}

// A long session saves many pictures: a finished job must not keep its thread's stack mapped.
TEST(BackgroundThreads, FinishedJobsLeaveNoThreadBehind) {
    auto mappings = [] {
        std::ifstream maps("/proc/self/maps");
        return std::count(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>(), '\n');
    };
    auto threads = [] {
        const std::filesystem::directory_iterator tasks("/proc/self/task");
        return std::distance(begin(tasks), end(tasks));
    };
    waitForBackgroundJobs();
    const auto threadsBefore = threads();
    const auto before = mappings();
    constexpr int kJobs = 200;
    for (int i = 0; i < kJobs; ++i) {
        startBackgroundJob([] {});
        // Each thread has ended before the next starts, however busy the machine.
        while (threads() > threadsBefore) {
            std::this_thread::yield();
        }
    }
    // A kept thread holds at least its stack and its guard page.
    EXPECT_LT(mappings() - before, kJobs / 2);
    waitForBackgroundJobs();
}

} // namespace

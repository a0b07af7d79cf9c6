// The game's budgets on a 768x1024 headless surface, with the real art of the
// build and the fixed-step clock:
//  - frame time and draw calls of each screen at rest, beside the floor (the
//    same pictures, captured from one frame, replayed by a minimal GL loop),
//    and a "ratio:" line per screen from alternating frames;
//  - scene build time: from the factory call to the first drawn frame;
//  - entering a studio from the mode selection: the longest frame, cold and warm,
//    beside the floor of decoding its pictures on all cores;
//  - snapshot time: from the save tap to the gallery hand-over, and the frame a
//    save starts in against a frame at rest;
//  - resident memory across many round trips mode selection <-> dress-up studio;
//  - the hue slider dragged every frame: frame time, memory, tint objects freed.
// A summary closes the run, one line per budget. With --sharp every benchmark runs on a 1536x2048 surface
// with the 2x art set, and each studio's frame is compared with its frame at 768x1024 with the 1x set.

#include "../tests/game/GameHarness.h"
#include "../tests/support/PrivateXServer.h"
#include "Alternating.h"
#include "FloorLoop.h"
#include "app/AppDelegate.h"
#include "base/BackgroundJobs.h"
#include "base/Ref.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "dressup/CategoryCatalog.h"
#include "events/EventDispatcher.h"
#include "look/LookState.h"
#include "platform/FileUtils.h"
#include "render/GLView.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/ScreenRegistry.h"
#include "tint/HueManger.h"
#include "ui/Slider.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60;
// Entry animations over, particle systems full, and the dolls' eyes open: they close from 3.0 to 3.2 s
// of every 3.2 s, so a capture at 3 s would miss a layer that shows in most frames.
constexpr double kRestSeconds = 4;
constexpr double kScreenTimeout = 10; // game seconds a screen change may take at most
constexpr int kRoundTrips = 200;
// --round-trips N: fewer (or more) trips, for a quicker look at the memory (more than the early trips).
constexpr const char* kRoundTripsOption = "--round-trips";
int roundTrips = kRoundTrips;
constexpr int kEarlyTrips = 10; // the first trips warm the caches; growth counts after them
// Growth from trip 10 to trip 50 beyond these is flagged: the heap in use is what a leak raises; the
// resident size also moves with the allocator's fragmentation and the GL driver's own pools.
constexpr double kHeapGrowthFlagKiB = 1024;
constexpr double kResidentGrowthFlagKiB = 8192;
constexpr double kToolbarOpenSeconds = 0.7; // the toolbar's items fade in and fan out
constexpr double kSaveBudget = 1.3;         // the frame a save starts in over a frame at rest

// Design points the benchmark taps.
constexpr double kDressupChoice[2] = {168.586, 924.333}; // mode selection: the dress-up studio
constexpr double kSettings[2] = {709.875, 966.278};      // studio toolbar: opens the items
constexpr double kToolbarHome[2] = {200, 966.278};
constexpr double kToolbarSave[2] = {402.469, 966.278};

/// Counts the gallery hand-overs, which end a save, and answers each so that the next save is taken.
class BenchHost : public shelltest::QuietHost {
  public:
    void saveImageToLibrary() override {
        ++saves;
        NativeInterface::nativeImageDownloaded(true);
    }
    int saves = 0;
};

BenchHost host;

// The 2x art set on a surface of twice the design size (--sharp), else the 1x set at the design size.
constexpr const char* kSharpOption = "--sharp";
constexpr bl::Size kSharpSize{1536, 2048};
constexpr double kSharpFrameBudget = 4.4; // the pixel count, plus 10 %
bool sharp = false;

struct ScreenCase {
    std::string name;    // the screen's class name
    ScreenFactory make;  // builds a scene of it
    ScreenFactory after; // the screen a player comes from
};

std::vector<ScreenCase> screens;

bool isStudio(const std::string& screen) {
    return screen == "DressupView" || screen == "MakeUpView";
}

std::string scratchFolder() {
    return (std::filesystem::temp_directory_path() / ("bench-game-" + std::to_string(getpid()))).string() +
           "/";
}

/// Bytes the allocator has handed out and not had back (every arena and large block), in MiB.
double heapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}

double residentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

bl::Renderer& renderer() {
    return bl::GLView::current()->renderer();
}

/// One frame of the game, drawn and finished by the GPU. Software GL queues unfinished frames without
/// limit, so every frame the benchmark runs is finished, as a host's buffer swap would.
void drawnFrame() {
    shelltest::frame();
    glFinish();
}

/// Runs the drawn frames of that much game time.
void play(double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        drawnFrame();
    }
}

/// A finger down and up one frame later at a design point, each frame finished.
void tap(const double (&design)[2]) {
    shelltest::tap(design[0], design[1]);
    glFinish();
}

/// Runs frames until the screen of that name runs and no fade is left; false after the timeout.
bool waitForScreen(const std::string& name) {
    const auto limit = static_cast<int>(kScreenTimeout * 60);
    for (int i = 0; i < limit; ++i) {
        if (shelltest::runningScreen() == name && !bl::Director::instance().isFading()) {
            return true;
        }
        drawnFrame();
    }
    return false;
}

/// A fresh game as the program launches one: the harness's starting state and the shader programs the
/// launch compiles (so the first visit of a screen already holds them, as in the game).
void startGame() {
    shelltest::startHeadlessGame(host);
    bl::Director& director = bl::Director::instance();
    director.setContentScaleFactor(sharp ? 2 : 1);
    if (sharp) {
        director.setWinSize(kSharpSize);
        bl::FileUtils::instance().setSearchPaths({std::string(BRISOLANE_BINARY_DIR) + "/art2x/"});
        bl::FileUtils::instance().setPackagedAssetsPath(shelltest::packFolder() + "2x/");
    }
    AppDelegate::compileShaders();
}

/// A fresh game showing the screen at rest; false (with the benchmark skipped) when it did not come up.
bool showScreen(benchmark::State& state, const ScreenCase& screen) {
    startGame();
    bl::FileUtils::instance().setWritableFolder(scratchFolder());
    bl::Scene* scene = screen.make();
    if (!scene) {
        state.SkipWithError(("no scene of " + screen.name).c_str());
        return false;
    }
    bl::Director::instance().runWithScene(scene);
    play(kRestSeconds);
    if (shelltest::runningScreen() != screen.name) {
        state.SkipWithError((screen.name + " did not come up").c_str());
        return false;
    }
    return true;
}

const ScreenCase& screenNamed(const std::string& name) {
    for (const ScreenCase& screen : screens) {
        if (screen.name == name) {
            return screen;
        }
    }
    return screens.front();
}

void BM_Frame(benchmark::State& state, const ScreenCase& screen) {
    if (!showScreen(state, screen)) {
        return;
    }
    double calls = 0, quads = 0;
    for (auto _ : state) {
        drawnFrame();
        calls += renderer().drawCalls();
        quads += renderer().quads();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = calls / frames;
    state.counters["quads"] = quads / frames;
}

void BM_Floor(benchmark::State& state, const ScreenCase& screen) {
    if (!showScreen(state, screen)) {
        return;
    }
    bench::FloorLoop floor(renderer(), bl::Director::instance().runningScene());
    for (auto _ : state) {
        floor.drawFrame();
    }
    state.counters["draw_calls"] = static_cast<double>(floor.drawCalls());
    state.counters["quads"] = static_cast<double>(floor.quads());
    state.counters["overdraw"] = floor.overdraw();
}

void BM_Alternating(benchmark::State& state, const ScreenCase& screen) {
    if (!showScreen(state, screen)) {
        return;
    }
    bench::FloorLoop floor(renderer(), bl::Director::instance().runningScene());
    bench::alternate(state, drawnFrame, [&] { floor.drawFrame(); });
}

// Beside the floor of an engine without trimming: the same frame captured with every picture file drawn
// as one whole blended quad (atlas frames stay as packed), replayed from one static buffer.
void BM_WholeQuads(benchmark::State& state, const ScreenCase& screen) {
    if (!showScreen(state, screen)) {
        return;
    }
    renderer().setTrimming(false);
    bench::FloorLoop whole(renderer(), bl::Director::instance().runningScene());
    renderer().setTrimming(true);
    bench::alternate(state, drawnFrame, [&] { whole.drawFrame(); });
    state.counters["draw_calls"] = static_cast<double>(whole.drawCalls());
    state.counters["overdraw"] = whole.overdraw();
}

// From the factory call to the first frame of the new screen, coming from the screen a player
// leaves for it; "factory_ms" is the factory call alone.
void BM_Build(benchmark::State& state, const ScreenCase& screen) {
    startGame();
    bl::Director& director = bl::Director::instance();
    double factorySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director.runWithScene(screen.after());
        play(0.1);
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        bl::Scene* scene = screen.make();
        factorySeconds += std::chrono::duration<double>(Clock::now() - start).count();
        director.replaceScene(scene);
        drawnFrame();
    }
    if (shelltest::runningScreen() != screen.name) {
        state.SkipWithError((screen.name + " did not come up").c_str());
        return;
    }
    state.counters["factory_ms"] = factorySeconds * 1000 / static_cast<double>(state.iterations());
}

// --- Entering a studio from the mode selection: the hitch, cold and warm, beside the decode floor.

constexpr double kMakeupChoice[2] = {317.516, 352.407}; // mode selection: the make-up studio
constexpr double kEntryFrameLimitMs = 50;               // no entry frame may take longer
constexpr double kEntryBudget = 1.3;                    // the hitch over the decode floor
constexpr const char* kColdEntryOption = "--cold-entry";

struct EntryFrames {
    double hitchMs = 0; // the longest frame from the tap to the studio at rest
    int slowFrames = 0; // frames over kEntryFrameLimitMs
};

const double* studioChoice(const std::string& studio) {
    return studio == "MakeUpView" ? kMakeupChoice : kDressupChoice;
}

/// From the mode selection: taps the studio's button and times every frame (the tap's own two as well)
/// until the studio runs with no fade left; nothing when it did not come up.
std::optional<EntryFrames> enterStudio(const std::string& studio) {
    EntryFrames frames;
    auto timed = [&](auto&& step) {
        Clock::time_point start = Clock::now();
        step();
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        frames.hitchMs = std::max(frames.hitchMs, ms);
        frames.slowFrames += ms > kEntryFrameLimitMs ? 1 : 0;
    };
    const double* choice = studioChoice(studio);
    const bl::Vec2 at =
        WindowMetrics::forSize(bl::Director::instance().winSize()).point(choice[0], choice[1]);
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    timed([&] {
        input.dispatchTouchBegan(1, at);
        shelltest::frame();
    });
    timed([&] {
        input.dispatchTouchEnded(1, at);
        shelltest::frame();
    });
    const auto limit = static_cast<int>(kScreenTimeout * 60);
    for (int i = 0; i < limit; ++i) {
        if (shelltest::runningScreen() == studio && !bl::Director::instance().isFading()) {
            return frames;
        }
        timed(shelltest::frame);
    }
    return std::nullopt;
}

/// A fresh mode selection at rest.
void restAtModeSelection() {
    bl::Director::instance().runWithScene(LevelScreen::createScene());
    play(1);
}

// Warm: the process has entered the studio before.
void BM_Entry(benchmark::State& state, const ScreenCase& screen) {
    if (!showScreen(state, screenNamed("LevelScreen")) || !enterStudio(screen.name)) {
        state.SkipWithError((screen.name + " did not come up").c_str());
        return;
    }
    double worst = 0;
    int slow = 0;
    for (auto _ : state) {
        restAtModeSelection();
        std::optional<EntryFrames> frames = enterStudio(screen.name);
        if (!frames) {
            state.SkipWithError((screen.name + " did not come up").c_str());
            return;
        }
        state.SetIterationTime(frames->hitchMs / 1000);
        worst = std::max(worst, frames->hitchMs);
        slow += frames->slowFrames;
    }
    state.counters["worst_ms"] = worst;
    state.counters["slow_frames"] = slow;
}

/// The program's own path, for starting it again.
std::string selfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

/// In a process of its own: the first entry into the studio, printed as "cold-entry <ms> <slow frames>".
int runColdEntry(const std::string& studio) {
    startGame();
    bl::FileUtils::instance().setWritableFolder(scratchFolder());
    restAtModeSelection();
    std::optional<EntryFrames> frames = enterStudio(studio);
    shelltest::stopGame();
    if (!frames) {
        return 1;
    }
    std::printf("cold-entry %.3f %d\n", frames->hitchMs, frames->slowFrames);
    return 0;
}

// Cold: each entry is the first of a new process (this program started again).
void BM_EntryCold(benchmark::State& state, const ScreenCase& screen) {
    const std::string command = selfPath() + " " + kColdEntryOption + " " + screen.name +
                                (sharp ? std::string(" ") + kSharpOption : "") + " 2>/dev/null";
    double worst = 0;
    int slow = 0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double ms = -1;
        int slowFrames = 0;
        char line[256];
        while (child && std::fgets(line, sizeof line, child)) {
            std::sscanf(line, "cold-entry %lf %d", &ms, &slowFrames);
        }
        if (!child || pclose(child) != 0 || ms < 0) {
            state.SkipWithError(("no cold entry into " + screen.name).c_str());
            return;
        }
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        slow += slowFrames;
    }
    state.counters["worst_ms"] = worst;
    state.counters["slow_frames"] = slow;
}

/// Reads, decodes and premultiplies every file on that many threads, the largest files first.
void decodeAll(const std::vector<std::string>& files, unsigned threads) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < files.size();) {
            std::optional<bl::Image> image = bl::Image::load(files[i]);
            if (image) {
                image->premultiply();
            }
            benchmark::DoNotOptimize(image);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// The floor of an entry: every picture the studio's build loads, decoded on all the cores the process may
// use (one thread each, as the game's own decoding does).
void BM_EntryFloor(benchmark::State& state, const ScreenCase& screen) {
    startGame();
    restAtModeSelection();
    bl::RefPtr<bl::Scene> studio(screen.make()); // its build empties the cache, then loads its own
    std::vector<std::string> files = bl::TextureCache::instance().cachedFiles();
    auto size = [](const std::string& file) {
        std::error_code error;
        return std::filesystem::file_size(file, error);
    };
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return size(a) > size(b); });
    const unsigned threads = bl::usableCores();
    for (auto _ : state) {
        decodeAll(files, threads);
    }
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["threads"] = threads;
}

// --- A studio's frame at the design size with the 1x set, beside which the sharp run puts its own.

constexpr const char* kDesignFrameOption = "--design-frame";
constexpr int kDesignFrames = 600;

/// In a process of its own at 768x1024 with the 1x set: the mean drawn frame of the screen at rest,
/// printed as "design-frame <ms>".
int runDesignFrame(const std::string& name) {
    startGame();
    bl::FileUtils::instance().setWritableFolder(scratchFolder());
    bl::Scene* scene = screenFactory(name) ? screenFactory(name)() : nullptr;
    if (!scene) {
        return 1;
    }
    bl::Director::instance().runWithScene(scene);
    play(kRestSeconds);
    if (shelltest::runningScreen() != name) {
        return 1;
    }
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kDesignFrames; ++i) {
        drawnFrame();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kDesignFrames;
    shelltest::stopGame();
    std::printf("design-frame %.4f\n", ms);
    return 0;
}

void BM_DesignFrame(benchmark::State& state, const ScreenCase& screen) {
    const std::string command = selfPath() + " " + kDesignFrameOption + " " + screen.name + " 2>/dev/null";
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double ms = -1;
        char line[256];
        while (child && std::fgets(line, sizeof line, child)) {
            std::sscanf(line, "design-frame %lf", &ms);
        }
        if (!child || pclose(child) != 0 || ms < 0) {
            state.SkipWithError(("no design-size frame of " + screen.name).c_str());
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void registerEntryBenchmarks() {
    for (const ScreenCase& screen : screens) {
        if (!isStudio(screen.name)) {
            continue;
        }
        benchmark::RegisterBenchmark(("BM_EntryFloor/" + screen.name).c_str(), BM_EntryFloor, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("BM_EntryCold/" + screen.name).c_str(), BM_EntryCold, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BM_Entry/" + screen.name).c_str(), BM_Entry, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(8);
        if (sharp) {
            benchmark::RegisterBenchmark(("BM_DesignFrame/" + screen.name).c_str(), BM_DesignFrame, screen)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(3);
        }
    }
}

// --- A studio frame in a window beside the same studio headless, each in a process of its own.

constexpr const char* kViewFramesOption = "--view-frames";
constexpr double kWindowBudget = 1.05; // the windowed frame over the headless one
constexpr int kTimedViewFrames = 300;

/// In a process of its own: the studio at rest in a 768x1024 window ("window", on $DISPLAY) or headless,
/// each frame drawn, shown and finished; prints "view-frame <median ms>".
int runViewFrames(const std::string& kind, const std::string& studio) {
    const bl::Size size = bl::Director::kDefaultWinSize;
    bl::GLView* view = kind == "window" ? bl::GLView::createWindow("bench", size, bl::GLContextAttrs{})
                                        : bl::GLView::createHeadless(size, bl::GLContextAttrs{});
    if (!view || (kind == "window" && view->windowSize() != size)) {
        std::fprintf(stderr, "bench_game: no %gx%g %s view\n", size.width, size.height, kind.c_str());
        return 1;
    }
    view->setVSync(false);
    view->renderer().installFrameDrawer();
    startGame();
    bl::FileUtils::instance().setWritableFolder(scratchFolder());
    const ScreenCase& screen = screenNamed(studio);
    bl::Director::instance().runWithScene(screen.make());
    auto frame = [view] {
        shelltest::frame();
        view->swapBuffers();
        glFinish();
    };
    for (int i = 0; i < static_cast<int>(kRestSeconds * 60); ++i) {
        frame();
    }
    std::vector<double> ms;
    for (int i = 0; i < kTimedViewFrames; ++i) {
        const Clock::time_point start = Clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const bool shown = shelltest::runningScreen() == screen.name;
    shelltest::stopGame();
    if (!shown) {
        return 1;
    }
    std::printf("view-frame %.4f\n", bench::median(ms));
    return 0;
}

/// The median frame of a view-frames child, or nothing when it failed.
std::optional<double> viewFrameMs(const std::string& kind, const std::string& studio) {
    const std::string command =
        selfPath() + " " + kViewFramesOption + " " + kind + " " + studio + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    double ms = -1;
    char line[256];
    while (child && std::fgets(line, sizeof line, child)) {
        std::sscanf(line, "view-frame %lf", &ms);
    }
    if (!child || pclose(child) != 0 || ms < 0) {
        return std::nullopt;
    }
    return ms;
}

/// Rounds of a window run then a headless run of the studio, on a private X server large enough for the
/// window at the game's size: the medians of both and their ratio.
void BM_WindowFrame(benchmark::State& state, const ScreenCase& screen) {
    if (!PrivateXServer::available()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    PrivateXServer server("1920x1200x24");
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    std::vector<double> window, headless;
    for (auto _ : state) {
        const std::optional<double> windowMs = viewFrameMs("window", screen.name);
        const std::optional<double> headlessMs = viewFrameMs("headless", screen.name);
        if (!windowMs || !headlessMs) {
            state.SkipWithError(("no frames of " + screen.name + " in a window or headless").c_str());
            return;
        }
        window.push_back(*windowMs);
        headless.push_back(*headlessMs);
        state.SetIterationTime(*windowMs / 1000);
    }
    const double windowMs = bench::median(window), headlessMs = bench::median(headless);
    state.counters["window_ms"] = windowMs;
    state.counters["headless_ms"] = headlessMs;
    state.counters["ratio"] = headlessMs > 0 ? windowMs / headlessMs : 0;
}

// A dress-up save: render-to-texture of the window, JPEG encode and file write on the worker, until
// the completion callback hands the picture to the gallery. The studio keeps drawing meanwhile.
// "start_ms" is the frame the save starts in (the release included), "during_ms" a frame after it until
// the callback, "worst_ms" the longest of them all, "rest_ms" a frame at rest just before; the budget
// compares the first with the last.
void BM_Snapshot(benchmark::State& state) {
    if (!showScreen(state, screenNamed("DressupView"))) {
        return;
    }
    tap(kSettings);
    play(1);
    const WindowMetrics m = WindowMetrics::forSize(bl::Director::instance().winSize());
    const bl::Vec2 save = m.point(kToolbarSave[0], kToolbarSave[1]);
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    auto msOf = [](auto&& step) {
        Clock::time_point start = Clock::now();
        step();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    double frames = 0, rest = 0, started = 0, during = 0, worst = 0;
    constexpr int kRestFrames = 4;
    for (auto _ : state) {
        const int before = host.saves;
        for (int i = 0; i < kRestFrames; ++i) {
            rest += msOf(drawnFrame) / kRestFrames;
        }
        input.dispatchTouchBegan(1, save);
        drawnFrame();
        Clock::time_point start = Clock::now();
        const double first = msOf([&] {
            input.dispatchTouchEnded(1, save);
            drawnFrame();
        });
        started += first;
        worst = std::max(worst, first);
        const auto limit = static_cast<int>(kScreenTimeout * 60);
        for (int i = 0; i < limit && host.saves == before; ++i) {
            const double ms = msOf(drawnFrame);
            during += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (host.saves == before) {
            state.SkipWithError("the save never completed");
            return;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / iterations;
    state.counters["rest_ms"] = rest / iterations;
    state.counters["start_ms"] = started / iterations;
    state.counters["during_ms"] = frames > 0 ? during / frames : 0;
    state.counters["worst_ms"] = worst;
}

/// The resident size and the heap in use as counters named <kind>_<when>_mib.
void sampleMemory(benchmark::State& state, const std::string& when) {
    state.counters["rss_" + when + "_mib"] = residentMiB();
    state.counters["heap_" + when + "_mib"] = heapInUseMiB();
}

// Memory across round trips mode selection -> dress-up studio -> mode selection, by taps.
void BM_RoundTrips(benchmark::State& state) {
    if (!showScreen(state, screenNamed("LevelScreen"))) {
        return;
    }
    for (auto _ : state) {
        sampleMemory(state, "start");
        for (int trip = 1; trip <= roundTrips; ++trip) {
            tap(kDressupChoice);
            if (!waitForScreen("DressupView")) {
                state.SkipWithError("the dress-up studio did not open");
                return;
            }
            tap(kSettings);
            play(kToolbarOpenSeconds);
            tap(kToolbarHome);
            if (!waitForScreen("LevelScreen")) {
                state.SkipWithError("the mode selection did not come back");
                return;
            }
            if (trip == kEarlyTrips) {
                sampleMemory(state, "10");
            }
        }
        sampleMemory(state, "end");
    }
}

bl::Slider* hueSlider() {
    bl::Scene* scene = bl::Director::instance().runningScene();
    bl::Node* studio = scene && !scene->children().empty() ? scene->children().front() : nullptr;
    return studio ? dynamic_cast<bl::Slider*>(studio->childByName("hueSlider")) : nullptr;
}

// The hue slider of the hair (three layers) dragged by one percent every frame: each frame makes a
// new tint object and one program state per layer. Also checks that memory stays flat and that a
// tint object from early in the drag is freed once no state holds it.
void BM_SliderDrag(benchmark::State& state) {
    if (!showScreen(state, screenNamed("DressupView"))) {
        return;
    }
    const dressup::Category& hair = dressup::category(dressup::CategoryId::Hair);
    tap({hair.buttonX, dressup::kCategoryButtonY});
    play(0.5);
    bl::Slider* slider = hueSlider();
    if (!slider) {
        state.SkipWithError("no hue slider");
        return;
    }
    const bl::Size bar = slider->contentSize();
    auto at = [&](int percent) {
        return slider->convertToWorldSpace({bar.width * percent / 100, bar.height / 2});
    };
    int percent = std::clamp(slider->percent(), 1, 99), step = 1;
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    input.dispatchTouchBegan(1, at(percent));
    drawnFrame();

    look::LookState& look = look::state();
    bl::RefPtr<HueManger> early;
    double changes = 0;
    const double rssBefore = residentMiB(), heapBefore = heapInUseMiB();
    for (auto _ : state) {
        if (percent + step < 1 || percent + step > 99) {
            step = -step;
        }
        percent += step;
        HueManger* previous = look.huemanger1.get();
        input.dispatchTouchMoved(1, at(percent));
        drawnFrame();
        changes += look.huemanger1.get() != previous ? 1 : 0;
        if (!early) {
            early = look.huemanger1;
        }
    }
    const double rssAfter = residentMiB(), heapAfter = heapInUseMiB();
    input.dispatchTouchEnded(1, at(percent));
    drawnFrame();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["tints_per_frame"] = changes / frames;
    state.counters["rss_growth_mib"] = rssAfter - rssBefore;
    state.counters["heap_growth_mib"] = heapAfter - heapBefore;
    // Only this benchmark still holds the first tint object of the drag.
    state.counters["early_tint_refs"] = early ? static_cast<double>(early->refCount()) : 0;
}

/// Every run's mean milliseconds per iteration and its counters, by benchmark name.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    struct Result {
        double ms = 0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) {
                continue;
            }
            Result& result = results[run.run_name.function_name];
            result.ms = run.real_accumulated_time * 1000 / static_cast<double>(run.iterations);
            for (const auto& [name, counter] : run.counters) {
                result.counters[name] = counter.value;
            }
        }
    }

    const Result* find(const std::string& name) const {
        auto found = results.find(name);
        return found == results.end() ? nullptr : &found->second;
    }

    std::map<std::string, Result> results;
};

template <class... Args> std::string formatted(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

/// One line per studio: its entry hitch, cold and warm, against the floor of decoding its pictures on all
/// cores.
void printEntrySummary(const SummaryReporter& reporter) {
    for (const ScreenCase& screen : screens) {
        const auto* floor = reporter.find("BM_EntryFloor/" + screen.name);
        const auto* cold = reporter.find("BM_EntryCold/" + screen.name);
        const auto* warm = reporter.find("BM_Entry/" + screen.name);
        if (!floor || !cold || !warm) {
            continue;
        }
        const double worst = std::max(cold->counters.at("worst_ms"), warm->counters.at("worst_ms"));
        const double slow = cold->counters.at("slow_frames") + warm->counters.at("slow_frames");
        std::printf(
            "entry %s: hitch cold %.1f ms, warm %.1f ms; floor %.1f ms to decode its %.0f pictures on %.0f "
            "cores: %.2fx cold, %.2fx warm (budget %.1fx); worst frame %.1f ms, %.0f over %.0f ms\n",
            screen.name.c_str(), cold->ms, warm->ms, floor->ms, floor->counters.at("pictures"),
            floor->counters.at("threads"), cold->ms / floor->ms, warm->ms / floor->ms, kEntryBudget, worst,
            slow, kEntryFrameLimitMs);
    }
}

/// With the 2x set: each studio's frame at 1536x2048 against its frame at 768x1024 with the 1x set.
void printSharpFrames(const SummaryReporter& reporter) {
    for (const ScreenCase& screen : screens) {
        const auto* ours = reporter.find("BM_Frame/" + screen.name);
        const auto* design = reporter.find("BM_DesignFrame/" + screen.name);
        if (!ours || !design) {
            continue;
        }
        const double ratio = ours->ms / design->ms;
        std::printf(
            "sharp frame %s: %.2f ms at %.0fx%.0f with the 2x set, %.2f ms at 768x1024 with the 1x set: "
            "%.2fx (budget %.1fx: %s)\n",
            screen.name.c_str(), ours->ms, kSharpSize.width, kSharpSize.height, design->ms, ratio,
            kSharpFrameBudget, ratio <= kSharpFrameBudget ? "ok" : "OVER");
    }
}

/// Each screen's frame against its two floors: the replay of its own draw calls (at most 1.1x) and
/// whole quads (a studio at most 0.6x, any screen at most 1.0x).
void printFloorBudgets(const SummaryReporter& reporter) {
    constexpr double kReplayBudget = 1.1, kStudioWholeBudget = 0.6, kWholeBudget = 1.0;
    for (const ScreenCase& screen : screens) {
        const auto* replay = reporter.find("BM_Alternating/" + screen.name);
        const auto* whole = reporter.find("BM_WholeQuads/" + screen.name);
        if (!replay || !whole) {
            continue;
        }
        const bool studio = isStudio(screen.name);
        const double replayRatio = replay->counters.at("ratio"), wholeRatio = whole->counters.at("ratio");
        const double wholeBudget = studio ? kStudioWholeBudget : kWholeBudget;
        std::printf("floors %s: %.2fx the replay of its draw calls (budget %.1fx: %s), %.2fx whole quads "
                    "(%.2f ms of %.2f ms, overdraw %.1f; budget %.1fx: %s)\n",
                    screen.name.c_str(), replayRatio, kReplayBudget,
                    replayRatio <= kReplayBudget ? "ok" : "OVER", wholeRatio, whole->counters.at("ours_ms"),
                    whole->counters.at("floor_ms"), whole->counters.at("overdraw"), wholeBudget,
                    wholeRatio <= wholeBudget ? "ok" : "OVER");
    }
}

void printSummary(const SummaryReporter& reporter) {
    for (const ScreenCase& screen : screens) {
        if (const auto* alternating = reporter.find("BM_Alternating/" + screen.name)) {
            std::printf("ratio: %.3f %s\n", alternating->counters.at("ratio"), screen.name.c_str());
        }
    }
    std::printf("\nsummary (a frame at 60 fps is %.1f ms)\n", kFrameBudgetMs);
    for (const ScreenCase& screen : screens) {
        const auto* alternating = reporter.find("BM_Alternating/" + screen.name);
        const auto* ours = reporter.find("BM_Frame/" + screen.name);
        const auto* floor = reporter.find("BM_Floor/" + screen.name);
        if (!alternating && !ours) {
            continue;
        }
        std::string line = "frame " + screen.name + ":";
        if (alternating) {
            line += formatted(" %.2f ms median of %.1f ms (floor %.2f ms, ratio %.2f);",
                              alternating->counters.at("ours_ms"), kFrameBudgetMs,
                              alternating->counters.at("floor_ms"), alternating->counters.at("ratio"));
        }
        if (ours) {
            line += formatted(" mean %.2f ms, %.1f draw calls, %.0f quads", ours->ms,
                              ours->counters.at("draw_calls"), ours->counters.at("quads"));
        }
        if (floor) {
            line += formatted(", overdraw %.1f (floor: %.0f draw calls)", floor->counters.at("overdraw"),
                              floor->counters.at("draw_calls"));
        }
        std::printf("%s\n", line.c_str());
    }
    printFloorBudgets(reporter);
    for (const ScreenCase& screen : screens) {
        if (const auto* build = reporter.find("BM_Build/" + screen.name)) {
            std::printf("build %s: %.1f ms to the first frame (%.1f frames of %.1f ms; factory %.1f ms)\n",
                        screen.name.c_str(), build->ms, build->ms / kFrameBudgetMs, kFrameBudgetMs,
                        build->counters.at("factory_ms"));
        }
    }
    for (const ScreenCase& screen : screens) {
        if (const auto* shown = reporter.find("BM_WindowFrame/" + screen.name)) {
            const double ratio = shown->counters.at("ratio");
            std::printf("window %s: %.2f ms a frame drawn and shown in a 768x1024 window, %.2f ms headless: "
                        "%.3fx (budget %.2fx: %s)\n",
                        screen.name.c_str(), shown->counters.at("window_ms"),
                        shown->counters.at("headless_ms"), ratio, kWindowBudget,
                        ratio <= kWindowBudget ? "ok" : "OVER");
        }
    }
    if (const auto* snapshot = reporter.find("BM_Snapshot")) {
        const auto& c = snapshot->counters;
        std::printf(
            "snapshot: %.1f ms from the save tap to the completion callback (%.1f frames drawn meanwhile); "
            "the frame it starts in %.2f ms, %.2fx a frame at rest (%.2f ms; budget %.1fx); the frames after "
            "it %.2f ms (%.2fx), longest %.2f ms\n",
            snapshot->ms, c.at("frames"), c.at("start_ms"), c.at("start_ms") / c.at("rest_ms"),
            c.at("rest_ms"), kSaveBudget, c.at("during_ms"), c.at("during_ms") / c.at("rest_ms"),
            c.at("worst_ms"));
    }
    if (const auto* trips = reporter.find("BM_RoundTrips")) {
        auto at = [&](const char* kind, const char* when) {
            return trips->counters.at(std::string(kind) + "_" + when + "_mib");
        };
        const double heapKiB = (at("heap", "end") - at("heap", "10")) * 1024;
        const double residentKiB = (at("rss", "end") - at("rss", "10")) * 1024;
        const double fromFirstMiB = at("heap", "end") - at("heap", "start");
        const char* verdict = heapKiB > kHeapGrowthFlagKiB           ? "HEAP GROWS"
                              : residentKiB > kResidentGrowthFlagKiB ? "RESIDENT SIZE GROWS"
                                                                     : "steady";
        std::printf(
            "memory: resident %.1f MiB at start, %.1f after %d round trips, %.1f after %d; heap in use "
            "%.1f, %.1f, %.1f MiB: %s (%+.1f KiB heap, %+.0f KiB resident a trip after the first %d); heap "
            "at "
            "the mode selection %+.2f MiB from its first visit (budget %.0f MiB)\n",
            at("rss", "start"), at("rss", "10"), kEarlyTrips, at("rss", "end"), roundTrips,
            at("heap", "start"), at("heap", "10"), at("heap", "end"), verdict,
            heapKiB / (roundTrips - kEarlyTrips), residentKiB / (roundTrips - kEarlyTrips), kEarlyTrips,
            fromFirstMiB, kHeapGrowthFlagKiB / 1024);
    }
    if (const auto* drag = reporter.find("BM_SliderDrag")) {
        const bool freed = drag->counters.at("early_tint_refs") == 1;
        std::printf(
            "slider drag: %.2f ms of %.1f ms a frame, %.2f new tints a frame, heap %+.2f MiB and resident "
            "%+.1f MiB over the drag, tint objects %s\n",
            drag->ms, kFrameBudgetMs, drag->counters.at("tints_per_frame"),
            drag->counters.at("heap_growth_mib"), drag->counters.at("rss_growth_mib"),
            freed ? "freed" : "KEPT ALIVE");
    }
}

void addScreen(const std::string& name, ScreenFactory make, ScreenFactory after) {
    if (make) {
        screens.push_back({name, make, after});
    }
}

void addScreens() {
    addScreen("MainScreen", &MainScreen::createScene, &LevelScreen::createScene);
    addScreen("LevelScreen", &LevelScreen::createScene, &MainScreen::createScene);
    addScreen("DressupView", screenFactory("DressupView"), &LevelScreen::createScene);
    addScreen("MakeUpView", screenFactory("MakeUpView"), &LevelScreen::createScene);
}

void registerBenchmarks() {
    // First, so that its start is the memory of a fresh game.
    benchmark::RegisterBenchmark("BM_RoundTrips", BM_RoundTrips)->Unit(benchmark::kSecond)->Iterations(1);
    for (const ScreenCase& screen : screens) {
        benchmark::RegisterBenchmark(("BM_Frame/" + screen.name).c_str(), BM_Frame, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("BM_Floor/" + screen.name).c_str(), BM_Floor, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("BM_Alternating/" + screen.name).c_str(), BM_Alternating, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
        benchmark::RegisterBenchmark(("BM_WholeQuads/" + screen.name).c_str(), BM_WholeQuads, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3.0);
    }
    for (const ScreenCase& screen : screens) {
        benchmark::RegisterBenchmark(("BM_Build/" + screen.name).c_str(), BM_Build, screen)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    }
    registerEntryBenchmarks();
    for (const ScreenCase& screen : screens) {
        if (isStudio(screen.name)) {
            benchmark::RegisterBenchmark(("BM_WindowFrame/" + screen.name).c_str(), BM_WindowFrame, screen)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(5);
        }
    }
    benchmark::RegisterBenchmark("BM_Snapshot", BM_Snapshot)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_SliderDrag", BM_SliderDrag)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(3.0);
}

} // namespace

int main(int argc, char** argv) {
    addScreens();
    if (argc == 4 && std::string(argv[1]) == kViewFramesOption) {
        return runViewFrames(argv[2], argv[3]);
    }
    // --sharp and --round-trips N are ours: taken out before the benchmark library reads the rest.
    for (int i = 1; i < argc;) {
        const std::string option = argv[i];
        const int taken = option == kSharpOption ? 1 : option == kRoundTripsOption && i + 1 < argc ? 2 : 0;
        if (taken == 0) {
            ++i;
            continue;
        }
        if (taken == 1) {
            sharp = true;
        } else {
            roundTrips = std::max(kEarlyTrips + 1, std::atoi(argv[i + 1]));
        }
        std::copy(argv + i + taken, argv + argc + 1, argv + i);
        argc -= taken;
    }
    const bool designFrame = argc == 3 && std::string(argv[1]) == kDesignFrameOption;
    sharp = sharp && !designFrame;
    bl::GLView* view =
        bl::GLView::createHeadless(sharp ? kSharpSize : bl::Director::kDefaultWinSize, bl::GLContextAttrs{});
    if (!view) {
        std::fprintf(stderr, "bench_game: no headless GL\n");
        return 1;
    }
    view->renderer().installFrameDrawer();
    if (argc == 3 && std::string(argv[1]) == kColdEntryOption) {
        return runColdEntry(argv[2]);
    }
    if (designFrame) {
        return runDesignFrame(argv[2]);
    }
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    printEntrySummary(reporter);
    printSharpFrames(reporter);
    benchmark::Shutdown();
    shelltest::stopGame();
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
    return 0;
}

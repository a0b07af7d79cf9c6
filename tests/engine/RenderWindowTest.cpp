// The windowed view, on a private X server (Xvfb) started for the test, so it
// runs without a display. Each case runs in a child process that owns its server.

#include "PrivateXServer.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "render/GLView.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

namespace {

using namespace bl;

size_t threadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator{}));
}

// A 768x1024 game's window on the server; null when there is none.
GLView* openWindow(const PrivateXServer& server) {
    if (server.display().empty()) {
        return nullptr;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    return GLView::createWindow("Brisolane test", {768, 1024}, GLContextAttrs{});
}

// 0 when drawn as expected, 2 no window, 3 wrong size, 4 wrong pixels.
int drawInAWindow(const PrivateXServer& server) {
    GLView* view = openWindow(server);
    if (!view) {
        return 2;
    }
    // The 1024-pixel-high window does not fit a 768-pixel-high screen: it is scaled down, while the game
    // still draws at its own size.
    const Size window = view->windowSize();
    if (view->isHeadless() || view->frameSize() != Size(768, 1024) || window.height >= 768 ||
        std::abs(window.width / window.height - 0.75f) > 0.01f) {
        return 3;
    }
    Scene* scene = Scene::create();
    LayerColor* square = LayerColor::create({255, 128, 0, 255}, 50, 50);
    square->setPosition(10, 10);
    scene->addChild(square);
    view->renderer().drawFrame(scene);
    std::vector<uint8_t> inside = view->readPixels({20, 20, 1, 1});
    std::vector<uint8_t> outside = view->readPixels({100, 100, 1, 1});
    view->swapBuffers();
    bool ok = inside[0] == 255 && inside[1] == 128 && inside[2] == 0 && outside[0] == 0;
    AutoreleasePool::instance().drain();
    GLView::setCurrent(nullptr);
    return ok ? 0 : 4;
}

// Runs a check in the child: the server must be gone before the child exits, or it keeps the test's pipe
// open. The child exits normally, so the leak check sees the closed window.
[[noreturn]] void onAPrivateServer(int (*check)(const PrivateXServer&)) {
    int code = 0;
    {
        PrivateXServer server("1024x768x24");
        code = check(server);
    }
    std::exit(code);
}

TEST(RenderWindow, WindowedViewScalesToTheScreenAndDraws) {
    if (!PrivateXServer::available()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(onAPrivateServer(drawInAWindow), ::testing::ExitedWithCode(0), "");
}

// A window 600x400 shows the 768x1024 game at 300x400 between bars 150 wide. The game is red with its left
// half blue.
constexpr uint32_t kRed = 0xff0000, kBlue = 0x0000ff, kBlack = 0;

uint32_t rgbAt(const std::vector<uint8_t>& rgba, size_t width, int x, int yFromTop) {
    const size_t at = (size_t(yFromTop) * width + size_t(x)) * 4;
    return uint32_t(rgba[at]) << 16 | uint32_t(rgba[at + 1]) << 8 | rgba[at + 2];
}

// The blue half drawn as a whole blue layer through a scissor.
void drawHalfBlueThroughAScissor(Renderer& renderer) {
    renderer.beginFrame();
    renderer.clear({0, 0, 0, 1});
    LayerColor::create({255, 0, 0, 255}, 768, 1024)->visit(renderer, Affine::identity(), 0);
    renderer.pushScissor({0, 0, 384, 1024});
    LayerColor::create({0, 0, 255, 255}, 768, 1024)->visit(renderer, Affine::identity(), 0);
    renderer.popScissor();
    renderer.endFrame();
}

Scene* halfBlueScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 768, 1024));
    scene->addChild(LayerColor::create({0, 0, 255, 255}, 384, 1024));
    return scene;
}

// 0 when drawn as expected, 2 no window, 3 the window kept its shape, 4 wrong window pixels, 5 wrong frame
// read back.
int drawThroughTheLetterbox(const PrivateXServer& server) {
    GLView* view = openWindow(server);
    if (!view) {
        return 2;
    }
    SDL_SetWindowSize(SDL_GetWindowFromID(view->windowId()), 600, 400);
    for (int tries = 0; view->windowSize() != Size(600, 400) && tries < 500; ++tries) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (view->windowSize() != Size(600, 400)) {
        return 3;
    }
    drawHalfBlueThroughAScissor(view->renderer());
    // The window itself holds the frame, before it is shown: bars, the scissored half, the rest.
    const std::vector<uint8_t> window = view->readPixels({0, 0, 600, 400});
    const int row = 200;
    const bool shown = rgbAt(window, 600, 100, row) == kBlack && rgbAt(window, 600, 160, row) == kBlue &&
                       rgbAt(window, 600, 295, row) == kBlue && rgbAt(window, 600, 305, row) == kRed &&
                       rgbAt(window, 600, 445, row) == kRed && rgbAt(window, 600, 455, row) == kBlack;
    // A picture of the frame is the game's size, whatever the window's.
    Director& director = Director::instance();
    view->renderer().installFrameDrawer();
    director.runWithScene(halfBlueScene());
    director.mainLoop();
    const std::vector<uint8_t> frame = view->readFrame();
    const bool whole = frame.size() == size_t(768) * 1024 * 4 && rgbAt(frame, 768, 0, 0) == kBlue &&
                       rgbAt(frame, 768, 383, 1023) == kBlue && rgbAt(frame, 768, 384, 0) == kRed &&
                       rgbAt(frame, 768, 767, 1023) == kRed;
    director.reset();
    AutoreleasePool::instance().drain();
    GLView::setCurrent(nullptr);
    return !shown ? 4 : !whole ? 5 : 0;
}

TEST(RenderWindow, AWindowShowsTheFrameLetterboxedAndReadsItAtTheGamesSize) {
    if (!PrivateXServer::available()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(onAPrivateServer(drawThroughTheLetterbox), ::testing::ExitedWithCode(0), "");
}

// 0 when the offscreen framebuffer and a render texture draw as expected, 2 no view, 4 wrong pixels.
[[noreturn]] void drawHeadlessWithoutPbuffer() {
    ::setenv("BRISOLANE_HEADLESS_FBO", "1", 1);
    GLView* view = GLView::createHeadless({64, 32}, GLContextAttrs{});
    if (!view) {
        std::_Exit(2);
    }
    Scene* scene = Scene::create();
    LayerColor* square = LayerColor::create({0, 255, 0, 255}, 16, 16);
    scene->addChild(square);
    RenderTexture* target = RenderTexture::create(8, 8);
    target->render(scene);
    view->renderer().drawFrame(scene);
    std::vector<uint8_t> inside = view->readPixels({4, 4, 1, 1});
    std::vector<uint8_t> outside = view->readPixels({40, 20, 1, 1});
    Image drawn = target->readImage();
    bool ok = inside[1] == 255 && outside[1] == 0 && drawn.pixels()[1] == 255;
    std::_Exit(ok ? 0 : 4);
}

TEST(RenderWindow, HeadlessViewDrawsIntoAnOffscreenFramebufferWithoutAPbuffer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawHeadlessWithoutPbuffer(), ::testing::ExitedWithCode(0), "offscreen framebuffer");
}

// Closing the last view ends the driver's threads, so none runs while the process exits, and the
// leak check at exit still knows the driver's allocations. 3 view left, 4 driver threads left.
[[noreturn]] void openAndCloseHeadless() {
    // A sanitizer may start a helper thread of its own with the process's first thread: count it in.
    std::thread([] {}).join();
    const size_t before = threadCount();
    GLView* view = GLView::createHeadless({32, 32}, GLContextAttrs{});
    if (!view) {
        std::_Exit(2);
    }
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({0, 255, 0, 255}, 16, 16));
    view->renderer().drawFrame(scene);
    AutoreleasePool::instance().drain();
    GLView::setCurrent(nullptr);
    if (GLView::current()) {
        std::exit(3);
    }
    std::exit(threadCount() > before ? 4 : 0);
}

TEST(RenderWindow, ClosingTheViewLeavesNoLeaks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openAndCloseHeadless(), ::testing::ExitedWithCode(0), "");
}

} // namespace

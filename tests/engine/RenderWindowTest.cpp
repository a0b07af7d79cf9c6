// The windowed view, on a private X server (Xvfb) started for the test, so it
// runs without a display. Each case runs in a child process that owns its server.

#include "PrivateXServer.h"
#include "base/AutoreleasePool.h"
#include "core/Scene.h"
#include "render/GLView.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"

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

// 0 when drawn as expected, 2 no window, 3 wrong size, 4 wrong pixels.
int drawInAWindow(const PrivateXServer& server) {
    if (server.display().empty()) {
        return 2;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    GLView* view = GLView::createWindow("Brisolane test", {768, 1024}, GLContextAttrs{});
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

// Runs in the child: the server must be gone before the child exits, or it keeps the test's pipe
// open. The child exits normally, so the leak check sees the closed window.
[[noreturn]] void drawInAWindowOnAPrivateServer() {
    int code = 0;
    {
        PrivateXServer server("1024x768x24");
        code = drawInAWindow(server);
    }
    std::exit(code);
}

TEST(RenderWindow, WindowedViewScalesToTheScreenAndDraws) {
    if (!PrivateXServer::available()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawInAWindowOnAPrivateServer(), ::testing::ExitedWithCode(0), "");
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

#include "GameSession.h"

#include "ArtSet.h"
#include "Screenshot.h"
#include "StateDump.h"
#include "audio/AudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "events/EventDispatcher.h"
#include "events/KeyCode.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "platform/UserDefault.h"
#include "render/GLView.h"
#include "render/Renderer.h"

#include <thread>

namespace host {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// The touches all carry this one id, so Began, Moved and Ended are taken as one finger's gesture.
constexpr int kFingerId = 0;

// Sends a host callback from a thread of its own, as a real host would.
void fromHostThread(const std::function<void()>& callback) {
    // Joining at once means the callback has returned before the caller goes on. A callback that
    // waited for the calling thread would therefore never finish.
    std::thread(callback).join();
}

std::string folderWithSlash(const std::filesystem::path& folder) {
    std::string text = folder.string();
    return text.ends_with('/') ? text : text + "/";
}

} // namespace

GameSession::GameSession(SessionConfig config) : config_(std::move(config)) {
    if (!config_.artScale) {
        const ArtSet set = chooseArtSet(config_.packDir, config_.size);
        config_.packDir = set.packDir;
        config_.artScale = set.scale;
    }
}

GameSession::~GameSession() {
    // A session that never got past its folders has set up no services, so it leaves the
    // singletons alone.
    if (!started_) {
        return;
    }
    // The director lets go of the game first, then the pool frees what was waiting in it, while
    // audio and the view still exist for destructors that may need them.
    bl::Director::instance().reset();
    bl::AutoreleasePool::instance().drain();
    bl::AudioEngine::instance().shutdown();
    bl::UserDefault::destroyInstance();
    bl::MessageBox::setPresenter({});
    // Closing the view closes the GL driver, whose threads would otherwise still run while the
    // process exits (and while the leak check stops every thread).
    bl::GLView::setCurrent(nullptr);
    // Frees whatever reached the pool after the first drain.
    bl::AutoreleasePool::instance().drain();
}

bool GameSession::prepareFolders() {
    for (const auto& folder : {config_.folders.cache, config_.folders.writable}) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return failStart("cannot create " + folder.string() + ": " + error.message());
        }
    }
    bl::FileUtils& files = bl::FileUtils::instance();
    files.setPackagedAssetsPath(folderWithSlash(config_.packDir));
    files.setWritableFolder(folderWithSlash(config_.folders.writable));
    return true;
}

bool GameSession::failStart(std::string why) {
    bl::logf(bl::LogLevel::Error, "%s", why.c_str());
    startFailure_ = std::move(why);
    return false;
}

bool GameSession::start(const std::function<void()>& entry) {
    if (!prepareFolders()) {
        return false;
    }
    started_ = true;
    bl::Director& director = bl::Director::instance();
    director.setContentScaleFactor(*config_.artScale);
    director.setClockMode(config_.fixedStep ? bl::Director::ClockMode::FixedStep
                                            : bl::Director::ClockMode::RealTime);
    if (config_.seed) {
        bl::Random::shared().seed(*config_.seed);
    }
    // Without a sound card the window still plays, on the silent device.
    bl::AudioEngine& audio = bl::AudioEngine::instance();
    if (!audio.init(config_.headless) && (config_.headless || !audio.init(true))) {
        bl::logf(bl::LogLevel::Warning, "no audio device: the game runs without sound");
    }

    entry();
    bl::Application* app = bl::Application::instance();
    if (!app) {
        return failStart("the game made no application object");
    }
    app->initGLContextAttrs();
    const bl::GLContextAttrs& attrs = bl::GLView::defaultContextAttrs();
    bl::GLView* view = config_.headless ? bl::GLView::createHeadless(config_.size, attrs)
                                        : bl::GLView::createWindow("Brisolane", config_.size, attrs);
    if (!view) {
        return failStart("cannot create the drawing surface");
    }
    bl::GLView::setCurrent(view);
    view->renderer().installFrameDrawer();
    if (!app->applicationDidFinishLaunching()) {
        return failStart("the game could not start");
    }
    // The game may have made a view of its own.
    bl::GLView::current()->renderer().installFrameDrawer();
    return true;
}

void GameSession::step() {
    bl::Director::instance().mainLoop();
}

void GameSession::present() {
    // The buffers are swapped only while the director is animating; otherwise the last shown frame
    // stays.
    if (bl::Director::instance().isAnimating()) {
        view()->swapBuffers();
    }
}

void GameSession::touchAtPixel(TouchPhase phase, bl::Vec2 pixel) {
    bl::EventDispatcher& events = bl::Director::instance().eventDispatcher();
    switch (phase) {
    case TouchPhase::Began:
        events.dispatchTouchBegan(kFingerId, pixel);
        break;
    case TouchPhase::Moved:
        events.dispatchTouchMoved(kFingerId, pixel);
        break;
    case TouchPhase::Ended:
        events.dispatchTouchEnded(kFingerId, pixel);
        break;
    }
}

void GameSession::enterBackground() {
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    // The engine holds the sound, as a phone's would; the game stops its frame loop.
    bl::AudioEngine::instance().setPaused(true);
    if (bl::Application* app = bl::Application::instance()) {
        app->applicationDidEnterBackground();
    }
}

void GameSession::enterForeground() {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    bl::AudioEngine::instance().setPaused(false);
    if (bl::Application* app = bl::Application::instance()) {
        app->applicationWillEnterForeground();
    }
}

bool GameSession::gameEnded() const {
    return bl::Director::instance().hasEnded();
}

bl::GLView* GameSession::view() const {
    return bl::GLView::current();
}

void GameSession::touch(TouchPhase phase, float designX, float designY) {
    const bl::Size size = view()->frameSize();
    // Each axis is scaled on its own: on a 1536 by 2048 surface the design point (100, 200)
    // becomes pixel (200, 400). The size is read on each touch, so a resized view is followed.
    touchAtPixel(phase, {designX * size.width / kDesignWidth, designY * size.height / kDesignHeight});
}

void GameSession::backKey() {
    bl::EventDispatcher& events = bl::Director::instance().eventDispatcher();
    // One call is a full key stroke, press then release.
    events.dispatchKey(bl::KeyCode::Back, true);
    events.dispatchKey(bl::KeyCode::Back, false);
}

void GameSession::hostUnzip(bool ok) {
    fromHostThread([ok] { NativeInterface::nativeUnzipCallBack(ok); });
}

void GameSession::hostImage(bool ok) {
    fromHostThread([ok] { NativeInterface::nativeImageDownloaded(ok); });
}

void GameSession::hostScale(float ratio) {
    fromHostThread([ratio] { NativeInterface::getScaleRatio(ratio); });
}

std::string GameSession::runningScreen() {
    return runningScreenName();
}

bool GameSession::shot(const std::string& path, std::string& error) {
    return writeScreenshot(*view(), path, error);
}

bool GameSession::dump(const std::string& path, std::string& error) {
    return writeStateDump(path, error);
}

} // namespace host

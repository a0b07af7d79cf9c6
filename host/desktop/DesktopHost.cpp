#include "DesktopHost.h"

#include "DesktopServices.h"
#include "Dialogs.h"
#include "GameSession.h"
#include "ScriptRunner.h"
#include "StopSignals.h"
#include "base/Log.h"
#include "core/Director.h"
#include "events/EventDispatcher.h"
#include "events/KeyCode.h"
#include "platform/NativeInterface.h"
#include "render/GLView.h"

#include <SDL.h>
#include <chrono>
#include <thread>

namespace host {

namespace {

// A steady clock, so that a change of the system time cannot stretch or skip a pause in pace().
double secondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// The mouse as the finger, through the letterbox: a press on a bar beside the game touches nothing; a held
// finger that leaves the game follows along its edge. While a dialog is up, the game takes no new touch.
void mouseTouch(GameSession& session, TouchPhase phase, int x, int y) {
    const bl::ContentPoint at = session.view()->pixelAtWindowPoint({float(x), float(y)});
    // Moved and Ended pass even under a dialog or outside the game, so a finger that is already
    // down can still come up.
    if (phase != TouchPhase::Began || (at.inside && !Dialogs::busy())) {
        session.touchAtPixel(phase, at.pixel);
    }
}

SessionConfig sessionConfig(const Options& options, const std::filesystem::path& programDir) {
    SessionConfig config;
    config.size = {float(options.width), float(options.height)};
    config.headless = options.headless;
    config.fixedStep = options.fixedStep;
    config.seed = options.seed;
    config.folders = options.dataDir ? DataFolders::under(*options.dataDir) : DataFolders::forUser();
    // A program in /opt/game/bin gets /opt/game/bin/../pack, as absolute() keeps the dots. A
    // relative path from the options is resolved against the working directory.
    config.packDir = std::filesystem::absolute(options.pack.value_or(programDir / ".." / "pack"));
    return config;
}

// Installs the host's services for the game; they are taken away again before they go.
struct InstalledHost {
    explicit InstalledHost(HostServices* services) { NativeInterface::setHost(services); }
    ~InstalledHost() { NativeInterface::setHost(nullptr); }
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;
};

} // namespace

DesktopHost::DesktopHost(Options options, std::filesystem::path programDir)
    : options_(std::move(options)), programDir_(std::move(programDir)) {}

// Empties the SDL event queue before the frame; false tells run() to leave its loop, and events
// still queued then stay unread.
bool DesktopHost::handleWindowEvents(GameSession& session) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                return false;
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                session.enterBackground();
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                session.enterForeground();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            session.enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            session.enterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseTouch(session, TouchPhase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is mere hovering and must not reach the game as
            // a moving finger.
            if (event.motion.state & SDL_BUTTON_LMASK) {
                mouseTouch(session, TouchPhase::Moved, event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                mouseTouch(session, TouchPhase::Ended, event.button.x, event.button.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Reacts to the first press alone: with repeats or the release let through, one
            // keystroke would toggle more than once.
            if (event.key.keysym.sym == SDLK_F11 && event.type == SDL_KEYDOWN && !event.key.repeat) {
                session.view()->toggleFullScreen();
            }
            // Both press and release are dispatched, but not the repeats, so a held key counts as
            // one press.
            if (isBackKey(event.key.keysym.sym) && !event.key.repeat && !Dialogs::busy()) {
                bl::Director::instance().eventDispatcher().dispatchKey(bl::KeyCode::Back,
                                                                       event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// Keeps a window at 60 frames a second when vertical sync does not, and idles while in the background.
void DesktopHost::pace(double frameStartSeconds) const {
    // A fixed-step run goes as fast as it can while the game animates. When it does not, the pause
    // below keeps the loop from spinning.
    if (options_.fixedStep && bl::Director::instance().isAnimating()) {
        return;
    }
    const double interval = bl::Director::instance().animationInterval();
    // With an interval of 16 ms, a frame that took 5 ms sleeps for 11; one that took 20 gives -4
    // and goes on at once. Time spent waiting in present() is already counted.
    const double left = frameStartSeconds + interval - secondsNow();
    if (left > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

int DesktopHost::run(const std::function<void()>& entry) {
    std::optional<Script> script;
    if (options_.script) {
        std::string error;
        script = Script::load(*options_.script, error);
        if (!script) {
            bl::logf(bl::LogLevel::Error, "%s", error.c_str());
            return kBadOptions;
        }
    }
    StopSignals::install();
    GameSession session(sessionConfig(options_, programDir_));
    DesktopServices services(session.config().folders, session.config().packDir, !options_.headless);
    services.setReducedMotion(options_.reducedMotion);
    const InstalledHost installed(&services);

    if (!session.start(entry)) {
        // Started from a menu, the player sees no standard error.
        Dialogs(!options_.headless)
            .tellAndWait("Brisolane", "The game cannot start: " + session.startFailure());
        return kCannotStart;
    }
    Dialogs::setParentWindow(session.view()->windowId());
    if (options_.scaleRatio) {
        session.hostScale(*options_.scaleRatio);
    }
    std::optional<ScriptRunner> runner;
    ScriptClock scriptClock;
    if (script) {
        runner.emplace(std::move(*script), session);
    }
    bl::Director& director = bl::Director::instance();
    uint64_t frames = 0;
    for (;;) {
        const double frameStart = secondsNow();
        if (StopSignals::requested() || (!options_.headless && !handleWindowEvents(session))) {
            break;
        }
        if (options_.fixedStep) {
            // Work the game asked of the host (extraction, a gallery copy) is done before the next
            // frame, so a fixed-step run plays the same however loaded the machine.
            services.waitUntilIdle();
        }
        if (runner) {
            runner->beforeFrame(scriptClock.now(director.time(), secondsNow(), session.inBackground()));
        }
        session.step();
        if (runner) {
            runner->afterFrame();
        }
        session.present();
        ++frames;
        if (runner && runner->state() != ScriptRunner::State::Running) {
            break;
        }
        if (session.gameEnded() || (options_.frames && frames >= *options_.frames)) {
            break;
        }
        pace(frameStart);
    }
    // No dialog outlives the game.
    Dialogs::closeAll();
    if (!runner) {
        return kOk;
    }
    switch (runner->state()) {
    case ScriptRunner::State::Finished:
        return kOk;
    case ScriptRunner::State::Failed:
        bl::logf(bl::LogLevel::Error, "%s", runner->failure().c_str());
        return kScriptFailed;
    case ScriptRunner::State::Running:
        bl::logf(bl::LogLevel::Error, "the run ended before its script did");
        return kScriptFailed;
    }
    return kScriptFailed;
}

} // namespace host

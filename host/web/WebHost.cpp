#include "WebHost.h"

#include "StateDump.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "render/GLView.h"
#include "render/Renderer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace host {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataRoot = "/data";
constexpr const char* kPackDir = "/pack";
constexpr long kNoFinger = -1;
// The pack with the art of the splash's way to the main menu, and of the mode selection.
constexpr const char* kMenusPack = "shell";

SessionConfig pageConfig() {
    SessionConfig config;
    config.size = PageScreen::firstSurface();
    config.folders = DataFolders::under(kDataRoot);
    config.packDir = kPackDir;
    // The page fetches the art set it chose itself and puts it in place under /pack and the cache.
    config.artScale = PageScreen::artScale();
    return config;
}

// The canvas's box on the page, CSS pixels.
struct CanvasBox {
    double left = 0, top = 0, width = 1, height = 1;
};

// The box argument is a byte address, while HEAPF64 counts in doubles of 8 bytes, hence the shift
// by 3: address 64 is index 8. The minimum of 1 keeps the divisions in WebHost::finger away from
// zero.
EM_JS(void, web_canvas_box, (double* box), {
    var rect = document.getElementById('canvas').getBoundingClientRect();
    HEAPF64[(box >> 3) + 0] = rect.left;
    HEAPF64[(box >> 3) + 1] = rect.top;
    HEAPF64[(box >> 3) + 2] = Math.max(1, rect.width);
    HEAPF64[(box >> 3) + 3] = Math.max(1, rect.height);
});

// The finger the game follows: the touch that began while no other was down, or the mouse.
long activeFinger = kNoFinger;
// Negative like kNoFinger, so the test activeFinger >= 0 in onTouch holds for touch identifiers
// but not for the mouse.
constexpr long kMouseFinger = -2;

// The handlers use this without a null test, so a WebHost must exist before listen() is called.
WebHost* page = nullptr;

// An event also lists fingers that are down but did not change, so the identifier alone is not
// enough. Null means this event brings nothing new for that finger.
const EmscriptenTouchPoint* changedTouch(const EmscriptenTouchEvent& event, long id) {
    for (int i = 0; i < event.numTouches; ++i) {
        if (event.touches[i].isChanged && event.touches[i].identifier == id) {
            return &event.touches[i];
        }
    }
    return nullptr;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        // A touch that starts while another finger or the mouse is active is consumed but never
        // becomes the game's finger, even after the first one lifts.
        if (activeFinger == kNoFinger) {
            for (int i = 0; i < event->numTouches; ++i) {
                if (event->touches[i].isChanged) {
                    activeFinger = event->touches[i].identifier;
                    page->finger(TouchPhase::Began, event->touches[i].clientX, event->touches[i].clientY);
                    // Two touches starting in one event give a single Began, for the first in the
                    // list.
                    break;
                }
            }
        }
        return EM_TRUE;
    }
    const EmscriptenTouchPoint* touch = activeFinger >= 0 ? changedTouch(*event, activeFinger) : nullptr;
    if (!touch) {
        return EM_TRUE; // another finger: the game does not see it
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        page->finger(TouchPhase::Moved, touch->clientX, touch->clientY);
    } else {
        // Both touchend and touchcancel arrive here, so a touch the browser takes away still ends
        // for the game and frees activeFinger for the next one.
        page->finger(TouchPhase::Ended, touch->clientX, touch->clientY);
        activeFinger = kNoFinger;
    }
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    // A move event does not say which button is held, so the button is checked for presses and
    // releases only.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && activeFinger == kNoFinger) {
        activeFinger = kMouseFinger;
        page->finger(TouchPhase::Began, event->clientX, event->clientY);
        return EM_TRUE;
    }
    // Moves without a press, and mouse events during a touch, are left to the browser.
    if (activeFinger != kMouseFinger) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        page->finger(TouchPhase::Moved, event->clientX, event->clientY);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        page->finger(TouchPhase::Ended, event->clientX, event->clientY);
        activeFinger = kNoFinger;
    }
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const std::string key = event->key;
    if (key != "Escape" && key != "Backspace") {
        return EM_FALSE;
    }
    // Holding the key gives one back call, but its repeats are still consumed so that the browser
    // does not act on them either.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event->repeat) {
        page->back();
    }
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    page->visibility(event->hidden);
    return EM_FALSE;
}

void listen() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    // Moves and the release count outside the canvas too, so a drag off its edge still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
}

// While the browser has taken the GL context away nothing drawn would show: the game waits
// until the engine has made its pictures again in the context given back.
bool contextLost(const GameSession& session) {
    const bl::GLView* view = session.view();
    return view && view->contextLost();
}

// The page shows the game's messages as its own dialogs, above the canvas, and answers each by its id;
// 0 when it cannot show them.
EM_JS(int, web_message_box, (const char* title, const char* text, int id), {
    if (!Module.showMessageBox) {
        return 0;
    }
    Module.showMessageBox(UTF8ToString(title), UTF8ToString(text), id);
    return 1;
});

void frame(void* host) {
    static_cast<WebHost*>(host)->runFrame();
}

} // namespace

// session_ is declared before services_ and so is built first; services_ reads its folders from
// the session's config.
WebHost::WebHost() : session_(pageConfig()), services_(session_.config().folders) {
    page = this;
}

bool WebHost::run(const std::function<void()>& entry) {
    // The page fetches the art while the game starts: screens asked for ahead wait for their pictures.
    bl::FileUtils::instance().setFilesArriving(true);
    NativeInterface::setHost(&services_);
    bl::MessageBox::setPresenter(
        [this](const std::string& title, const std::string& text, bl::MessageBox::Answered answered) {
            showMessage(title, text, std::move(answered));
        });
    if (!session_.start(entry)) {
        NativeInterface::setHost(nullptr);
        return false;
    }
    session_.view()->renderer().setFrameFitsScene(true);
    listen();
    // The browser paces the frames to the display.
    emscripten_set_main_loop_arg(frame, this, 0, EM_FALSE);
    return true;
}

void WebHost::runFrame() {
    if (contextLost(session_)) {
        return;
    }
    turned_ = screen_.follow();
    followPause();
    session_.step();
    screen_.sampleEdges();
    session_.present();
}

std::string WebHost::dump() const {
    return stateDumpJson();
}

double WebHost::timeFrames(int frames) {
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
        session_.step();
        // Waiting for the GPU puts the drawing into the measured time, not just the issuing of
        // commands. 120 frames in 600 ms give 5.
        glFinish();
    }
    return frames > 0 ? (emscripten_get_now() - start) / frames : 0;
}

void WebHost::showMessage(const std::string& title, const std::string& text,
                          bl::MessageBox::Answered answered) {
    const int id = ++nextMessage_;
    unanswered_[id] = std::move(answered);
    if (!web_message_box(title.c_str(), text.c_str(), id)) {
        messageAnswered(id);
    }
}

void WebHost::messageAnswered(int id) {
    const auto found = unanswered_.find(id);
    if (found == unanswered_.end()) {
        return;
    }
    bl::MessageBox::Answered answered = std::move(found->second);
    unanswered_.erase(found);
    answered();
}

void WebHost::back() {
    session_.backKey();
}

void WebHost::finger(TouchPhase phase, double clientX, double clientY) {
    CanvasBox box;
    web_canvas_box(&box.left);
    const bl::Size pixels = screen_.layout();
    const double x = (clientX - box.left) / box.width * pixels.width;
    const double y = (1.0 - (clientY - box.top) / box.height) * pixels.height;
    session_.touchAtPixel(phase, {float(x), float(y)});
}

void WebHost::packArrived(const std::string& name, bool ok) {
    bl::logf(ok ? bl::LogLevel::Info : bl::LogLevel::Error, "art: pack %s %s", name.c_str(),
             ok ? "in place" : "could not be fetched");
    if (name == kMenusPack) {
        services_.resourcesArrived(ok);
    }
}

void WebHost::packsDone() {
    bl::FileUtils::instance().setFilesArriving(false);
}

void WebHost::visibility(bool hidden) {
    hidden_ = hidden;
    followPause();
}

void WebHost::followPause() {
    if (hidden_ || turned_) {
        session_.enterBackground();
    } else {
        session_.enterForeground();
    }
}

} // namespace host

// The game in a web page: the host on the page's canvas, and the calls its script makes.

#include "StateDump.h"
#include "WebHost.h"
#include "app/HostEntry.h"
#include "base/Log.h"
#include "platform/NativeInterface.h"

#include <emscripten.h>
#include <string>

namespace {

host::WebHost* theHost = nullptr;

} // namespace

extern "C" {

/// The state dump as JSON text (window.brisolane.dump()).
EMSCRIPTEN_KEEPALIVE const char* brisolane_dump() {
    static std::string text;
    text = theHost ? theHost->dump() : "{}";
    return text.c_str();
}

/// The scale of the art set the page is to fetch (1 or 2), asked before the game starts.
EMSCRIPTEN_KEEPALIVE int brisolane_art_scale() {
    return static_cast<int>(host::PageScreen::artScale());
}

/// Class name of the running screen, "" before the game runs (cheaper than a dump).
EMSCRIPTEN_KEEPALIVE const char* brisolane_screen() {
    static std::string name;
    name = theHost ? host::runningScreenName() : "";
    return name.c_str();
}

/// Runs that many frames back to back, each drawn to its end; the mean milliseconds a frame (benchmarks).
EMSCRIPTEN_KEEPALIVE double brisolane_frame_ms(int frames) {
    return theHost ? theHost->timeFrames(frames) : 0;
}

/// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void brisolane_back() {
    if (theHost) {
        theHost->back();
    }
}

/// A pack of art the page has written into the game's files (ok), or could not fetch.
EMSCRIPTEN_KEEPALIVE void brisolane_pack(const char* name, int ok) {
    if (theHost) {
        theHost->packArrived(name, ok != 0);
    }
}

/// The page brings no more art.
EMSCRIPTEN_KEEPALIVE void brisolane_packs_done() {
    if (theHost) {
        theHost->packsDone();
    }
}

/// Stars given in the page's rating dialog.
EMSCRIPTEN_KEEPALIVE void brisolane_rated(int stars) {
    if (theHost) {
        theHost->rated(stars);
    }
}

/// The player closed the page's dialog of a game message.
EMSCRIPTEN_KEEPALIVE void brisolane_message_answered(int id) {
    if (theHost) {
        theHost->messageAnswered(id);
    }
}

/// The page's share is over: its question for grown-ups answered, the picture shared or not.
EMSCRIPTEN_KEEPALIVE void brisolane_share_finished() {
    NativeInterface::nativeShareFinished();
}

} // extern "C"

int main() {
    // Lives as long as the page: the browser keeps calling its frames after main returns.
    theHost = new host::WebHost();
    if (!theHost->run(brisolaneHostEntry)) {
        bl::logf(bl::LogLevel::Error, "the game could not start");
        EM_ASM({
            if (Module.page) {
                Module.page.cannotStart();
            }
        });
        return 1;
    }
    EM_ASM({
        if (Module.page) {
            Module.page.started();
        }
    });
    return 0;
}

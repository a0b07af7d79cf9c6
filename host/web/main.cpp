// The game in a web page: the host on the page's canvas, and the calls its script makes.

#include "WebHost.h"
#include "app/HostEntry.h"
#include "base/Log.h"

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

/// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void brisolane_back() {
    if (theHost) {
        theHost->back();
    }
}

/// Stars given in the page's rating dialog.
EMSCRIPTEN_KEEPALIVE void brisolane_rated(int stars) {
    if (theHost) {
        theHost->rated(stars);
    }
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

#include "DialogOwner.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace host {

namespace {

// A window may go at any moment (the game's, the dialog's): a request on it then fails, harmlessly.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The window named by _NET_SUPPORTING_WM_CHECK on w, 0 when it has none.
Window supportingWindow(Display* display, Window w, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        found = Window(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) {
        XFree(data);
    }
    return found;
}

// A window manager announces itself on the root window by a window of its own that names itself too.
bool windowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window announced = supportingWindow(display, DefaultRootWindow(display), check);
    return announced != 0 && supportingWindow(display, announced, check) == announced;
}

} // namespace

DialogOwner::DialogOwner(Window gameWindow) : gameWindow_(gameWindow) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        return;
    }
    XSetErrorHandler(ignoreErrors);
    const Window covered = gameWindow_ ? gameWindow_ : DefaultRootWindow(display_);
    XWindowAttributes area;
    if (windowManagerRuns(display_) || !XGetWindowAttributes(display_, covered, &area)) {
        return;
    }
    standIn_ = XCreateWindow(display_, covered, 0, 0, unsigned(area.width), unsigned(area.height), 0, 0,
                             InputOnly, CopyFromParent, 0, nullptr);
    // Before the dialog exists, so that its showing is not missed.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

DialogOwner::~DialogOwner() {
    if (display_) {
        XCloseDisplay(display_);
    }
}

int DialogOwner::connection() const {
    return standIn_ ? ConnectionNumber(display_) : -1;
}

void DialogOwner::handleEvents() {
    while (standIn_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Window owner = 0;
        if (event.type == MapNotify && XGetTransientForHint(display_, event.xmap.window, &owner) &&
            owner == standIn_) {
            XSetInputFocus(display_, event.xmap.window, RevertToPointerRoot, CurrentTime);
            XFlush(display_);
            focused_ = true;
        }
    }
}

void DialogOwner::dialogClosed() {
    if (focused_ && gameWindow_) {
        XSetInputFocus(display_, gameWindow_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        focused_ = false;
    }
}

} // namespace host

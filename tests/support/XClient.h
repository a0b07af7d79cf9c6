#pragma once
// A client of an X server for tests: lists the windows that programs show on it, as a person sees them,
// and presses keys in them.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string>
#include <vector>

class XClient {
  public:
    /// A top-level window as shown: its place on the screen, its title, whether it is a dialog.
    struct Shown {
        Window id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::string title;
        bool dialog = false;
    };

    explicit XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        // The windows come and go while they are looked at.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XClient() {
        if (display_) {
            XCloseDisplay(display_);
        }
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    /// The viewable windows with no window manager's frame around them, the topmost last.
    std::vector<Shown> shown() {
        std::vector<Shown> windows;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            return windows;
        }
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                windows.push_back(describe(children[i], attributes));
            }
        }
        XFree(children);
        return windows;
    }

    /// The shown dialogs.
    std::vector<Shown> dialogs() {
        std::vector<Shown> found;
        for (const Shown& window : shown()) {
            if (window.dialog) {
                found.push_back(window);
            }
        }
        return found;
    }

    /// The window with the keyboard.
    Window focus() {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display_, &focused, &revert);
        return focused;
    }

    /// Presses and releases the key in the window.
    void press(Window window, KeySym key) {
        XKeyEvent event{};
        event.display = display_;
        event.window = window;
        event.root = DefaultRootWindow(display_);
        event.time = CurrentTime;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(display_, key);
        for (const int type : {KeyPress, KeyRelease}) {
            event.type = type;
            XEvent sent;
            sent.xkey = event;
            XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &sent);
        }
        XFlush(display_);
    }

  private:
    Shown describe(Window id, const XWindowAttributes& attributes) {
        Shown window;
        window.id = id;
        window.width = attributes.width;
        window.height = attributes.height;
        Window child = 0;
        XTranslateCoordinates(display_, id, DefaultRootWindow(display_), 0, 0, &window.x, &window.y, &child);
        // Whatever its encoding: the tests' titles are plain ASCII.
        XTextProperty name{};
        if (XGetWMName(display_, id, &name) && name.value) {
            window.title.assign(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
        }
        const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, id, type, 0, 8, False, XA_ATOM, &actual, &format, &items, &after,
                               &data) == Success &&
            actual == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < items; ++i) {
                window.dialog = window.dialog || atoms[i] == dialog;
            }
        }
        if (data) {
            XFree(data);
        }
        return window;
    }

    Display* display_;
};

#pragma once
// The owner of a dialog of the system's message box on X11, inside brisolane-dialog: the game window,
// or none. The message box places itself by its owner's position counted twice, which is right only when
// a window manager's frame holds the owner; with no window manager it is handed a stand-in covering the
// game window (or the screen) instead, and given the keyboard while it shows, as a window manager would.

#include <X11/Xlib.h>

namespace host {

class DialogOwner {
  public:
    /// The owner for the game's X11 window (0: none); the game window itself when the display cannot be
    /// reached.
    explicit DialogOwner(Window gameWindow);
    ~DialogOwner();
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;

    /// The window to hand the message box as its owner, 0 for none.
    Window window() const { return standIn_ ? standIn_ : gameWindow_; }
    /// The connection to wait on for handleEvents(), -1 when there is nothing to watch.
    int connection() const;
    /// Gives the keyboard to the dialog once it shows; call when connection() has something to read.
    void handleEvents();
    /// Gives the keyboard back to the game window if the dialog had it; call once the dialog is gone.
    void dialogClosed();

  private:
    Window gameWindow_;
    Display* display_ = nullptr;
    Window standIn_ = 0;
    bool focused_ = false;
};

} // namespace host

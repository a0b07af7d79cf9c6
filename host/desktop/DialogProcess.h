#pragma once
// A dialog shown by a program of its own, brisolane-dialog, beside the game's. The system's message box
// forks the process that shows it, and a fork of the game, whose threads keep running, can hang in the
// child; it would also outlive the game when the player quits with a dialog up. A program of its own,
// in a process group of its own, is started without a fork and closed with the game.

#include "Dialogs.h"

namespace host {

class DialogProcess {
  public:
    /// Shows the dialog over the X11 window parentWindow (0: over none) and returns the index of the button
    /// pressed, -1 when it was closed or could not be shown. Blocks until then.
    static int show(const DialogRequest& request, unsigned long parentWindow);
    /// Closes the dialog shown now, if any; no dialog is shown after this.
    static void closeAll();
};

} // namespace host

#pragma once
// The desktop's native dialogs: the game's messages and the host's own services
// (more games, the rating prompt, sharing), the services behind a parental gate
// (a sum a child cannot yet do in their head). Every dialog belongs to the game
// window: it is shown over it, the window takes no taps while one is up, and
// dialogs come one at a time in the order they were asked for, on a thread of
// their own so that the game keeps drawing. Without a display none is shown.

#include "platform/MessageBox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

/// One dialog: a title, a text, its buttons and the ones the keyboard presses.
struct DialogRequest {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int returnButton = -1; ///< the button Return presses (the default one), -1 for none
    int escapeButton = -1; ///< the button Escape presses (the cancelling one), -1 for none
};

class Dialogs {
  public:
    /// Shows one dialog and returns the index of the button pressed, -1 when it was closed.
    using Shower = std::function<int(const DialogRequest&)>;

    /// interactive: a person is at the window. shower: shows one dialog; empty, the system's message box,
    /// owned by the game window.
    explicit Dialogs(bool interactive, Shower shower = {});

    /// The game window the dialogs belong to (its SDL window id, 0 for none).
    static void setParentWindow(uint32_t windowId);
    /// True while a dialog is shown or waiting for its turn.
    static bool busy();
    /// Blocks until every dialog asked for so far has been answered (tests).
    static void waitUntilIdle();
    /// Closes the system dialog shown now and lets no other show: the program is ending.
    static void closeAll();

    /// Queues flow behind the dialogs already asked for; false (and nothing runs) when dialogs cannot be
    /// shown.
    bool run(const std::string& what, std::function<void(Dialogs&)> flow);
    /// Shows the game's message boxes as dialogs of the window, each answered once its dialog is closed.
    bl::MessageBox::Presenter messagePresenter();

    /// Asks the gate's question until it is answered right (true) or given up (false); a wrong answer says
    /// so and offers another try. Blocks: call inside run().
    bool parentalGate();
    /// Shows a message with buttons; the index of the one pressed, -1 when closed. Blocks.
    int choose(const DialogRequest& request);
    /// Shows a message with one OK button, which Return and Escape press too. Blocks.
    void tell(const std::string& title, const std::string& text);
    /// Queues a message like tell() and waits until every dialog so far has been answered.
    void tellAndWait(const std::string& title, const std::string& text);

  private:
    /// Queues a message; answered runs once it is answered, or at once when it cannot be shown.
    void queueMessage(const std::string& title, const std::string& text, std::function<void()> answered = {});

    bool interactive_;
    Shower shower_;
};

} // namespace host

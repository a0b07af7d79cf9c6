#pragma once
// The desktop's native dialogs for the host's own services (more games, the
// rating prompt, sharing), each behind a parental gate: a sum a child cannot
// yet do in their head. Dialogs run on threads of their own so the game keeps
// drawing; without a display they are not shown.

#include <functional>
#include <string>
#include <vector>

namespace host {

class Dialogs {
  public:
    /// interactive: a person is at the window and dialogs can be shown.
    explicit Dialogs(bool interactive) : interactive_(interactive) {}

    /// Runs flow on a thread of its own; nothing runs when dialogs cannot be shown.
    void run(const std::string& what, std::function<void(Dialogs&)> flow);

    /// Asks the gate's question; true only for the right answer. Blocks: call inside run().
    bool parentalGate();
    /// Shows a message with buttons; the index of the one pressed, -1 when closed. Blocks.
    int choose(const std::string& title, const std::string& text, const std::vector<std::string>& buttons);

  private:
    bool interactive_;
};

} // namespace host

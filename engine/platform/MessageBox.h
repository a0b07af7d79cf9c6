#pragma once
// The native message box. Every message is recorded and logged; a presenter
// set by the window host shows it as a real dialog of its window without
// holding up the frame loop, and says when the player has answered it.
// Headless runs set no presenter: there a message is answered as it is shown.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bl {

/// One message as it was shown.
struct MessageBoxEntry {
    std::string title;
    std::string text;
    bool operator==(const MessageBoxEntry&) const = default;
};

class MessageBox {
  public:
    /// Runs once the message has been answered, on whichever thread answered it.
    using Answered = std::function<void()>;
    /// Shows a message and calls answered exactly once, when the player has dismissed it.
    using Presenter =
        std::function<void(const std::string& title, const std::string& text, Answered answered)>;

    /// Records and logs the message, then hands it to the presenter if one is set; answered (if any) runs
    /// when the presenter reports the message answered, or at once without a presenter.
    static void show(const std::string& title, const std::string& text, Answered answered = {});
    /// Messages a long run keeps: the last ones, the older ones only counted.
    static constexpr size_t kKeptHistory = 1000;

    /// The last messages shown (up to kKeptHistory), oldest first.
    static std::vector<MessageBoxEntry> history();
    /// How many messages were shown so far, those no longer kept included.
    static uint64_t shownCount();
    /// Forgets the recorded messages (tests).
    static void clearHistory();
    /// Sets who shows messages on screen; an empty presenter shows nothing.
    static void setPresenter(Presenter presenter);
};

} // namespace bl

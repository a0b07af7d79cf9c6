#include "platform/MessageBox.h"

#include "base/Log.h"

#include <SDL.h>
#include <mutex>
#include <thread>

namespace bl {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<MessageBoxEntry> history;
    MessageBox::Presenter presenter;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void MessageBox::show(const std::string& title, const std::string& text) {
    logf(LogLevel::Info, "message box \"%s\": %s", title.c_str(), text.c_str());
    Presenter presenter;
    {
        std::lock_guard lock(registry().mutex);
        registry().history.push_back({title, text});
        presenter = registry().presenter;
    }
    // Outside the lock: a presenter may itself show or read messages.
    if (presenter) {
        presenter(title, text);
    }
}

std::vector<MessageBoxEntry> MessageBox::history() {
    std::lock_guard lock(registry().mutex);
    return registry().history;
}

void MessageBox::clearHistory() {
    std::lock_guard lock(registry().mutex);
    registry().history.clear();
}

void MessageBox::setPresenter(Presenter presenter) {
    std::lock_guard lock(registry().mutex);
    registry().presenter = std::move(presenter);
}

MessageBox::Presenter MessageBox::nativeDialog() {
    return [](const std::string& title, const std::string& text) {
        // The system dialog waits for the player; its own thread keeps the frame loop going meanwhile.
        std::thread([title, text] {
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) !=
                0) {
                logf(LogLevel::Error, "message box: cannot show the dialog: %s", SDL_GetError());
            }
        }).detach();
    };
}

} // namespace bl

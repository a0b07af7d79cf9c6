#include "platform/MessageBox.h"

#include "base/Log.h"
#include "base/RecentRecord.h"

#include <mutex>

namespace bl {

namespace {

struct Registry {
    std::mutex mutex;
    RecentRecord<MessageBoxEntry> history{MessageBox::kKeptHistory};
    MessageBox::Presenter presenter;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void MessageBox::show(const std::string& title, const std::string& text, Answered answered) {
    logf(LogLevel::Info, "message box \"%s\": %s", title.c_str(), text.c_str());
    Presenter presenter;
    {
        std::lock_guard lock(registry().mutex);
        registry().history.add({title, text});
        presenter = registry().presenter;
    }
    // Outside the lock: a presenter may itself show or read messages.
    if (!answered) {
        answered = [] {};
    }
    if (presenter) {
        presenter(title, text, std::move(answered));
    } else {
        answered();
    }
}

std::vector<MessageBoxEntry> MessageBox::history() {
    std::lock_guard lock(registry().mutex);
    return registry().history.last();
}

uint64_t MessageBox::shownCount() {
    std::lock_guard lock(registry().mutex);
    return registry().history.total();
}

void MessageBox::clearHistory() {
    std::lock_guard lock(registry().mutex);
    registry().history.clear();
}

void MessageBox::setPresenter(Presenter presenter) {
    std::lock_guard lock(registry().mutex);
    registry().presenter = std::move(presenter);
}

} // namespace bl

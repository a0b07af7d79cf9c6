#include "Dialogs.h"

#include "DialogProcess.h"
#include "base/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

namespace host {

namespace {

// The dialogs asked for and not yet answered, for the whole program: one at a time, whoever asked.
struct Queue {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> pending;
    bool running = false;
    std::atomic<uint32_t> parent{0};
};

// Never destroyed: a dialog still open at exit keeps its thread, which may still reach the queue.
Queue& queue() {
    static Queue* instance = new Queue;
    return *instance;
}

// Runs the queued dialogs one after another until none is left.
void answerAll() {
    Queue& q = queue();
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(q.mutex);
            if (q.pending.empty()) {
                q.running = false;
                q.idle.notify_all();
                return;
            }
            next = std::move(q.pending.front());
            q.pending.pop_front();
        }
        next();
    }
}

// The X11 window of the game window, which the dialogs are shown over; 0 when it has none.
unsigned long parentX11Window() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* parent = SDL_GetWindowFromID(queue().parent.load());
    if (!parent || !SDL_GetWindowWMInfo(parent, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return static_cast<unsigned long>(info.info.x11.window);
}

// The system's message box, owned by the game window so that it stays over it.
int systemDialog(const DialogRequest& request) {
    return DialogProcess::show(request, parentX11Window());
}

} // namespace

Dialogs::Dialogs(bool interactive, Shower shower)
    : interactive_(interactive), shower_(shower ? std::move(shower) : Shower(systemDialog)) {}

void Dialogs::setParentWindow(uint32_t windowId) {
    queue().parent.store(windowId);
}

bool Dialogs::busy() {
    std::lock_guard lock(queue().mutex);
    return queue().running;
}

void Dialogs::waitUntilIdle() {
    std::unique_lock lock(queue().mutex);
    queue().idle.wait(lock, [] { return !queue().running; });
}

void Dialogs::closeAll() {
    DialogProcess::closeAll();
    // The flows still queued end at once now; a stuck one does not hold the exit for long.
    std::unique_lock lock(queue().mutex);
    queue().idle.wait_for(lock, std::chrono::seconds(5), [] { return !queue().running; });
}

bool Dialogs::run(const std::string& what, std::function<void(Dialogs&)> flow) {
    if (!interactive_) {
        bl::logf(bl::LogLevel::Info, "%s: no display, no dialog shown", what.c_str());
        return false;
    }
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back([dialogs = *this, flow = std::move(flow)]() mutable { flow(dialogs); });
    if (!q.running) {
        q.running = true;
        // Detached: a dialog waits for the player as long as they like, and must not hold up the exit.
        std::thread(answerAll).detach();
    }
    return true;
}

bl::MessageBox::Presenter Dialogs::messagePresenter() {
    return [dialogs = *this](const std::string& title, const std::string& text,
                             bl::MessageBox::Answered answered) mutable {
        dialogs.queueMessage(title, text, std::move(answered));
    };
}

void Dialogs::queueMessage(const std::string& title, const std::string& text,
                           std::function<void()> answered) {
    const bool queued = run("message", [title, text, answered](Dialogs& d) {
        d.tell(title, text);
        if (answered) {
            answered();
        }
    });
    if (!queued && answered) {
        answered();
    }
}

void Dialogs::tellAndWait(const std::string& title, const std::string& text) {
    queueMessage(title, text);
    waitUntilIdle();
}

bool Dialogs::parentalGate() {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> term(12, 29);
    for (;;) {
        const int a = term(random);
        const int b = term(random);
        const int answer = a + b;
        std::vector<int> options = {answer, answer + 10, answer - 9};
        std::shuffle(options.begin(), options.end(), random);
        std::vector<std::string> buttons;
        for (const int option : options) {
            buttons.push_back(std::to_string(option));
        }
        buttons.push_back("Cancel");
        const std::string question = "This leads outside the game. Please ask a grown-up.\n\nHow much is " +
                                     std::to_string(a) + " + " + std::to_string(b) + "?";
        // No default: Return must not give an answer for the player.
        const int chosen = choose({.title = "For grown-ups",
                                   .text = question,
                                   .buttons = buttons,
                                   .escapeButton = int(options.size())});
        if (chosen < 0 || chosen >= int(options.size())) {
            bl::logf(bl::LogLevel::Info, "parental gate not passed");
            return false;
        }
        if (options[size_t(chosen)] == answer) {
            bl::logf(bl::LogLevel::Info, "parental gate passed");
            return true;
        }
        bl::logf(bl::LogLevel::Info, "parental gate: a wrong answer");
        if (choose({.title = "For grown-ups",
                    .text = "That is not the right answer.",
                    .buttons = {"Try again", "Cancel"},
                    .returnButton = 0,
                    .escapeButton = 1}) != 0) {
            bl::logf(bl::LogLevel::Info, "parental gate not passed");
            return false;
        }
    }
}

int Dialogs::choose(const DialogRequest& request) {
    return shower_(request);
}

void Dialogs::tell(const std::string& title, const std::string& text) {
    choose({.title = title, .text = text, .buttons = {"OK"}, .returnButton = 0, .escapeButton = 0});
}

} // namespace host
